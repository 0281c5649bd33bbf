/*
 * Fills the garage's readouts from PlayerProfile and the shown car: name, rank, coins, stat bars,
 * statistics and career progress. SetInformationUI and RefreshSpecs serve a change of car, while
 * the statistics methods start count-up coroutines for the numbers and tweens for the bars. Most
 * bars go through Fill, which skips a missing image.
 */
#include <string>

#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "engine/tween/Tween.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

namespace {

void Fill(const Ref<Image>& image, float to, float duration, float delay = 0.f) {
    if (image) DOFillAmount(image.get(), to, duration)->SetEase(Ease::InOutSine)->SetDelay(delay);
}

// Seconds before each of the four stat bars fills (and shakes).
constexpr float kBarDelays[4] = {0.4f, 0.5f, 0.6f, 0.7f};

}  // namespace

void GarageUI::SetInformationUI() {
    // Hidden at each refresh; SelectCar(bool) shows it again, so that call must come after this
    // method.
    if (DriveButton) DriveButton->SetActive(false);
    // currentID counts from 0 and the label from 1: index 0 of 12 cars reads 1 / 12.
    if (CurrentCar) CurrentCar->text = std::to_string(currentID + 1) + " / " + std::to_string(CarCount());
    const CarCustomize* car = ShownCar();
    if (car && modelName) modelName->text = car->CarModel;
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
    if (CustomBar) CustomBar->SetActive(car && PlayerProfile::IsCarOwned(car->CarID));
    Fill(Xpbar, static_cast<float>(PlayerProfile::Exp) / 1000.f, 0.5f, 0.5f);
    if (Level) Level->text = "RANK " + std::to_string(PlayerProfile::Level);
    const int coins = PlayerProfile::PlayerCoins;
    // Whole thousands, the rest dropped: 12900 reads 12K and 1001 reads 1K, while exactly 1000 is
    // still written out.
    if (Coins) Coins->text = coins > 1000 ? std::to_string(coins / 1000) + "K" : std::to_string(coins);
}

void GarageUI::RefreshSpecs(float y, bool shake) {
    if (SpecsGo) {
        Transform* panel = SpecsGo->transform();
        DOLocalMove(panel, {2000.f, y, 0.f}, 0.2f)->SetEase(Ease::InOutQuad);
        // Starts 0.3 s in, after the 0.2 s slide out has ended, so the two moves of the panel do
        // not overlap.
        DOLocalMove(panel, {1286.683f, y, 0.f}, 0.2f)->SetEase(Ease::InOutQuad)->SetDelay(0.3f);
    }
    const GameObject* model = OfflineModelOf(currentID);
    const CarCustomize* stats = model ? model->GetComponent<CarCustomize>() : nullptr;
    // The shown car's figures replace the offline model's, but only when that model has a
    // CarCustomize too.
    if (stats && ShownCar()) stats = ShownCar();
    const float values[4] = {stats ? stats->speed : 0.f, stats ? stats->brake : 0.f, stats ? stats->accel : 0.f,
                             stats ? stats->handle : 0.f};
    // values and kBarDelays are read with the same index, so Specs must hold at most four bars, in
    // the order speed, brake, accel, handle.
    for (size_t i = 0; i < Specs.size(); ++i) {
        Image* bar = Specs[i].get();
        if (!bar) continue;
        // A model without stats leaves the bars where they were.
        if (stats) DOFillAmount(bar, values[i], 0.3f)->SetEase(Ease::InOutQuad)->SetDelay(kBarDelays[i]);
        Transform* row = bar->transform()->parent();
        if (shake && row && row->childCount() > 3)
            DOShakeScale(row->GetChild(3), 0.3f, 0.1f, 2)->SetDelay(kBarDelays[i]);
    }
}

void GarageUI::UpdateInfoText(int id) {
    if (!Title) return;
    Transform* title = Title->transform();
    const Vector3 at = title->localPosition;
    Ref<GarageUI> self(this);
    // The text changes at the end of the jump, through a Ref in case the garage goes away first.
    DOLocalJump(title, {at.x, 48.61f, at.z}, 500.f, 1, 0.3f)->SetEase(Ease::InOutQuad)->OnComplete([self, id] {
        if (self) self->ChangeTitleText(id);
    });
}

void GarageUI::UpdateGameStats() {
    const bool any = PlayerProfile::CompletedLevelsTotal > 0;
    if (ShowStats) ShowStats->SetActive(any);
    if (NoStats) {
        NoStats->SetActive(!any);
        // The panel is found two levels above NoStats and switched on whether or not there are
        // statistics.
        Transform* window = NoStats->transform()->parent();
        Transform* panel = window ? window->parent() : nullptr;
        if (panel) panel->gameObject()->SetActive(true);
    }
    // Read once, so that the bar and the counted number end on the same value; a progress of 45
    // fills 0.45 of the bar.
    const float progress = PlayerProfile::EstimateTotalProgress();
    StartCoroutine(CountToCoins(0.f, PlayerProfile::ParkPercent, Percent.get(), 0.6f, false, true, 0.f));
    Fill(PercentIMG, PlayerProfile::ParkPercent / 100.f, 1.f);
    StartCoroutine(CountToCoins(0.f, static_cast<float>(PlayerProfile::SuccessParks), SuccessParks.get(), 0.8f, false,
                                false, 0.f));
    StartCoroutine(
        CountToCoins(0.f, static_cast<float>(PlayerProfile::FaildParks), FailedParks.get(), 1.2f, false, false, 0.f));
    Fill(XpBarStats, PlayerProfile::GetCurrentEXP() / 1000.f, 1.f);
    StartCoroutine(CountToCoins(0, PlayerProfile::Level, PlayerRankStats.get(), 1.2f, false, false, 0.f, true));
    Fill(GameProgress, progress / 100.f, 1.f);
    StartCoroutine(CountToCoins(0.f, progress, GameProgressPercent.get(), 0.6f, false, true, 0.5f));
}

void GarageUI::UpdateCareerProgress() {
    const float progress = PlayerProfile::EstimateTotalProgress();
    StartCoroutine(CountToCoins(0.f, progress, CareerPercent.get(), 0.6f, false, true, 0.5f));
    Fill(CarrerIMG, progress / 100.f, 1.f, 0.4f);
}

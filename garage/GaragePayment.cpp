/*
 * Takes coin payments, animates the balance and shows short notices in the banner. CheckCoins
 * turns down negative and unaffordable prices first, then writes the new balance and runs the
 * caller's record inside one PlayerProfile::Change, whose result decides how it goes on. Success
 * counts the coin text from the old balance to the new one; failure puts the shown car's unsaved
 * look back and ends in ShowNotSaved. Both CountToCoins overloads feed one shared coroutine and
 * differ in the formatter they hand it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Time.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

bool GarageUI::CheckCoins(int value, const std::function<void()>& record) {
    MusicController* music = MusicController::Instance.get();
    // Subtracting a negative price would add coins: at a balance of 100, a value of -50 would
    // leave 150. A price of 0 passes, and still runs record and the save.
    if (value < 0) {
        Debug::LogError("A price of " + std::to_string(value) + " coins is refused");
        return false;
    }
    if (PlayerProfile::PlayerCoins < value) {
        if (music) music->BuyFail();
        ShowNotification("NOT ENOUGH MONEY");
        Debug::Log("Not Enough money show notification");
        return false;
    }
    const int before = PlayerProfile::PlayerCoins;
    Ref<CarCustomize> car(ShownCar());
    // Taken before record runs, because record may change the shown car and PutBack needs the look
    // from before that.
    const CarCustomize::Unsaved kept = car ? car->KeepUnsaved() : CarCustomize::Unsaved{};
    const bool saved = PlayerProfile::Change([&] {
        PlayerProfile::PlayerCoins = before - value;
        if (record) record();
    });
    if (!saved) {
        // The coins and the item are back as they were; the shown car keeps only its preview.
        if (car) car->PutBack(kept);
        ShowNotSaved();
        return false;
    }
    UpdateUICoins(before);
    if (music) music->Buy();
    return true;
}

void GarageUI::ShowNotSaved() {
    if (MusicController* music = MusicController::Instance.get()) music->BuyFail();
    ShowNotification(PlayerProfile::kNotSavedNotice);
}

void GarageUI::UpdateUICoins(int oldCoins) {
    StartCoroutine(CountToCoins(static_cast<float>(oldCoins), static_cast<float>(PlayerProfile::PlayerCoins),
                                Coins.get(), 0.5f, true, false, 0.f));
}

std::string GarageUI::CountText(float v, bool isK, bool isPercent) {
    // isK wins over isPercent: 1500 gives "1.5K" whatever isPercent says.
    if (isK) return FormatFixed(v / 1000.f, 1) + "K";
    if (isPercent) return FormatFixed(v, 0) + "%";
    return FormatGeneral(v);
}

std::string GarageUI::CountText(int w, bool isK, bool isPercent, bool isRank) {
    if (isK) return FormatGeneral(static_cast<float>(w) / 1000.f) + "K";
    if (isRank) return "RANK " + std::to_string(w);
    if (isPercent) return std::to_string(w) + "%";
    return std::to_string(w);
}

namespace {

// The count both overloads run: every frame, on unscaled time, the value between `from` and
// `target` is written in `format`, the last frame writing `target` itself.
Routine Count(float from, float target, Ref<Text> label, float timeTarget, float delay,
              std::function<std::string(float)> format) {
    if (delay > 0.f) co_await WaitForSeconds{delay};
    // With a timeTarget of 0 or less the body never runs and the label keeps its old text.
    // Otherwise a count from 2000 to 1500 over 0.5 s shows 1750 once timer reaches 0.25.
    for (float timer = 0.f; timer < timeTarget;) {
        timer += Time::unscaledDeltaTime;
        // Clamped, since the last step usually carries timer past timeTarget and would overshoot
        // target.
        const float v = from + (target - from) * std::min(timer / timeTarget, 1.f);
        if (label) label->text = format(v);
        co_await EndOfFrame{};
    }
}

}  // namespace

Routine GarageUI::CountToCoins(float from, float target, Text* scoreText, float timeTarget, bool isK, bool isPercent,
                               float delay) {
    return Count(from, target, scoreText, timeTarget, delay,
                 [isK, isPercent](float v) { return CountText(v, isK, isPercent); });
}

Routine GarageUI::CountToCoins(int from, int target, Text* scoreText, float timeTarget, bool isK, bool isPercent,
                               float delay, bool isRank) {
    return Count(static_cast<float>(from), static_cast<float>(target), scoreText, timeTarget, delay,
                 [isK, isPercent, isRank](float v) {
                     // Cuts toward zero, so a count rising from 0 still shows 7 at 7.9.
                     return CountText(static_cast<int>(std::trunc(v)), isK, isPercent, isRank);
                 });
}

void GarageUI::ShowNotification(const std::string& text) {
    if (!Notification) return;
    Notification->SetActive(true);
    Transform* banner = Notification->transform();
    Transform* inner = banner->childCount() > 0 ? banner->GetChild(0) : nullptr;
    Transform* holder = inner && inner->childCount() > 0 ? inner->GetChild(0) : nullptr;
    // A banner without that second level, or without a Text on it, still opens with its text
    // unchanged.
    if (Text* label = holder ? holder->gameObject()->GetComponent<Text>() : nullptr) label->text = text;
    if (MusicController* music = MusicController::Instance.get()) music->Notification();
    // Never cancelled: a second notice within 6 s closes with the first one's schedule.
    Invoke("CloseNotification", 6.f);
}

void GarageUI::CloseNotification() {
    if (Notification) Notification->SetActive(false);
}

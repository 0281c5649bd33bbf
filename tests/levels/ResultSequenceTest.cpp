/*
 * Checks the end-of-level display: number formats, the park quality line, the timed finish
 * sequence and the doubled reward. The fixture adds a camera, a dashboard, a car and the level
 * rules to the HUD scene through sceneExtras, which runs when the scene is built, so its pointers
 * are null before Boot. Finish starts the sequence, and the tests then step time past each wait
 * and compare the texts. The waits add up from the start of the sequence, so a changed duration
 * shifts the later checks too.
 */
#include <gtest/gtest.h>

#include "core/AdsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/render/Camera.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/OrbitCamera.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelManager.hpp"
#include "scenes/ServicesContent.hpp"
#include "tests/levels/HudTestSupport.hpp"

using namespace engine;
using P = PlayerProfile;

namespace {

struct NumberFormCase {
    float value;
    bool isK, isPercent, isXP;
    const char* text;
};

}  // namespace

TEST(CountText, NumberForms) {
    // The flags are tried in the order K, percent, XP, and with none set the plain number is
    // written. K divides by 1000 and drops trailing zeros (2500 gives 2.5K, 1000 gives 1K),
    // percent keeps one decimal (99.96 gives 100.0%), and XP rounds to a whole number (733.5 gives
    // 734).
    const NumberFormCase cases[] = {
        {97.4f, false, true, false, "97.4%"},        {0.f, false, true, false, "0.0%"},
        {100.f, false, true, false, "100.0%"},       {99.96f, false, true, false, "100.0%"},
        {734.f, false, false, true, "734/1000"},     {733.5f, false, false, true, "734/1000"},
        {0.4f, false, false, true, "0/1000"},        {2500.f, true, false, false, "2.5K"},
        {1000.f, true, false, false, "1K"},          {1234567.f, true, false, false, "1234.567K"},
        {12.5f, false, false, false, "12.5"},        {3000.f, false, false, false, "3000"},
        {1234567.f, false, false, false, "1234567"}, {2500.f, true, true, true, "2.5K"},  // K wins over the others
        {50.f, false, true, true, "50.0%"},                                               // then percent
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanvasManager::CountText(c.value, c.isK, c.isPercent, c.isXP), c.text)
            << c.value << " K" << c.isK << " % " << c.isPercent << " XP " << c.isXP;
}

// Adds to the HUD scene the objects that the finish sequence switches off, reads or follows.
class ResultSequence : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Only stored here and run later by the scene build. A test that needs more objects wraps
        // this function and calls it first.
        sceneExtras = [this] {
            GameObject* camera = GameObject::Create("MainCamera");
            camera->tag = "MainCamera";
            camera->AddComponent<Camera>();
            chase = camera->AddComponent<VehicleCamera>();
            dashboard = GameObject::Create("Dashboard")->AddComponent<VehicleDashboard>();
            car = GameObject::Create("Car")->AddComponent<CarController>();
            auto* sm = GameObject::Create("SceneManager")->AddComponent<VehicleSceneManager>();
            // The orbit view takes its target from here: the sequence test expects it to follow
            // this car's transform.
            sm->activePlayerVehicle = car;
            rules = GameObject::Create("Rules")->AddComponent<LevelManager>();
        };
    }
    // The coroutine belongs to the rules object, although the HUD supplies its body.
    void Finish(int coins, int exp, int time) { rules->StartCoroutine(hud->FinishLevelCo(coins, exp, time)); }
    std::string TextOf(const Ref<Text>& t) { return t->text; }

    // Plain pointers into the running scene, valid only while that scene exists.
    LevelManager* rules = nullptr;
    CarController* car = nullptr;
    VehicleCamera* chase = nullptr;
    VehicleDashboard* dashboard = nullptr;
};

TEST_F(ResultSequence, ParkQualityLineThresholds) {
    Boot();
    struct Case {
        float percent;
        const char* text;
    };
    // The bounds themselves belong to no band: at exactly 99, 97 or 90, and at a low 42, the text
    // stays as it was. The line is made visible in any case.
    const Case cases[] = {{99.5f, "PERFECT PARK !"}, {98.f, "AMAZING PARk !"}, {95.f, "GREAT PARk !"}, {97.f, "before"},
                          {99.f, "before"},          {90.f, "before"},         {42.f, "before"}};
    for (const Case& c : cases) {
        // Text and visibility are put back for each case, so a result cannot carry over from the
        // one before.
        hud->ParkedText->text = "before";
        hud->ParkedText->gameObject()->SetActive(false);
        hud->SetParkingDoneText(c.percent);
        EXPECT_EQ(hud->ParkedText->text, c.text) << c.percent;
        EXPECT_TRUE(hud->ParkedText->gameObject()->activeSelf());
    }
}

TEST_F(ResultSequence, CountsEveryLineToItsEndValue) {
    Boot();
    Seconds(2.f);
    // One value feeds three results: the quality line (above 97, below 99), the saved park
    // percentage and the bar filled to 0.974.
    rules->percent = 97.4f;
    rules->pressToParkGuide = hud_.pressToParkGuide;
    hud_.pressToParkGuide->SetActive(true);
    P::Exp = 734;
    Finish(2500, 450, 12);

    // No time has been stepped yet: the checks down to the badge cover what the coroutine does
    // before its first wait.
    EXPECT_FALSE(dashboard->gameObject()->activeSelf());
    EXPECT_FALSE(hud->PauseButton->activeSelf()) << "Resume would close the finish panel";
    EXPECT_TRUE(hud->CameraEffect->activeSelf());
    EXPECT_FALSE(hud_.pressToParkGuide->activeSelf());
    EXPECT_EQ(hud->ParkedText->text, "AMAZING PARk !");
    EXPECT_FLOAT_EQ(P::ParkPercent, 97.4f);
    EXPECT_FALSE(hud->MultiplierGo->activeSelf());
    // Just past the opening wait of 0.3 s, after which the orbit camera takes over from the chase
    // camera.
    Seconds(0.4f);
    auto* orbit = Camera::main()->GetComponent<OrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(orbit->target.get(), car->transform());
    EXPECT_FALSE(chase->enabled());
    EXPECT_FALSE(Panel(1)->activeSelf()) << "the orbit view lasts five seconds";

    // Now 5.4 s in, just past the 0.3 + 5 s at which the orbit view ends and the finish panel
    // opens.
    Seconds(5.f);
    EXPECT_TRUE(Panel(1)->activeSelf());
    EXPECT_FALSE(hud->ParkedText->gameObject()->activeSelf());
    Seconds(8.f);
    EXPECT_EQ(TextOf(hud->ParkedPercentText), "97.4%");
    EXPECT_FLOAT_EQ(hud->ParkedPercentIMage->fillAmount(), 0.974f);
    EXPECT_EQ(TextOf(hud->FinishXP), "734/1000");
    EXPECT_FLOAT_EQ(hud->FinishXPIMG->fillAmount(), 0.734f);
    EXPECT_EQ(TextOf(hud->FinishCoins), "2500");
    // The time line shows twice the value passed in: 12 gives 24.
    EXPECT_EQ(TextOf(hud->FinishTime), "24");
    EXPECT_EQ(TextOf(hud->FinishExp), "450");
    EXPECT_TRUE(Panel(1)->activeSelf()) << "offline the panel waits for a button";
}

TEST_F(ResultSequence, CountUpsRunOnRealTimeAndStartFromZero) {
    Boot();
    Seconds(2.f);
    hud->FinishCoins->text = "old";
    hud->StartCoroutine(hud->CountTo(1000, hud->FinishCoins.get(), 1.f));
    // One frame of a one-second count: 1000 / 60 = 16.67, cut to 16.
    EXPECT_EQ(TextOf(hud->FinishCoins), "16") << "the first value is written at once";
    Time::timeScale = 0.f;
    Seconds(0.5f);
    // Game time stands still, yet half the count is done. The tolerance of 20 allows for about one
    // frame's step of 16.67.
    EXPECT_NEAR(std::stoi(TextOf(hud->FinishCoins)), 500, 20);
    Seconds(0.6f);
    EXPECT_EQ(TextOf(hud->FinishCoins), "1000");

    hud->FinishXP->text = "old";
    // Counts from 0 to 600 in 0.6 s after a delay of 0.5 s, in the XP form. With the time scale
    // still 0, the delay does not run down during the next second.
    hud->StartCoroutine(hud->CountToCoins(0.f, 600.f, hud->FinishXP.get(), 0.6f, false, false, 0.5f, true));
    Seconds(1.f);
    EXPECT_EQ(TextOf(hud->FinishXP), "old") << "the delay runs on game time";
    Time::timeScale = 1.f;
    // Barely longer than the delay, so the count has started but has not finished.
    Seconds(0.51f);
    EXPECT_NE(TextOf(hud->FinishXP), "old");
    Seconds(0.7f);
    EXPECT_EQ(TextOf(hud->FinishXP), "600/1000");
}

TEST_F(ResultSequence, ARankUpShowsTheBadgeAndSkipsTheXpBar) {
    Boot();
    Seconds(2.f);
    rules->percent = 95.f;
    // 900 + 300 passes the 1000 that a rank takes.
    P::Exp = 900;
    P::AddEXP(300);  // completes the rank: the level finish calls the HUD
    ASSERT_EQ(P::Level, 2);
    EXPECT_TRUE(hud->LevelUpGo->activeSelf());
    EXPECT_EQ(hud->LevelUpGo->transform()->Find("Badge/Rank")->gameObject()->GetComponent<Text>()->text, "2");
    EXPECT_TRUE(hud->OnLevelUpGo->activeSelf());
    EXPECT_EQ(hud->OnLevelUpGo->GetComponentInChildren<Text>(true)->text, "RANK 2");
    // The parent is hidden, so the whole XP bar goes and not only its fill.
    EXPECT_FALSE(hud->FinishXPIMG->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(dashboard->gameObject()->activeSelf());
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(hud->LevelUpGo->transform()->Find("Badge/Fill")->gameObject()->GetComponent<Image>()->fillAmount(),
                    1.f);

    Finish(1500, 300, 5);
    // Without the XP count and fill the coin line ends 1.1 s sooner: by 0.3 + 5 + 1.1 + 0.3 + 1 s.
    Seconds(7.9f);
    // The coin line is due at 7.7 s, so 7.9 s is enough here. With the XP steps it would end at
    // 8.8 s and still be counting now.
    EXPECT_EQ(TextOf(hud->FinishCoins), "1500");
    // The XP line was skipped, so it still shows its starting text.
    EXPECT_EQ(TextOf(hud->FinishXP), "0/1000");
    Seconds(2.f);
    EXPECT_EQ(TextOf(hud->FinishTime), "10");
    EXPECT_EQ(TextOf(hud->FinishExp), "300");
}

TEST_F(ResultSequence, XpMultiplierShowsItsBadge) {
    // Set before Boot, so the key is in place for the whole scene.
    PrefKeys::XpMultiplier.Set();
    Boot();
    // A time of 0 is the edge case here: its line must still end at "0".
    Finish(1000, 800, 0);
    EXPECT_TRUE(hud->MultiplierGo->activeSelf());
    Seconds(14.f);
    EXPECT_EQ(TextOf(hud->FinishExp), "800");
    EXPECT_EQ(TextOf(hud->FinishTime), "0");
}

TEST_F(ResultSequence, DoubledRewardIsCreditedOncePerLevel) {
    Boot();
    P::PlayerCoins = 5000;
    // 100 + 300 stays below 1000, so no rank-up interferes with the sums.
    P::Exp = 100;
    rules->TempCoins = 2000;
    rules->TempXP = 300;
    LogCapture log;
    hud->x2Rewards();
    // Only the level's own 2000 is added, 5000 + 2000, while the panel counts on to the doubled
    // total of 4000.
    EXPECT_EQ(P::PlayerCoins, 7000);
    EXPECT_EQ(P::Exp, 400);
    EXPECT_TRUE(log.Contains("x2 rewards"));
    EXPECT_TRUE(log.Contains("ITS OK GET x2 REWARDS"));
    Seconds(1.6f);
    EXPECT_EQ(TextOf(hud->FinishCoins), "4000");
    EXPECT_EQ(TextOf(hud->FinishExp), "600");

    hud->x2Rewards();  // an ad that reports its reward twice, or a second press
    // The button's own path is tried as well, and the level's reward has already been doubled.
    hud->Rewardsx2();
    EXPECT_EQ(P::PlayerCoins, 7000);
    EXPECT_EQ(P::Exp, 400);
    ResetProfile();
    P::Load();  // what the player owns is what was saved
    EXPECT_EQ(P::PlayerCoins, 7000);
    EXPECT_EQ(P::Exp, 400);
}

TEST_F(ResultSequence, DoubledRewardThroughTheRewardedAd) {
    // The capture copies the fixture's function before the assignment replaces it. Calling
    // sceneExtras by name inside the new function would make it call itself without end.
    sceneExtras = [inner = sceneExtras] {
        inner();
        GameObject::Create("Ads")->AddComponent<AdsManager>();
    };
    Boot();
    P::PlayerCoins = 100;
    rules->TempCoins = 1500;
    rules->TempXP = 250;
    // Starts from a stopped clock, so the check after the call shows that the button sets the time
    // scale back to 1.
    Time::timeScale = 0.f;
    LogCapture log;
    hud->Rewardsx2();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(log.Contains("Rewards x 2"));
    EXPECT_EQ(P::PlayerCoins, 100) << "nothing before the reward is earned";
    Seconds(4.f);
    // The credit is the single reward, 100 + 1500, while the panel shows 2 * 1500 = 3000.
    EXPECT_EQ(P::PlayerCoins, 1600);
    EXPECT_EQ(P::Exp, 250);
    EXPECT_EQ(TextOf(hud->FinishCoins), "3000");
}

TEST_F(ResultSequence, WithoutAdsTheDoubleButtonGivesNothing) {
    sceneExtras = [inner = sceneExtras] {
        inner();
        GameObject::Create("Ads")->AddComponent<AdsManager>();
    };
    Boot();
    P::ShowAds = false;
    P::PlayerCoins = 100;
    rules->TempCoins = 1500;
    hud->Rewardsx2();
    // As long as the wait in the rewarded test, so a reward that was merely late would show up
    // here.
    Seconds(4.f);
    EXPECT_EQ(P::PlayerCoins, 100);
    EXPECT_EQ(TextOf(hud->FinishCoins), "0");
}

TEST_F(ResultSequence, OnlineTheDoubleButtonIsHidden) {
    Boot(/*offline=*/false);
    EXPECT_FALSE(Panel(1)->transform()->Find("Window/Buttons/Double")->gameObject()->activeSelf());
}

TEST_F(ResultSequence, TheCountUpSoundLoopsWhileCounting) {
    sceneExtras = [inner = sceneExtras] {
        inner();
        // Supplies the MusicController instance that is read right after Boot.
        scenes::BuildPersistentServices();
    };
    Boot();
    AudioSource* loop = MusicController::Instance->_RewardLoop->GetComponent<AudioSource>();
    hud->StartCoroutine(hud->CountTo(500, hud->FinishCoins.get(), 1.f));
    EXPECT_TRUE(loop->isPlaying());
    // Just past the one-second count, when the loop has to stop by itself.
    Seconds(1.1f);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(TextOf(hud->FinishCoins), "500");

    hud->StartCoroutine(hud->CountTo(500, hud->FinishCoins.get(), 1.f));
    // Called with no time stepped, so the count has barely begun and cannot have ended the sound
    // itself.
    hud->Resume();  // the panel buttons silence a count that is still running
    EXPECT_FALSE(loop->isPlaying());
}

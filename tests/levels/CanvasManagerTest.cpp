/*
 * Drives the level HUD through a booted scene: the tests call its methods or press a button found
 * by scene path, step frames or seconds, then read panels, time scale, preferences and the active
 * scene. Three clocks matter. The fade counts frames, the button pop-in runs on real time, and
 * gameplay waits use scaled time, which stands still while a panel holds the scale at 0. The
 * builder lambdas have to be assigned before Boot, and the pointers they fill are usable only once
 * it has run them.
 */
#include <gtest/gtest.h>

#include "core/AdsManager.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Screen.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "online/VornickNetworkManager.hpp"
#include "scenes/LevelCatalogue.hpp"
#include "tests/levels/HudTestSupport.hpp"

using namespace engine;

namespace {

// Counts game time: a routine that waits on scaled seconds.
class GameClock : public Behaviour {
public:
    ENGINE_COMPONENT(GameClock)
    bool done = false;
    Routine Wait(float s) {
        co_await WaitForSeconds{s};
        done = true;
    }
};

// Reaches the buttons by position: first child of the panel, then that child's third child, then
// its children. Reordering the window's children breaks this lookup, and a panel without that
// layout must not be passed in.
std::vector<Transform*> RowOf(GameObject* panel) { return panel->transform()->GetChild(0)->GetChild(2)->children(); }

}  // namespace

using CanvasPanels = HudTest;

TEST_F(CanvasPanels, CreationSetsUpTheScene) {
    // Stored beforehand so that its absence after Boot proves that creating the scene removed it,
    // not that it was never there.
    PrefKeys::NextScene.Set("Level");
    Boot();
    EXPECT_FALSE(PrefKeys::NextScene.Has());
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(hud->FirstControls->activeSelf());
    // Single-player: the chat window is gone and its button hidden.
    Frames(1);
    // The window no longer exists, so the handle itself tests false; the button still exists and
    // is merely inactive, hence the different check.
    EXPECT_FALSE(hud->ChatGo);
    EXPECT_FALSE(hud->ChatBTN->activeSelf());
    EXPECT_TRUE(Panel(1)->transform()->Find("Window/Buttons/Double")->gameObject()->activeSelf());
}

TEST_F(CanvasPanels, OnlineSwapsTheMultiplayerObjects) {
    Boot(/*offline=*/false);
    Frames(1);
    ASSERT_TRUE(hud->ChatGo);
    EXPECT_TRUE(hud->ChatBTN->activeSelf());
    // The object's name is streamed so that a failure tells which entry of the list was left in
    // the wrong state.
    for (auto& go : hud->DisableMultiplayer) EXPECT_FALSE(go->activeSelf()) << go->name;
    for (auto& go : hud->EnableMultiplayer) EXPECT_TRUE(go->activeSelf()) << go->name;
}

TEST_F(CanvasPanels, FadeInUncoversInAHundredFrames) {
    Boot();
    EXPECT_FLOAT_EQ(hud->Transition->alpha, 1.f);
    Frames(50);
    // At a hundredth per frame, 50 frames take alpha from 1 to about 0.5. The tolerance is
    // slightly more than one frame's step, so a fade that starts one frame earlier or later still
    // passes.
    EXPECT_NEAR(hud->Transition->alpha, 0.5f, 0.011f);
    // Altogether 110 frames, past the hundred the fade takes: alpha has to stop at exactly 0 and
    // not run below it. The transition object stays active, ready for the fade-out.
    Frames(60);
    EXPECT_EQ(hud->Transition->alpha, 0.f);
    EXPECT_TRUE(hud->Transition->gameObject()->activeSelf());
}

TEST_F(CanvasPanels, PauseStopsGameTimeWhileTheButtonsPopIn) {
    Boot();
    auto* clock = GameObject::Create("Clock")->AddComponent<GameClock>();
    // Started before the pause, with 0.5 s of scaled time to wait. The paused part below lasts 3 s
    // of real time, so the flag would be set long before the check if game time still ran.
    clock->StartCoroutine(clock->Wait(0.5f));
    hud->Pause();
    EXPECT_EQ(Time::timeScale, 0.f);
    GameObject* pause = Panel(0);
    EXPECT_TRUE(pause->activeSelf());
    auto row = RowOf(pause);
    ASSERT_EQ(row.size(), 3u);
    ASSERT_EQ(hud->ButtonsTemp.size(), 3u);
    // Opening the panel shrinks the buttons to nothing at once; a button left at full size would
    // be visible before its turn.
    for (Transform* b : row) EXPECT_EQ(b->localScale.x, 0.f);

    // Starts at 0.4 s, 0.55 s and 0.7 s of real time, each taking 0.25 s.
    Seconds(0.5f);
    // At 0.5 s the first button is 0.1 s into its growth while the third has 0.2 s still to wait.
    // The third ends at 0.7 + 0.25 = 0.95 s, so after a full second the whole row is at scale 1.
    EXPECT_GT(row[0]->localScale.x, 0.f);
    EXPECT_EQ(row[2]->localScale.x, 0.f);
    Seconds(0.5f);
    for (Transform* b : row) EXPECT_FLOAT_EQ(b->localScale.x, 1.f);
    Seconds(2.f);
    EXPECT_FALSE(clock->done) << "game time ran while paused";

    hud->Resume();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(pause->activeSelf());
    // Enough for the 0.5 s wait that was frozen by the pause to run out now that the scale is 1
    // again.
    Seconds(0.6f);
    EXPECT_TRUE(clock->done);
}

TEST_F(CanvasPanels, OpeningAPanelClosesEveryOther) {
    Boot();
    hud->Pause();
    hud->Settings();
    EXPECT_FALSE(Panel(0)->activeSelf());
    EXPECT_TRUE(Panel(2)->activeSelf());
    hud->OpenLostPanel("TIME OUT");
    for (int i : {0, 1, 2}) EXPECT_FALSE(Panel(i)->activeSelf()) << i;
    EXPECT_TRUE(Panel(3)->activeSelf());
    // Resume closes the lost panel as well as the pause and settings panels, which is why a lost
    // level has to hide the pause button.
    hud->Resume();
    for (int i : {0, 1, 2, 3}) EXPECT_FALSE(Panel(i)->activeSelf()) << i;
}

TEST_F(CanvasPanels, APanelWithoutChildrenOpensWithoutPopIn) {
    Boot();
    GameObject* bare = GameObject::Create("Bare", hud->transform());
    GameObject::Create("Window", bare->transform());
    // A marker entry. If opening the bare panel cleared or refilled the list, the size would no
    // longer be 1; the window here has no children, so there is no button row to collect.
    hud->ButtonsTemp.push_back(bare);
    hud->OpenPanel(bare);
    EXPECT_TRUE(bare->activeSelf());
    EXPECT_EQ(hud->ButtonsTemp.size(), 1u) << "the list is kept as it was";
}

TEST_F(CanvasPanels, FirstLevelEverAsksForControlsWithTimeStopped) {
    LogCapture log;
    Boot(/*offline=*/true, /*firstLevel=*/true);
    EXPECT_TRUE(hud->FirstControls->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(log.Contains("INIT TUTORIALS NOW"));
    EXPECT_TRUE(log.Contains("SHOW PICK CONTROLS"));
    Frames(110);  // the fade runs on frames, not on game time
    EXPECT_EQ(hud->Transition->alpha, 0.f);

    ASSERT_TRUE(Find("LevelCanvas/FirstControls/Window/Buttons/Wheel"));
    Frames(60);  // the buttons have popped in on real time
    EXPECT_FLOAT_EQ(Find("LevelCanvas/FirstControls/Window/Buttons/Wheel")->transform()->localScale.x, 1.f);
    // Pressing the button in the scene tests its wiring too, not just the handler behind it: the
    // one press closes the panel, restarts time and stores the choice, 0 for the wheel.
    EXPECT_TRUE(Find("LevelCanvas/FirstControls/Window/Buttons/Wheel")->GetComponent<Button>()->Press());
    EXPECT_FALSE(hud->FirstControls->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(PrefKeys::ArrowsButtons.Get(), 0);
}

TEST_F(CanvasPanels, ChatBadgeCountsUnreadMessages) {
    Boot(/*offline=*/false);
    // The badge is the parent of the counter text, so hiding it hides the number with it. It stays
    // hidden until the first message is counted.
    GameObject* badge = hud->ChatCounterText->transform()->parent()->gameObject();
    EXPECT_FALSE(badge->activeSelf());
    for (int i = 0; i < 3; ++i) hud->SetChatCount();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(hud->ChatCounterText->text, "3");
    hud->OpenCloseChat(true);
    EXPECT_TRUE(hud->ChatGo->activeSelf());
    // Opening the chat leaves the number alone, and the count carries on after closing: 3 before,
    // then 4 with one more message.
    EXPECT_EQ(hud->ChatCounterText->text, "3");
    hud->OpenCloseChat(false);
    EXPECT_FALSE(hud->ChatGo->activeSelf());
    hud->SetChatCount();
    EXPECT_EQ(hud->ChatCounterText->text, "4");
}

TEST_F(CanvasPanels, MenuFadesOutThenGoesThroughTheLoadingScene) {
    Boot();
    // Lets the opening fade finish, so that the fade-out starts from alpha 0 and the halfway value
    // below can be predicted.
    Seconds(2.f);
    PrefKeys::NextScene.Set("Level 7");
    hud->Pause();
    hud->Menu();
    // Pause had set the scale to 0. Menu puts it back at once, before the fade has finished and
    // the scene changes.
    EXPECT_EQ(Time::timeScale, 1.f);
    Frames(50);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NEAR(hud->Transition->alpha, 0.5f, 0.011f);
    // Halfway through the fade the old scene is still active and the stored scene name untouched;
    // both change only once the screen is covered.
    EXPECT_TRUE(PrefKeys::NextScene.Has());
    Frames(60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "ScreenLoader");
    EXPECT_FALSE(PrefKeys::NextScene.Has());
}

TEST_F(CanvasPanels, WaitingForTheOpponentEndsInTheMenu) {
    Boot(/*offline=*/false);
    hud->StartCoroutine(hud->StartWaitForOpponent());
    EXPECT_TRUE(hud->WaitForOpponent->activeSelf());
    // Brackets a ten-second wait: the notice is still up at 9.9 s and gone at 10.1 s. The 2.5 s
    // after that leave room for the menu's fade before the loading scene opens.
    Seconds(9.9f);
    EXPECT_TRUE(hud->WaitForOpponent->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(hud->WaitForOpponent->activeSelf());
    Seconds(2.5f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "ScreenLoader");
}

TEST_F(CanvasPanels, OverlaysAndCollisionSign) {
    Boot();
    hud->CollisionSignal(true);
    EXPECT_TRUE(hud->CollisionSignalGo->activeSelf());
    hud->CollisionSignal(false);
    EXPECT_FALSE(hud->CollisionSignalGo->activeSelf());
    hud->policeEffect();
    hud->CameraUIEffect();
    EXPECT_TRUE(hud->PoliceEffect->activeSelf());
    EXPECT_TRUE(hud->CameraEffect->activeSelf());
}

TEST_F(CanvasPanels, TheLevelStartsOnlyWhenTimeRunsAfterTheControlChoice) {
    GameObject* startAnimation = nullptr;
    sceneExtras = [&] {
        GameObject* go = GameObject::Create("Level");
        go->AddComponent<LevelManager>();
        auto* loader = go->AddComponent<LevelLoader>();
        startAnimation = GameObject::Create("StartAnimation");
        // Has to start inactive, because the test recognises the level's start by this object
        // becoming active.
        startAnimation->SetActive(false);
        loader->animatorStart = startAnimation;
    };
    Boot(/*offline=*/true, /*firstLevel=*/true);
    // Five seconds are plenty for the fade, which ignores the time scale, but they add nothing to
    // the loader's scaled wait while the control choice is open.
    Seconds(5.f);
    EXPECT_EQ(hud->Transition->alpha, 0.f);
    EXPECT_FALSE(startAnimation->activeSelf()) << "the one-second wait stands still at time scale 0";

    ASSERT_TRUE(Find("LevelCanvas/FirstControls/Window/Buttons/Arrows")->GetComponent<Button>()->Press());
    // Counted from the button press, the start falls between 1.1 s and 1.3 s. Time spent on the
    // control choice is not credited to it.
    Seconds(1.1f);
    EXPECT_FALSE(startAnimation->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(startAnimation->activeSelf());
}

TEST_F(CanvasPanels, TheLostPanelKeepsItsFirstReason) {
    LevelManager* rules = nullptr;
    CarController* car = nullptr;
    AdsManager* ads = nullptr;
    sceneExtras = [&] {
        rules = GameObject::Create("Rules")->AddComponent<LevelManager>();
        car = GameObject::Create("Car")->AddComponent<CarController>();
        GameObject::Create("SceneManager")->AddComponent<VehicleSceneManager>()->activePlayerVehicle = car;
        ads = GameObject::Create("Ads")->AddComponent<AdsManager>();
    };
    Boot();
    hud->Pause();
    // Read after Boot and Pause, so that a difference later on can come only from the lost panel.
    // The checks ask for a change, not for a particular value.
    const int counted = ads->AdCounter;
    hud->OpenLostPanel("TIME OUT");
    EXPECT_TRUE(Panel(3)->activeSelf());
    EXPECT_FALSE(Panel(0)->activeSelf()) << "the lost panel replaces the pause panel";
    EXPECT_EQ(hud->LostTextReason->text, "TIME OUT");
    EXPECT_TRUE(rules->finished);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(ShownAt("LevelCanvas/PauseButton")) << "Resume would close the lost panel";
    EXPECT_NE(ads->AdCounter, counted) << "the counted interstitial was asked for";

    const int afterFirst = ads->AdCounter;
    // A second loss with another reason must not overwrite the text the player already sees,
    // though the request for the interstitial is repeated.
    hud->OpenLostPanel("FAILED");
    EXPECT_EQ(hud->LostTextReason->text, "TIME OUT");
    EXPECT_NE(ads->AdCounter, afterFirst) << "asked for again";
}

TEST_F(CanvasPanels, AWonLevelShowsNoLostPanel) {
    LevelManager* rules = nullptr;
    sceneExtras = [&] { rules = GameObject::Create("Rules")->AddComponent<LevelManager>(); };
    Boot();
    // Set by hand to mark the level as already decided. The panel then refuses to open, and the
    // reason text stays empty because no loss came first.
    rules->finished = true;
    hud->OpenLostPanel("MAX COLLISIONS");
    EXPECT_FALSE(Panel(3)->activeSelf());
    EXPECT_EQ(hud->LostTextReason->text, "");
}

TEST_F(CanvasPanels, CreationAsksForTheBannerAndStopsTheRoomList) {
    struct Case {
        bool offline, showAds;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.offline ? "offline" : "online") + (c.showAds ? ", ads" : ", no ads"));
        // The old engine and the preferences go before the next case is set up, so a banner or a
        // stored mode cannot carry over from the case before. ShowAds is static and is therefore
        // assigned anew in each round.
        engine_.reset();
        PlayerPrefs::DeleteAll();
        PlayerProfile::ShowAds = c.showAds;
        AdsManager* ads = nullptr;
        VornickNetworkManager* network = nullptr;
        sceneFirst = [&] { ads = GameObject::Create("Ads")->AddComponent<AdsManager>(); };
        sceneExtras = [&] {
            network = GameObject::Create("Network")->AddComponent<VornickNetworkManager>();
            // Starts out true so that false after Boot shows the HUD's creation cleared it, in the
            // offline cases as well as the online ones.
            network->IsGarage = true;
        };
        Boot(c.offline);
        EXPECT_EQ(ads->bannerView != nullptr, c.showAds);
        EXPECT_FALSE(network->IsGarage);
    }
}

TEST_F(CanvasPanels, LeavingActionsRestoreTimeAndAskForTheirInterstitial) {
    // Next asks for the counted interstitial, Menu for one at once, Skip (ads off) for none.
    enum class Leave { Next, Menu, Skip };
    struct Case {
        Leave action;
        bool showAds;
        int counted;        // the pacing counter afterwards
        bool interstitial;  // an interstitial was requested at once
    };
    // With ads on, Next raises the counter from 0 to 1 without requesting anything, while Menu
    // requests an ad and leaves the counter at 0. With ads off, neither value moves.
    const Case cases[] = {{Leave::Next, true, 1, false},
                          {Leave::Menu, true, 0, true},
                          {Leave::Next, false, 0, false},
                          {Leave::Menu, false, 0, false},
                          {Leave::Skip, false, 0, false}};
    for (const Case& c : cases) {
        // Packs the case into one number: tens for the action, units for the ads flag. Menu with
        // ads on reads 11, Skip with ads off 20.
        SCOPED_TRACE(static_cast<int>(c.action) * 10 + c.showAds);
        engine_.reset();
        PlayerPrefs::DeleteAll();
        PlayerProfile::ShowAds = c.showAds;
        AdsManager* ads = nullptr;
        sceneExtras = [&] {
            ads = GameObject::Create("Ads")->AddComponent<AdsManager>();
            scenes::BuildLevelCatalogue();
        };
        Boot();
        // Cleared after Boot, so what the table expects comes from the leaving action and not from
        // anything requested during start-up.
        ads->interstitialAd = nullptr;
        ads->AdCounter = 0;
        // Brings the time scale to 0, without which the check for 1 below would pass even if the
        // action never restored it.
        hud->Pause();
        PrefKeys::currentLevel.Set(2);
        switch (c.action) {
            case Leave::Next:
                hud->NextLevel();
                break;
            case Leave::Menu:
                hud->Menu();
                break;
            case Leave::Skip:
                hud->SkipLevel();
                break;
        }
        EXPECT_EQ(Time::timeScale, 1.f);
        EXPECT_EQ(ads->AdCounter, c.counted);
        EXPECT_EQ(ads->interstitialAd != nullptr, c.interstitial);
        // Next and Skip go on to level 3; Skip marks level 2 passed; Menu fades to the garage first.
        EXPECT_EQ(PrefKeys::currentLevel.Get(), c.action == Leave::Menu ? 2 : 3);
        EXPECT_EQ(PrefKeys::PassedLevel.Get(2), c.action == Leave::Skip ? 1 : 0);
    }
}

/*
 * Drives the ad SDK on the engine's clock: a test sets hooks on an ad, calls LoadAd or Show, steps
 * the time and compares what the hooks noted with the expected order. The hooks that Note and
 * NoteError make share one events list, so its order is the order of the callbacks across them.
 * Settings and log belong to MobileAds and not to a single ad. A load ends between 0.4 and 0.6 s
 * after the call, so tests step 0.6 s before they rely on its outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServicesTestSupport.hpp"
#include "engine/services/Ads.hpp"
#include "engine/services/MainThread.hpp"

using namespace engine;

namespace {

class AdsSdkTest : public ServicesTest {
protected:
    // Settings and log are shared by all tests of the process; without the reset a failLoads set
    // in one test would still be on in the next.
    void SetUp() override {
        ServicesTest::SetUp();
        MobileAds::Settings() = AdsSettings{};
        MobileAds::ClearLog();
    }
    std::vector<std::string> events;
    // The hook keeps its own copy of the name but only a pointer to the fixture, so it must not
    // run after the test has ended.
    auto Note(const std::string& e) {
        return [this, e] { events.push_back(e); };
    }
    // For the hooks that are handed an AdError. The error itself is dropped: a test sees that a
    // failure came and when, not why.
    auto NoteError(const std::string& e) {
        return [this, e](const AdError&) { events.push_back(e); };
    }
};

}  // namespace

TEST_F(AdsSdkTest, InitialisationCompletesOnAWorkerAndReachesTheMainThreadThroughTheExecutor) {
    bool onWorker = false, done = false;
    MobileAds::Initialize([&](const InitializationStatus& s) {
        onWorker = !MainThread::IsMainThread();
        // The flag s.ready is copied into the queued function, which runs later on the main
        // thread, when the status reference may be gone.
        MobileAds::ExecuteInUpdate([&, ready = s.ready] { done = ready && MainThread::IsMainThread(); });
    });
    // Initialize returns before the queued function has run; a single step then has to bring both
    // the callback and that function.
    EXPECT_FALSE(done);
    E().Step(dt);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(done);
}

TEST_F(AdsSdkTest, AnInterstitialLoadsAfterTheDelayOpensOnTheNextFrameAndClosesLater) {
    auto ad = std::make_shared<InterstitialAd>("pub/1");
    ad->OnAdLoaded = Note("loaded");
    ad->OnAdOpening = Note("opening");
    ad->OnAdClosed = Note("closed");
    ad->LoadAd(AdRequest{}.AddExtra("npa", "1"));
    // 0.4 s is still short of the load delay; the next 0.2 s go past it.
    E().StepSeconds(0.4f, dt);
    EXPECT_FALSE(ad->IsLoaded());
    E().StepSeconds(0.2f, dt);
    ASSERT_TRUE(ad->IsLoaded());
    EXPECT_EQ(MobileAds::Log().front().extras.at("npa"), "1");

    ad->Show();
    EXPECT_TRUE(events == std::vector<std::string>{"loaded"}) << "hooks never run inside the caller's call";
    E().Step(dt);
    EXPECT_EQ(events.back(), "opening");
    EXPECT_TRUE(ad->IsShowing());
    // Nothing here closes the ad: it closes by itself within 1.1 s of opening.
    E().StepSeconds(1.1f, dt);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
    // The ad is spent, so this Show must not open it again and the log still counts one opening.
    ad->Show();
    E().Step(dt);
    EXPECT_EQ(MobileAds::Count("interstitial", "opening"), 1);
}

TEST_F(AdsSdkTest, ARewardedAdEarnsBeforeItClosesUnlessClosedWithoutReward) {
    for (bool withoutReward : {false, true}) {
        SCOPED_TRACE(withoutReward ? "closed without reward" : "earned");
        MobileAds::Settings().closeWithoutReward = withoutReward;
        // Both rounds share the fixture's list, so the first round's events have to go before the
        // second.
        events.clear();
        auto ad = std::make_shared<RewardedAd>("pub/2");
        ad->OnUserEarnedReward = [this](const Reward&) { events.push_back("earned"); };
        ad->OnAdClosed = Note("closed");
        ad->LoadAd(AdRequest{});
        E().StepSeconds(0.6f, dt);
        ad->Show();
        // Long enough for the ad to open, play and close in one go.
        E().StepSeconds(1.2f, dt);
        const std::vector<std::string> expected =
            withoutReward ? std::vector<std::string>{"closed"} : std::vector<std::string>{"earned", "closed"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(AdsSdkTest, ASecondShowOfTheRewardedAdOnScreenFailsAndTheAdPlaysOn) {
    auto ad = std::make_shared<RewardedAd>("pub/2");
    ad->OnUserEarnedReward = [this](const Reward&) { events.push_back("earned"); };
    ad->OnAdFailedToShow = NoteError("failed to show");
    ad->OnAdClosed = Note("closed");
    ad->LoadAd(AdRequest{});
    E().StepSeconds(0.6f, dt);
    ad->Show();
    E().Step(dt);
    ASSERT_TRUE(ad->IsShowing());
    // The refused call must leave the running ad alone: its reward and its closing still follow
    // the failure in the list.
    ad->Show();
    E().Step(dt);
    // A weak pointer watches without owning. After the reset below the test holds no owner, so the
    // ad reaches its closed hook only if the SDK keeps it alive, and expires only once the SDK
    // lets go.
    std::weak_ptr<RewardedAd> watched = ad;
    ad.reset();  // the game has moved on to a new ad; the SDK keeps the one on screen
    E().StepSeconds(1.2f, dt);
    EXPECT_EQ(events, (std::vector<std::string>{"failed to show", "earned", "closed"}));
    EXPECT_TRUE(watched.expired()) << "released once closed";
}

TEST_F(AdsSdkTest, FailuresCanBeSwitchedOn) {
    MobileAds::Settings().failLoads = true;
    auto rewarded = std::make_shared<RewardedAd>("pub/2");
    rewarded->OnAdFailedToLoad = NoteError("failed to load");
    rewarded->OnAdFailedToShow = NoteError("failed to show");
    rewarded->LoadAd(AdRequest{});
    rewarded->Show();  // not loaded yet
    E().StepSeconds(0.6f, dt);
    // The refused Show comes first although LoadAd was called before it, because the load reports
    // its failure only after the delay.
    EXPECT_EQ(events, (std::vector<std::string>{"failed to show", "failed to load"}));

    MobileAds::Settings().failLoads = false;
    MobileAds::Settings().failShows = true;
    events.clear();
    // The same object can be loaded again after a failed load. This load succeeds without a trace
    // in the list, as no OnAdLoaded hook is set.
    rewarded->LoadAd(AdRequest{});
    E().StepSeconds(0.6f, dt);
    rewarded->Show();
    E().Step(dt);
    EXPECT_EQ(events, (std::vector<std::string>{"failed to show"}));
}

TEST_F(AdsSdkTest, SettingsComeFromTheDataFolder) {
    std::ofstream(dir_ + "/ads.json") << R"({"publisherId":"ca-app-pub-1","bannerUnit":"7","failLoads":true})";
    // Read once per data folder: a look at another folder makes this one read afresh.
    Application::SetPersistentDataPath(dir_ + "/other");
    EXPECT_FALSE(MobileAds::Settings().failLoads);
    Application::SetPersistentDataPath(dir_);
    const AdsSettings& s = MobileAds::Settings();
    EXPECT_EQ(s.BannerUnitId(), "ca-app-pub-1/7");
    // The file names no interstitial unit, so that field keeps its default and is joined to the
    // publisher id from the file.
    EXPECT_EQ(s.InterstitialUnitId(), "ca-app-pub-1/" + AdsSettings{}.interstitialUnit);
    EXPECT_TRUE(s.failLoads);
    EXPECT_EQ(s.testDeviceId.size(), 32u);
}

TEST_F(AdsSdkTest, ABannerIsVisibleOnceLoadedAndShownUntilHiddenOrDestroyed) {
    auto banner = std::make_shared<BannerView>("pub/3", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    // Show before the load has ended is remembered: the banner appears by itself once loaded, with
    // no second call.
    banner->Show();
    EXPECT_FALSE(banner->IsVisible());
    E().StepSeconds(0.6f, dt);
    EXPECT_TRUE(banner->IsVisible());
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    // Shown again first, so that it is Destroy and not the earlier Hide that makes the banner
    // invisible.
    banner->Show();
    banner->Destroy();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_TRUE(banner->IsDestroyed());
}

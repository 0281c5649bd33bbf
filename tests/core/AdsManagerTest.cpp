/*
 * Exercises the ad manager against a simulated ad SDK: interstitials, rewarded ads and their
 * payout, banners, consent and the timer. Tests boot an engine through the fixture, ask for ads,
 * step frames so that loads, shows and closes can happen, then read the manager's fields and the
 * event log of MobileAds. Ad settings and preferences live outside the engine, so tests with
 * several cases drop the engine and set these anew before they boot again.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ServicesFixture.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"

using namespace engine;

namespace {

class AdsManagerTest : public ServicesFixture {
protected:
    /// Boots and lets the SDK initialise and load its first ads.
    void Ready() {
        Boot();
        E().StepSeconds(1.f, dt);
        // An ASSERT in a helper returns from the helper only: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(Ads().IsInitializated);
    }
    int Shown() { return MobileAds::Count("interstitial", "opening"); }
    // The callback keeps a reference, so the int must live for as long as the manager may still
    // pay.
    std::function<void()> Counting(int& n) {
        return [&n] { ++n; };
    }
};

}  // namespace

TEST_F(AdsManagerTest, PacedInterstitialShowsOnEverySecondCall) {
    Ready();
    struct Call {
        int shown;
        int counter;
    };
    // The counter is read right after the call, the total of shown ads two seconds later. The
    // first call only raises the counter to 1; the second shows an ad and puts it back to 0.
    const Call calls[] = {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        Ads().ShowInterstitialAd();
        EXPECT_EQ(Ads().AdCounter, calls[i].counter);
        E().StepSeconds(2.f, dt);  // show, close, and the reload the close asks for
        EXPECT_EQ(Shown(), calls[i].shown);
    }
}

TEST_F(AdsManagerTest, AnInterstitialAskedForBeforeItLoadedIsShownOnceLoaded) {
    Boot();
    Ads().ShowInterstitialNow();  // before the SDK has even started
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(Shown(), 1) << "the start-up reload must not replace the ad that waits to be shown";

    // A paced request that finds nothing loaded asks for an ad and shows it without counting again.
    MobileAds::Settings().failLoads = true;
    // With loading switched off the reload fails too, so there is no ad when the paced calls
    // begin. The first of those only counts; the second is due and has to load before it can show.
    Ads().DestroyInterstitialAd();
    Ads().ShowInterstitialNow();
    E().StepSeconds(1.f, dt);
    MobileAds::Settings().failLoads = false;
    Ads().ShowInterstitialAd();
    Ads().ShowInterstitialAd();
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AdsManagerTest, ARewardAskedForBeforeInitialisationRunsNextFrameAfterAnInterstitialRequest) {
    Boot();
    int paid = 0;
    LogCapture log;
    // No rewarded ad can be ready yet, so the manager asks for an interstitial instead and leaves
    // the reward to the next frame.
    Ads().ShowRewardedAd(Counting(paid));
    EXPECT_EQ(MobileAds::Count("interstitial", "load"), 1);
    EXPECT_EQ(paid, 0);
    E().Step(dt);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(log.Contains("GIVE REWARD FROM UPDATE"));
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AdsManagerTest, AnEarnedRewardPaysOnceAndANewAdIsRequested) {
    Ready();
    int paid = 0;
    LogCapture log;
    Ads().ShowRewardedAd(Counting(paid));
    // Stops on the very frame that pays, so that the log can be read before the next update adds
    // its line. The bound of 200 frames ends the loop if nothing pays.
    for (int i = 0; i < 200 && paid == 0; ++i) E().Step(dt);
    ASSERT_EQ(paid, 1);
    EXPECT_TRUE(log.Contains("GIVE REWARD ONUSEREARNED"));
    EXPECT_FALSE(log.Contains("GIVE REWARD FROM UPDATE"));
    E().Step(dt);
    // The update still handles the reward one frame later, but paid stays at 1: the log line comes
    // without a second payout.
    EXPECT_TRUE(log.Contains("GIVE REWARD FROM UPDATE")) << "on the next frame";
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(MobileAds::Count("rewarded", "load"), 2);

    int second = 0;
    Ads().ShowRewardedAd(Counting(second));
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, ARewardedAdAskedForRightAfterAPayoutPaysOnlyWhenWatched) {
    Ready();
    int paid = 0, unwatched = 0;
    Ads().ShowRewardedAd(Counting(paid));
    for (int i = 0; i < 200 && paid == 0; ++i) E().Step(dt);
    ASSERT_EQ(paid, 1);
    // The frame after the payout: an ad that closes before its reward must pay nothing.
    MobileAds::Settings().closeWithoutReward = true;
    // The update that follows the first payout has not run yet. If it paid whatever callback is
    // stored, this new one would be paid without a watched ad.
    Ads().ShowRewardedAd(Counting(unwatched));
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(unwatched, 0);
    EXPECT_EQ(paid, 1);

    // A reward asked for before the SDK is ready is paid on the next frame, once.
    engine_.reset();
    MobileAds::Settings() = AdsSettings{};
    Boot();
    int early = 0;
    Ads().ShowRewardedAd(Counting(early));
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(early, 1);
    EXPECT_FALSE(Ads().rewardVideoAction) << "what was paid is cleared";
}

TEST_F(AdsManagerTest, AnEarnedRewardFromAnotherThreadIsPaidOnTheMainThread) {
    Ready();
    std::thread::id paidOn;
    int paid = 0;
    Ads().rewardVideoAction = [&] {
        paidOn = std::this_thread::get_id();
        ++paid;
    };
    AdsManager* manager = &Ads();
    LogCapture log;
    // join returns after the worker is done, so paid can be read here without a race.
    std::thread([manager] { manager->OnUserEarnedReward(); }).join();
    EXPECT_EQ(paid, 0) << "the hook only notes the reward";
    E().Step(dt);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
    E().StepFrames(3, dt);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, AfterAnUnpaidRewardedAdTheNextRequestStillWorks) {
    struct Case {
        const char* name;
        // Points to the flag to switch on, so one loop body serves all three failures. Member
        // access binds tighter than .* does, so Settings().*c.failure means
        // Settings().*(c.failure).
        bool AdsSettings::*failure;
    };
    const Case cases[] = {{"failed to load", &AdsSettings::failLoads},
                          {"failed to show", &AdsSettings::failShows},
                          {"closed without reward", &AdsSettings::closeWithoutReward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        engine_.reset();
        // Set before Ready, because the first loads already happen there: with failLoads on, there
        // is no rewarded ad to show.
        MobileAds::Settings() = AdsSettings{};
        MobileAds::Settings().*c.failure = true;
        Ready();
        int unpaid = 0, paid = 0;
        Ads().ShowRewardedAd(Counting(unpaid));
        E().StepSeconds(2.f, dt);
        // Once the SDK has started, a missing or unfinished ad pays nothing, unlike a request made
        // before the start.
        EXPECT_EQ(unpaid, 0);

        MobileAds::Settings().*c.failure = false;
        E().StepSeconds(12.f, dt);  // a failed load is retried after a pause
        Ads().ShowRewardedAd(Counting(paid));
        E().StepSeconds(2.f, dt);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(unpaid, 0);
    }
}

TEST_F(AdsManagerTest, ANewBannerReplacesTheOldOne) {
    Ready();
    Ads().ShowBannerBottom();
    // The test's own handle, used to ask the old banner for its state after the manager has
    // replaced it.
    auto first = Ads().bannerView;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position(), AdPosition::Bottom);
    EXPECT_EQ(first->size(), AdSize::SmartBanner);
    EXPECT_EQ(first->unitId(), MobileAds::Settings().BannerUnitId());
    E().StepSeconds(0.6f, dt);
    EXPECT_TRUE(first->IsVisible());

    MobileAds::ClearLog();
    Ads().ShowBannerBottom();
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_NE(Ads().bannerView, first);
    std::vector<std::string> order;
    for (const auto& r : MobileAds::Log())
        if (r.format == "banner") order.push_back(r.event);
    // No frame is stepped after the log is cleared, so all three events come from the call itself,
    // with the old banner going first.
    EXPECT_EQ(order, (std::vector<std::string>{"destroy", "load", "show"}));

    Ads().ShowBannerTop();
    EXPECT_EQ(Ads().bannerView->position(), AdPosition::Top);
    auto last = Ads().bannerView;
    Ads().DestroyBannerAd();
    EXPECT_TRUE(last->IsDestroyed());
    EXPECT_FALSE(Ads().bannerView);
}

TEST_F(AdsManagerTest, ConsentOneAsksEveryRequestForNonPersonalisedAds) {
    struct Case {
        bool stored;
        int value;
        bool npa;
    };
    // Only a stored 1 turns npa on; a missing key is treated like 0 and 2.
    for (Case c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(c.stored ? "consent " + std::to_string(c.value) : "no consent key");
        engine_.reset();
        PlayerPrefs::DeleteAll();
        if (c.stored) PrefKeys::consent.Set(c.value);
        Ready();
        Ads().ShowBannerBottom();
        int loads = 0;
        for (const auto& r : MobileAds::Log()) {
            if (r.event != "load") continue;
            ++loads;
            EXPECT_EQ(r.extras.count("npa") ? r.extras.at("npa") : "", c.npa ? "1" : "") << r.format;
        }
        EXPECT_EQ(loads, 3) << "rewarded, interstitial and banner";
        const auto& config = MobileAds::GetRequestConfiguration();
        EXPECT_EQ(config.tagForUnderAgeOfConsent, TagForUnderAgeOfConsent::False);
        EXPECT_EQ(config.testDeviceIds, std::vector<std::string>{MobileAds::Settings().testDeviceId});
    }
}

TEST_F(AdsManagerTest, TheTimerMarksATimedInterstitialDueAfterTimeMax) {
    Ready();
    // Half-second steps keep this to 358 frames, where 60 a second would need 10740. Together with
    // the second spent in Ready the timer stands at 180, which is not yet past the limit.
    for (int i = 0; i < 358; ++i) E().Step(0.5f);  // 180 s in all
    EXPECT_FALSE(Ads().mustShowAd);
    E().Step(0.5f);
    EXPECT_TRUE(Ads().mustShowAd);
    Ads().CanShowAds();
    EXPECT_FALSE(Ads().mustShowAd);
    EXPECT_EQ(Ads().timer, 0.f);
    EXPECT_EQ(Ads().AdCounter, 1) << "through the paced request";

    Ads().isPaused = true;
    // 200 s, longer than the time that was enough above, yet while paused no ad falls due.
    for (int i = 0; i < 400; ++i) E().Step(0.5f);
    EXPECT_FALSE(Ads().mustShowAd);
}

TEST_F(AdsManagerTest, AskingAgainWhileTheRewardedAdPlaysStillPaysWhenItEnds) {
    Ready();
    int first = 0, second = 0;
    Ads().ShowRewardedAd(Counting(first));
    for (int i = 0; i < 10 && MobileAds::Count("rewarded", "opening") == 0; ++i) E().Step(dt);
    ASSERT_EQ(MobileAds::Count("rewarded", "opening"), 1);
    Ads().ShowRewardedAd(Counting(second));  // a second tap while the ad is on screen
    E().StepSeconds(2.f, dt);
    EXPECT_EQ(MobileAds::Count("rewarded", "earned"), 1) << "the ad on screen plays to its end";
    // The sum allows one payout between the two callbacks; 2 would mean that the replaced request
    // was paid as well.
    EXPECT_EQ(first + second, 1) << "the reward of the watched ad is paid once, to the latest request";
}

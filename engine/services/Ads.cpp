/*
 * Simulates ad loading and showing as a small state machine per ad, driven by one frame hook.
 * Calls such as LoadAd and Show only record a wish and a log entry; StepAll later runs each
 * tracked ad's Step, which moves its state and raises its hooks. All ads share the single
 * AdStepper, which holds the tracking list, the ads on screen, the log and the settings. Running()
 * must be the way in for anything that needs the frame hook, since it installs it.
 */
#include "engine/services/Ads.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/MainThread.hpp"

namespace engine {

namespace detail {

/// The SDK's state in this engine and its frame step.
struct AdStepper {
    // Weak, so tracking alone never keeps an ad alive that the game has dropped.
    std::vector<std::weak_ptr<Ad>> ads;     // every ad with a load or a show under way
    std::vector<std::shared_ptr<Ad>> held;  // ads on screen: the SDK keeps them until they close
    RequestConfiguration configuration;
    std::deque<AdsRecord> log;

    AdsSettings settings;
    std::string settingsPath;
    bool settingsRead = false;

    static AdStepper& Get() {
        static AdStepper s;
        return s;
    }

    /// Hooks the SDK into the current engine; a new engine starts from a clean SDK.
    static AdStepper& Running() {
        // The hook's presence marks whether this engine has been seen before: if it is missing,
        // everything but the settings is reset and the hook added. Without an engine the state is
        // returned as it is, and nothing will step the ads.
        AdStepper& s = Get();
        if (!Engine::Exists()) return s;
        MainThread::Attach();
        Engine& e = Engine::Current();
        if (!e.HasHook("engine.ads")) {
            s.ads.clear();
            s.held.clear();
            s.configuration = {};
            s.log.clear();
            e.AddHook("engine.ads", FramePhase::Input, [] { Get().StepAll(); });
        }
        return s;
    }

    // An ad may load and show many times, yet must be listed once, or it would be stepped twice a
    // frame.
    void Track(const std::shared_ptr<Ad>& ad) {
        for (const auto& w : ads)
            if (w.lock() == ad) return;
        ads.push_back(ad);
    }

    void Hold(const std::shared_ptr<Ad>& ad) {
        if (std::find(held.begin(), held.end(), ad) == held.end()) held.push_back(ad);
        Track(ad);
    }

    void Release(const Ad* ad) {
        held.erase(std::remove_if(held.begin(), held.end(), [ad](const auto& p) { return p.get() == ad; }), held.end());
    }

    // Steps a snapshot of strong pointers. Hooks may load or show ads, which can grow `ads` during
    // the loop, and may drop the last outside pointer to an ad that is still running its Step. The
    // time is read once, so each ad in a frame is judged by the same clock.
    void StepAll() {
        const double now = Time::realtimeSinceStartup;
        std::vector<std::shared_ptr<Ad>> live;
        for (const auto& w : ads)
            if (auto a = w.lock()) live.push_back(std::move(a));
        for (const auto& a : live) a->Step(now);
        // Pruning follows the hooks on purpose: an ad whose failure hook calls LoadAd again is
        // Loading by now and stays listed. Used ads stay too, until their owner lets them go.
        ads.erase(std::remove_if(ads.begin(), ads.end(),
                                 [](const std::weak_ptr<Ad>& w) {
                                     auto a = w.lock();
                                     return !a || a->state_ == Ad::State::Destroyed || a->state_ == Ad::State::Failed;
                                 }),
                  ads.end());
    }

    void Note(AdsRecord r) {
        log.push_back(std::move(r));
        if (log.size() > 256) log.pop_front();
    }
};

}  // namespace detail

using detail::AdStepper;

namespace {
// Slack in seconds for comparing times: with a due time of 10.5, a step at 10.4999995 already
// counts as due instead of slipping a frame.
constexpr double kEps = 1e-6;
}

// ---------------------------------------------------------------- MobileAds

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdStepper::Running().Note({"sdk", "", "initialize", {}});
    MainThread::RunOnWorker([cb = std::move(onComplete)] {
        if (cb) cb(InitializationStatus{true});
    });
}

void MobileAds::ExecuteInUpdate(std::function<void()> step) { MainThread::Post(std::move(step)); }

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdStepper::Running().configuration = configuration;
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() { return AdStepper::Running().configuration; }

std::string MobileAds::SettingsPath() { return Application::persistentDataPath() + "/ads.json"; }

// Settings are cached per path. When the data folder changes, they are set back to defaults before
// reading, so values from the old folder, or changed in memory, do not carry over. They go through
// Get(), not Running(), and so outlive an engine change.
AdsSettings& MobileAds::Settings() {
    AdStepper& s = AdStepper::Get();
    const std::string path = SettingsPath();
    if (s.settingsRead && s.settingsPath == path) return s.settings;
    s.settings = {};
    s.settingsPath = path;
    s.settingsRead = true;
    if (auto text = ReadFile(path)) {
        std::string error;
        if (!FromJsonText(*text, s.settings, &error))
            Debug::LogWarning("Ads: ignoring unreadable settings \"" + path + "\": " + error);
    }
    return s.settings;
}

const std::deque<AdsRecord>& MobileAds::Log() { return AdStepper::Running().log; }

// Counts only what the log still holds: records pushed out by the size limit, cleared, or left by
// an earlier engine are not included.
int MobileAds::Count(std::string_view format, std::string_view event) {
    const auto& log = Log();
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const AdsRecord& r) { return r.format == format && r.event == event; }));
}

void MobileAds::ClearLog() { AdStepper::Running().log.clear(); }

// ---------------------------------------------------------------- common

void Ad::Note(const std::string& event) const {
    AdsRecord r{format_, unitId_, event, {}};
    if (event == "load") r.extras = request_.extras;
    AdStepper::Running().Note(std::move(r));
}

// Calling this again while a load is pending restarts the wait and still ends in one result: with
// loadSeconds 0.5, loads at 10.0 and 10.2 give a single finish at 10.7.
void Ad::StartLoad(const AdRequest& request) {
    if (state_ == State::Destroyed) return;
    auto self = weak_from_this().lock();
    if (!self) {
        Debug::LogError("Ads: an ad must be made with std::make_shared before it loads");
        return;
    }
    // Must be stored before Note("load"), which copies the extras from request_.
    request_ = request;
    state_ = State::Loading;
    dueAt_ = Time::realtimeSinceStartup + MobileAds::Settings().loadSeconds;
    Note("load");
    AdStepper::Running().Track(self);
}

// The state changes before the hook runs, so a hook that asks IsLoaded() gets the new answer.
// Whether the load fails is decided here, from the settings at the due time, not when it was
// started.
bool Ad::FinishLoad(double now) {
    if (state_ != State::Loading || now + kEps < dueAt_) return false;
    if (MobileAds::Settings().failLoads) {
        state_ = State::Failed;
        Note("failed to load");
        // The hook is copied before the call, so it may replace or clear its own member while it
        // runs.
        if (auto h = OnAdFailedToLoad) h(AdError{"No fill"});
    } else {
        state_ = State::Loaded;
        Note("loaded");
        if (auto h = OnAdLoaded) h();
    }
    return true;
}

// ---------------------------------------------------------------- banner

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : Ad("banner", std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) { StartLoad(request); }

void BannerView::Show() {
    if (state_ == State::Destroyed) return;
    // Independent of the load: a banner shown while still loading becomes visible once loaded, and
    // one hidden early stays hidden.
    shown_ = true;
    Note("show");
}

void BannerView::Hide() {
    if (state_ == State::Destroyed) return;
    shown_ = false;
    Note("hide");
}

void BannerView::Destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    shown_ = false;
    Note("destroy");
}

bool BannerView::IsVisible() const { return shown_ && state_ == State::Loaded; }

void BannerView::Step(double now) { FinishLoad(now); }

// ---------------------------------------------------------------- interstitial

InterstitialAd::InterstitialAd(std::string unitId) : Ad("interstitial", std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) { StartLoad(request); }

void InterstitialAd::Show() {
    if (state_ == State::Destroyed) return;
    if (!IsLoaded()) {
        Note("show ignored");
        return;
    }
    // Makes IsLoaded() false at once, so a second Show before the next step is ignored.
    showRequested_ = true;
    Note("show");
    AdStepper::Running().Hold(shared_from_this());  // loaded, so made shared
}

void InterstitialAd::Destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    showRequested_ = false;
    Note("destroy");
    // Last, because the held pointer may be the only owner left, and releasing it would then end
    // this object.
    AdStepper::Running().Release(this);
}

void InterstitialAd::Step(double now) {
    // Ends the step when a load finishes, so a Show made inside OnAdLoaded opens on the next
    // frame.
    if (FinishLoad(now)) return;
    AdStepper& sdk = AdStepper::Running();
    if (showRequested_) {
        showRequested_ = false;
        if (MobileAds::Settings().failShows) {
            // No hook tells the game of this failure; it appears only in the log, and the ad is
            // spent until loaded again.
            state_ = State::Used;
            Note("failed to show");
            sdk.Release(this);
            return;
        }
        state_ = State::Showing;
        // Opening at 20.0 with showSeconds 1 closes on the first step at or after 21.0.
        dueAt_ = now + MobileAds::Settings().showSeconds;
        Note("opening");
        if (auto h = OnAdOpening) h();
    } else if (state_ == State::Showing && now + kEps >= dueAt_) {
        state_ = State::Used;
        Note("closed");
        // Releasing before the hook is fine because StepAll's snapshot still owns the ad.
        sdk.Release(this);
        if (auto h = OnAdClosed) h();
    }
}

// ---------------------------------------------------------------- rewarded

RewardedAd::RewardedAd(std::string unitId) : Ad("rewarded", std::move(unitId)) {}

void RewardedAd::LoadAd(const AdRequest& request) { StartLoad(request); }

// Unlike the interstitial, this accepts an ad that is not loaded; Step then reports the failure
// through OnAdFailedToShow. Holding the ad also tracks it, so even one that never loaded gets that
// step.
void RewardedAd::Show() {
    auto self = weak_from_this().lock();
    if (state_ == State::Destroyed || !self) return;
    showRequested_ = true;
    Note("show");
    AdStepper::Running().Hold(self);
}

void RewardedAd::Step(double now) {
    FinishLoad(now);
    AdStepper& sdk = AdStepper::Running();
    if (showRequested_) {
        showRequested_ = false;
        if (state_ != State::Loaded || MobileAds::Settings().failShows) {
            // Remembered before the state turns to Used, because the error message depends on it.
            const bool wasLoaded = state_ == State::Loaded;
            if (wasLoaded) state_ = State::Used;
            Note("failed to show");
            // A second show of the ad on screen fails by itself; that ad plays on to its end.
            if (state_ != State::Showing) sdk.Release(this);
            if (auto h = OnAdFailedToShow) h(AdError{wasLoaded ? "Internal error" : "Ad is not ready"});
            return;
        }
        state_ = State::Showing;
        dueAt_ = now + MobileAds::Settings().showSeconds;
        Note("opening");
        if (auto h = OnAdOpening) h();
    } else if (state_ == State::Showing && now + kEps >= dueAt_) {
        state_ = State::Used;
        sdk.Release(this);
        // The reward and the close come in the same step, reward first, so a close hook can
        // already tell whether it was earned.
        if (!MobileAds::Settings().closeWithoutReward) {
            Note("earned");
            if (auto h = OnUserEarnedReward) h(Reward{"coins", 1});
        }
        Note("closed");
        if (auto h = OnAdClosed) h();
    }
}

}  // namespace engine

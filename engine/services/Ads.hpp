#pragma once
// The advertising SDK, as a local stand-in that serves simulated ads.
//
// Ads are made with std::make_shared and kept by the game; the SDK steps them once per frame at
// the input phase, on the engine's unscaled clock: a load completes `loadSeconds` after LoadAd
// (or fails, when fill failures are on); a show opens on the next frame and closes `showSeconds`
// later; a rewarded ad earns its reward just before it closes (unless "closed without reward" is
// on). Every ad hook is raised on the main thread from that step, never inside the caller's own
// call. The initialisation completion alone comes on a worker thread, as the real SDK's does:
// hand it to the main thread with ExecuteInUpdate.
//
// Settings: "ads.json" in the data folder, an AdsSettings record; missing keys keep the defaults.
// Tests may also change MobileAds::Settings() directly. What the SDK did is kept in MobileAds::Log().
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonRecord.hpp"

namespace engine {

/// Ad units, identities and simulated failures of the ads stand-in.
struct AdsSettings {
    std::string publisherId = "ca-app-pub-3940256099942544";  ///< public test account
    std::string bannerUnit = "6300978111";
    std::string interstitialUnit = "1033173712";
    std::string rewardedUnit = "5224354917";
    std::string testDeviceId = "33BE2250B43518CCDA7DE426D04EE231";
    float loadSeconds = 0.5f;         ///< from LoadAd to loaded (or failed)
    float showSeconds = 1.f;          ///< from opening to closed
    bool failLoads = false;           ///< every load ends with "no fill"
    bool failShows = false;           ///< every show of a loaded ad fails
    bool closeWithoutReward = false;  ///< rewarded ads close before the reward is earned

    std::string BannerUnitId() const { return publisherId + "/" + bannerUnit; }
    std::string InterstitialUnitId() const { return publisherId + "/" + interstitialUnit; }
    std::string RewardedUnitId() const { return publisherId + "/" + rewardedUnit; }
};
QM_JSON_RECORD(AdsSettings, publisherId, bannerUnit, interstitialUnit, rewardedUnit, testDeviceId, loadSeconds,
               showSeconds, failLoads, failShows, closeWithoutReward)

enum class TagForUnderAgeOfConsent { Unspecified, False, True };

struct RequestConfiguration {
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    std::vector<std::string> testDeviceIds;
};

/// One ad request; extras travel with it to the ad network ("npa" = "1": non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
};

struct InitializationStatus {
    bool ready = true;
};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdSize { SmartBanner };  ///< full screen width, height by device
enum class AdPosition { Top, Bottom };

/// One thing the SDK did.
struct AdsRecord {
    std::string format;  ///< "sdk", "banner", "interstitial", "rewarded"
    std::string unitId;
    std::string event;  ///< "initialize", "load", "loaded", "failed to load", "show", "opening",
                        ///< "earned", "failed to show", "closed", "hide", "destroy"
    std::map<std::string, std::string> extras;  ///< the request's extras, on "load"
};

class MobileAds {
public:
    /// Starts the SDK; onComplete runs on a worker thread once it is ready.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    /// Runs `step` on the main thread at the start of a later frame. Safe from any thread.
    static void ExecuteInUpdate(std::function<void()> step);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    /// The settings of the current data folder (read from "ads.json" on first use there).
    static AdsSettings& Settings();
    static std::string SettingsPath();
    /// What the SDK did in this engine, oldest first (the latest 256 records).
    static const std::deque<AdsRecord>& Log();
    /// Records of that format and event.
    static int Count(std::string_view format, std::string_view event);
    static void ClearLog();
};

namespace detail {
struct AdStepper;
}

/// What the three formats share: a unit id, a load and the SDK's bookkeeping.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    const std::string& unitId() const { return unitId_; }
    /// The request of the last load (tests read its extras).
    const AdRequest& lastRequest() const { return request_; }
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;

protected:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };
    Ad(std::string format, std::string unitId) : format_(std::move(format)), unitId_(std::move(unitId)) {}
    void StartLoad(const AdRequest& request);
    void Note(const std::string& event) const;
    /// The frame step of this ad; `self` keeps it alive while its hooks run.
    virtual void Step(double now) = 0;
    /// Finishes a due load and calls its hook: true when a load ended this step.
    bool FinishLoad(double now);

    std::string format_;
    std::string unitId_;
    AdRequest request_;
    State state_ = State::Idle;
    double dueAt_ = 0;

private:
    friend struct detail::AdStepper;
};

class BannerView final : public Ad {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    std::function<void()> OnAdOpening;  ///< the player tapped the banner (not simulated)
    std::function<void()> OnAdClosed;   ///< the player came back from the banner's page (not simulated)

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// Loaded, shown and not destroyed: on screen.
    bool IsVisible() const;
    bool IsDestroyed() const { return state_ == State::Destroyed; }

private:
    void Step(double now) override;
    AdSize size_;
    AdPosition position_;
    bool shown_ = false;
};

class InterstitialAd final : public Ad {
public:
    explicit InterstitialAd(std::string unitId);
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    /// Loaded and not yet shown.
    bool IsLoaded() const { return state_ == State::Loaded && !showRequested_; }
    /// Shows a loaded ad once (a show of an ad that is not loaded is ignored, as the SDK does).
    void Show();
    void Destroy();
    bool IsShowing() const { return state_ == State::Showing; }
    bool IsDestroyed() const { return state_ == State::Destroyed; }

private:
    void Step(double now) override;
    bool showRequested_ = false;
};

class RewardedAd final : public Ad {
public:
    explicit RewardedAd(std::string unitId);
    std::function<void()> OnAdOpening;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state_ == State::Loaded && !showRequested_; }
    /// Shows the ad; one that is not loaded (or already shown) fails to show on the next frame.
    void Show();
    bool IsShowing() const { return state_ == State::Showing; }

private:
    void Step(double now) override;
    bool showRequested_ = false;
};

}  // namespace engine

#pragma once
// Banner, interstitial and rewarded advertisements for the whole game: a banner in the driving
// and lobby screens, interstitials between levels (every second request) or at once, and rewarded
// ads that pay the caller's action on the main thread once the reward is earned.
// The first instance lives for the whole run; a later copy removes itself.
// Fields set in scenes/ServicesContent.cpp (BuildPersistentServices).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Ads.hpp"
#include "engine/ui/Event.hpp"

class AdsManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(AdsManager)

    inline static engine::Ref<AdsManager> instance;

    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    /// None until the SDK has initialised.
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    engine::Event<> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent, OnAdLeavingApplicationEvent;

    /// Every request asks for non-personalised ads.
    bool adsConsent = false;
    /// The next frame pays the stored reward action.
    bool MustReward = false;
    bool IsInitializated = false;
    bool mustShowAd = false;
    float timeMax = 180.f;
    float timer = 0.f;
    bool isPaused = false;
    /// Paced interstitial requests skipped since the last show.
    int AdCounter = 0;
    int MaxAdCounter = 1;
    std::function<void()> rewardVideoAction;
    std::vector<std::string> deviceIds;
    /// Seconds of game time before a rewarded ad that failed to load is asked for again.
    float rewardedRetryDelay = 10.f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowBannerBottom();
    void ShowBannerTop();
    void HideBanner();
    void DestroyBannerAd();
    /// Shows an interstitial on every second call (MaxAdCounter skipped calls in between).
    void ShowInterstitialAd();
    /// Shows the loaded interstitial now, or one as soon as it has loaded.
    void ShowInterstitialNow();
    /// Shows a rewarded ad; `action` runs on the main thread once the reward is earned (before the
    /// SDK has initialised: an interstitial instead, and the action on the next frame).
    void ShowRewardedAd(std::function<void()> action);
    void DestroyInterstitialAd();
    void CanShowAds();
    void ResetAdsCounters();
    void RequestAndLoadInterstitialAd(bool MustShow);
    void RequestAndLoadRewardedAd();
    /// Records an earned reward; safe from the SDK's thread. The per-frame step pays it.
    void OnUserEarnedReward();

    const engine::MethodTable* GetMethodTable() const override;

private:
    void RequestBannerAd(bool isBottom);
    engine::AdRequest CreateAdRequest() const;
    void ApplyRequestConfiguration() const;
    void ShowInterstitialOrRequest();
    void PayEarnedReward();
    /// After a rewarded ad ended without paying, a new one is needed for the next request.
    void ReplaceUnpaidRewardedAd(const engine::RewardedAd* ad, bool afterFailedLoad);

    bool interstitialShowPending_ = false;  // the current interstitial is loading to be shown
    // Set by the earned-reward hook, which may run on the SDK's thread: shared with the hook so
    // that the hook touches nothing else.
    std::shared_ptr<std::atomic<bool>> rewardEarned_ = std::make_shared<std::atomic<bool>>(false);
};

#include "core/AdsManager.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Time.hpp"

using engine::MobileAds;

void AdsManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    if (instance != this) return;  // a copy on its way out
    if (PrefKeys::consent.Get() == 1) adsConsent = true;
    deviceIds.push_back(MobileAds::Settings().testDeviceId);
    engine::Ref<AdsManager> self = this;
    MobileAds::Initialize([self](const engine::InitializationStatus&) {
        MobileAds::ExecuteInUpdate([self] {
            if (!self) return;
            self->IsInitializated = true;
            self->RequestAndLoadRewardedAd();
            self->RequestAndLoadInterstitialAd(false);
        });
    });
    OnUserEarnedRewardEvent.AddListener([this] { OnUserEarnedReward(); });
    ApplyRequestConfiguration();
}

void AdsManager::ApplyRequestConfiguration() const {
    engine::RequestConfiguration c;
    c.tagForUnderAgeOfConsent = engine::TagForUnderAgeOfConsent::False;
    c.testDeviceIds = deviceIds;
    MobileAds::SetRequestConfiguration(c);
}

engine::AdRequest AdsManager::CreateAdRequest() const {
    ApplyRequestConfiguration();
    engine::AdRequest request;
    if (adsConsent) request.AddExtra("npa", "1");
    return request;
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBannerBottom() { RequestBannerAd(true); }
void AdsManager::ShowBannerTop() { RequestBannerAd(false); }

void AdsManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdsManager::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView = nullptr;
}

void AdsManager::RequestBannerAd(bool isBottom) {
    DestroyBannerAd();
    bannerView = std::make_shared<engine::BannerView>(MobileAds::Settings().BannerUnitId(), engine::AdSize::SmartBanner,
                                                      isBottom ? engine::AdPosition::Bottom : engine::AdPosition::Top);
    engine::Ref<AdsManager> self = this;
    bannerView->OnAdFailedToLoad = [self](const engine::AdError&) {
        if (self) self->OnAdFailedToLoadEvent.Invoke();
    };
    bannerView->OnAdOpening = [self] {
        if (self) self->OnAdOpeningEvent.Invoke();
    };
    bannerView->OnAdClosed = [self] {
        if (self) self->OnAdClosedEvent.Invoke();
    };
    bannerView->LoadAd(CreateAdRequest());
    bannerView->Show();
}

// ---------------------------------------------------------------- interstitial

void AdsManager::RequestAndLoadInterstitialAd(bool MustShow) {
    // A plain reload must not take the place of an ad that is loading to be shown.
    if (!MustShow && interstitialShowPending_ && interstitialAd && !interstitialAd->IsDestroyed()) return;
    if (interstitialAd) interstitialAd->Destroy();
    interstitialShowPending_ = MustShow;
    interstitialAd = std::make_shared<engine::InterstitialAd>(MobileAds::Settings().InterstitialUnitId());
    engine::Ref<AdsManager> self = this;
    const engine::InterstitialAd* ad = interstitialAd.get();
    // A requested show goes ahead once loaded; the request has passed the pacing already.
    interstitialAd->OnAdLoaded = [self, ad, MustShow] {
        if (!MustShow || !self || self->interstitialAd.get() != ad) return;
        self->interstitialShowPending_ = false;
        self->interstitialAd->Show();
    };
    interstitialAd->OnAdFailedToLoad = [self, ad](const engine::AdError&) {
        if (!self) return;
        if (self->interstitialAd.get() == ad) self->interstitialShowPending_ = false;
        self->OnAdFailedToLoadEvent.Invoke();
    };
    interstitialAd->OnAdOpening = [self] {
        if (self) self->OnAdOpeningEvent.Invoke();
    };
    interstitialAd->OnAdClosed = [self] {
        if (self) self->RequestAndLoadInterstitialAd(false);
    };
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowInterstitialOrRequest() {
    // The ad on screen is the one asked for; replacing it would take it away.
    if (interstitialAd && interstitialAd->IsShowing()) return;
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
    } else {
        RequestAndLoadInterstitialAd(true);
    }
}

void AdsManager::ShowInterstitialAd() {
    if (AdCounter < MaxAdCounter) {
        ++AdCounter;
        return;
    }
    ShowInterstitialOrRequest();
    AdCounter = 0;
}

void AdsManager::ShowInterstitialNow() { ShowInterstitialOrRequest(); }

void AdsManager::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void AdsManager::CanShowAds() {
    if (!mustShowAd) return;
    ShowInterstitialAd();
    mustShowAd = false;
    timer = 0.f;
}

void AdsManager::ResetAdsCounters() {
    mustShowAd = false;
    timer = 0.f;
}

// ---------------------------------------------------------------- rewarded

void AdsManager::RequestAndLoadRewardedAd() {
    // MustReward stays: a payout noted before the SDK was ready must not be lost to this request.
    CancelInvoke("RequestAndLoadRewardedAd");
    rewardedAd = std::make_shared<engine::RewardedAd>(MobileAds::Settings().RewardedUnitId());
    engine::Ref<AdsManager> self = this;
    const engine::RewardedAd* ad = rewardedAd.get();
    rewardedAd->OnAdLoaded = [self] {
        if (self) self->OnAdLoadedEvent.Invoke();
    };
    rewardedAd->OnAdOpening = [self] {
        if (self) self->OnAdOpeningEvent.Invoke();
    };
    rewardedAd->OnUserEarnedReward = [earned = rewardEarned_](const engine::Reward&) { earned->store(true); };
    rewardedAd->OnAdFailedToLoad = [self, ad](const engine::AdError&) {
        if (self) self->ReplaceUnpaidRewardedAd(ad, true);
    };
    rewardedAd->OnAdFailedToShow = [self, ad](const engine::AdError&) {
        if (self) self->ReplaceUnpaidRewardedAd(ad, false);
    };
    rewardedAd->OnAdClosed = [self, ad] {
        if (self) self->ReplaceUnpaidRewardedAd(ad, false);
    };
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdsManager::ReplaceUnpaidRewardedAd(const engine::RewardedAd* ad, bool afterFailedLoad) {
    if (rewardedAd.get() != ad) return;  // already replaced
    if (rewardEarned_->load()) return;   // the payout requests the next one
    if (afterFailedLoad) {
        // Without fill, asking again at once would only fail again.
        if (!IsInvoking("RequestAndLoadRewardedAd")) Invoke("RequestAndLoadRewardedAd", rewardedRetryDelay);
    } else {
        RequestAndLoadRewardedAd();
    }
}

void AdsManager::ShowRewardedAd(std::function<void()> action) {
    if (rewardedAd) {
        // A payout noted for the next frame belongs to the ad already paid: this one pays when watched.
        MustReward = false;
        rewardedAd->Show();
    } else {
        ShowInterstitialNow();
        MustReward = true;
    }
    rewardVideoAction = std::move(action);
}

void AdsManager::OnUserEarnedReward() { rewardEarned_->store(true); }

void AdsManager::PayEarnedReward() {
    if (!rewardEarned_->exchange(false)) return;
    if (rewardVideoAction) {
        engine::Debug::Log("GIVE REWARD ONUSEREARNED");
        auto action = std::move(rewardVideoAction);
        rewardVideoAction = nullptr;
        action();
    }
    RequestAndLoadRewardedAd();
    MustReward = true;
}

void AdsManager::Update() {
    if (!mustShowAd && !isPaused) {
        timer += engine::Time::deltaTime;
        if (timer > timeMax) mustShowAd = true;
    }
    if (MustReward) {
        engine::Debug::Log("GIVE REWARD FROM UPDATE");
        // What is paid here is cleared, so that nothing can pay it again.
        auto action = std::move(rewardVideoAction);
        rewardVideoAction = nullptr;
        MustReward = false;
        if (action) action();
    }
    PayEarnedReward();
}

const engine::MethodTable* AdsManager::GetMethodTable() const {
    static const engine::MethodTable table =
        engine::MakeMethodTable<AdsManager>({{"RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd}});
    return &table;
}

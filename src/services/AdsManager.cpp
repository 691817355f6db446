#include "services/AdsManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

AdsManager* AdsManager::instance = nullptr;

void AdsManager::Awake() {
    if (instance && instance != this) {
        spdlog::warn("GT >> a second AdsManager removes itself");
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    noAds = keys::NoAds.Get();
}

void AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardedAd(RewardsType reward, const std::string& placement) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (isShowingRewarded) {
        spdlog::info("GT >> rewarded advert already playing; {} ignored", placement);
        return;
    }
    // A held ticket pays instead of an advert.
    if (gm && gm->HaveTickets()) {
        gm->CheckTickets(-1, placement);
        gm->GiveReward(reward);
        return;
    }
    if (!IsrAdReady()) {
        spdlog::info("GT >> no rewarded advert ready for {}", placement);
        return;
    }
    requestedReward = reward;
    StartCoroutine(PlayRewarded(reward, placement));
}

engine::Coroutine AdsManager::PlayRewarded(RewardsType reward, std::string placement) {
    isShowingRewarded = true;
    AnalyticsAdsManager::Send("Mediation:rAd:" + placement + ":Show");
    // The advert covers the game: it runs on real time, as the game clock may be paused.
    co_await engine::WaitForSecondsRealtime{simulatedAdSeconds};
    isShowingRewarded = false;
    ++rewardedShown;
    earnedReward = true;
    nextAd = engine::Time::time() + adDelay;
    if (GameManagerFixed::instance) GameManagerFixed::instance->GiveReward(reward);
    earnedReward = false;
    requestedReward = RewardsType::None;
}

void AdsManager::ShowInterstitial() {
    if (CheckNoAds() || isShowingiAd) return;
    if (!IsiAdReady()) {
        spdlog::info("GT >> no interstitial ready");
        return;
    }
    StartCoroutine(PlayInterstitial());
}

engine::Coroutine AdsManager::PlayInterstitial() {
    isShowingiAd = true;
    AnalyticsAdsManager::Send("Mediation:iAd:" + InterstitialPlacement + ":Show");
    co_await engine::WaitForSecondsRealtime{simulatedAdSeconds};
    isShowingiAd = false;
    ++interstitialsShown;
    UpdateNextIAdTime();
}

void AdsManager::ShowBannerAd() {
    if (CheckNoAds()) return;
    bannerRequested = true;
    bannerLoaded = true;
    bannerDisplayed = true;
}

void AdsManager::HideBannerAd() { bannerDisplayed = false; }

void AdsManager::DestroyBannerAd() {
    bannerDisplayed = false;
    bannerLoaded = false;
    bannerRequested = false;
}

bool AdsManager::IsiAdReady() const { return simulatedInterstitialReady; }
bool AdsManager::CheckiAdAvailability() const { return IsiAdReady(); }
bool AdsManager::IsrAdReady() const { return simulatedRewardedReady || simulatedInterstitialReady; }
bool AdsManager::IsRewardedAdAvailable() const { return simulatedRewardedReady; }
bool AdsManager::CheckNoAds() const { return noAds == 1; }
bool AdsManager::IsIAdTimerComplete() const { return engine::Time::time() > nextIAdDelay; }
bool AdsManager::CanShowInterstitialAfterDelay() const { return engine::Time::time() > nextAd; }
bool AdsManager::CanShowAutoAd() const { return canShowAutoIAds && IsIAdTimerComplete(); }
void AdsManager::UpdateNextIAdTime() { nextIAdDelay = engine::Time::time() + nextIAdShowInterval; }

}  // namespace hideseek

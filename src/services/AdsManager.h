#pragma once
// Advertising. No advertising network is linked in this build: a simulated service answers every
// request. A rewarded request is paid with a ticket when the player holds one, otherwise the
// simulated advert plays for `simulatedAdSeconds` of game time and pays through
// GameManagerFixed::GiveReward. Interstitials play in the same simulated way.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "shared/Enums.h"

namespace hideseek {

class AdsManager : public engine::Component {
public:
    static AdsManager* instance;

    int noAds = 0;  // 1 once adverts are removed ("NoAds")
    float adDelay = 30.0f;  // seconds of quiet for interstitials after a rewarded reward
    float nextAd = 0.0f;    // game time before which no interstitial shows
    bool canShowAutoIAds = false;
    float nextIAdShowInterval = 40.0f;
    float nextIAdDelay = 50.0f;
    bool isShowingiAd = false;
    bool isShowingRewarded = false;
    RewardsType requestedReward = RewardsType::None;
    bool earnedReward = false;
    bool bannerRequested = false;
    bool bannerDisplayed = false;
    bool bannerLoaded = false;
    std::string InterstitialPlacement = "LevelOver";
    std::string RewardedPlacement = "Reward";

    // The simulated service: whether each format has an advert ready, and how long one plays.
    bool simulatedInterstitialReady = true;
    bool simulatedRewardedReady = true;
    float simulatedAdSeconds = 0.5f;
    int interstitialsShown = 0;
    int rewardedShown = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowRewardedAd(RewardsType reward, const std::string& placement);
    void ShowInterstitial();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    bool IsiAdReady() const;
    bool CheckiAdAvailability() const;
    bool IsrAdReady() const;
    bool IsRewardedAdAvailable() const;
    bool CheckNoAds() const;
    bool IsIAdTimerComplete() const;
    bool CanShowInterstitialAfterDelay() const;
    bool CanShowAutoAd() const;
    void UpdateNextIAdTime();

private:
    engine::Coroutine PlayRewarded(RewardsType reward, std::string placement);
    engine::Coroutine PlayInterstitial();
};

}  // namespace hideseek

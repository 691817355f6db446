#pragma once
// Advertising for the whole run of the program: loads and shows interstitials (with a fallback
// unit), rewarded adverts, the banner and app-open adverts through the AdNetwork, picks units by
// the saved level, retries failed loads with back-off, paces interstitials, stands an interstitial
// in for a missing rewarded advert, hands earned rewards to the match driver and reports every step
// to analytics. Created once by Services and kept across scene rebuilds; its callbacks and its
// per-frame step run at the start of a frame on the main thread. Every pacing time (`nextAd`,
// `nextIAdDelay`) is on the game clock; delays between loads are on the unscaled clock.
#include <string>
#include <vector>

#include "content/AdsData.h"
#include "services/AdNetwork.h"
#include "services/ServiceTimers.h"
#include "shared/Enums.h"

namespace hideseek {

class AdsManager {
public:
    static AdsManager* instance;

    // How long a loaded app-open advert stays showable, and the quiet time after one returns.
    static constexpr double kAppOpenExpirySeconds = 4.0 * 3600.0;
    static constexpr double kAppOpenCooldownSeconds = 5.0;
    // Back-off of failed interstitial and rewarded loads: 2^min(kMaxBackoffExponent, failures) s.
    static constexpr int kMaxBackoffExponent = 6;
    // The loading-advert panel stands this long before a timed interstitial.
    static constexpr double kAdPanelSeconds = 1.0;
    static double BackoffSeconds(int failures);

    AdsManager(const content::AdsData& config, AdNetwork& network, ServiceTimers& timers);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    std::string InterstitialId, RewardedId, AppOpenId, FallbackId, BannerId;
    std::string NewInterstitialId, NewRewardedId;
    bool getTestIds = false;
    std::string InterstitialTestId, RewardedTestId, AppOpenTestId, FallbackTestId, BannerTestId;
    std::string InterstitialAdUnitId, InterstitialFallbackAdUnitId, RewardedAdUnitId, BannerAdUnitId, AppOpenAdUnitId;
    std::vector<std::string> testDevices;
    bool requestingInterstitial = false, requestingFallback = false, requestingRewarded = false;
    std::string InterstitialPlacement, RewardedPlacement, AppOpenPlacement;
    float adDelay = 0.0f;
    int noAds = 0;
    float nextAd = 0.0f;
    bool firstOAAdShown = false;
    bool canShowAutoIAds = false;
    float nextIAdShowInterval = 40.0f;
    float nextIAdDelay = 50.0f;
    bool isShowingiAd = false;
    int currentLevel = 0;
    std::string cpLink;
    AdId interstitialAd = 0, fallbackInterstitialAd = 0, rewardedAd = 0, appOpenAd = 0, bannerView = 0;
    int retryAttempt = 0, retryAttemptRewarded = 0;
    bool rewardedInterstitial = false;
    RewardsType requestedReward = RewardsType::None;
    bool earnedReward = false;
    bool bannerRequested = false, bannerDisplayed = false, bannerLoaded = false;
    bool canShowAppOpenAd = true;
    bool shownAppOpenAd = false;
    double _expireTime = 0.0;  // unscaled seconds
    // Adverts that went on screen in this run, for reports and tests.
    int rewardedShown = 0, interstitialsShown = 0, appOpenShown = 0;

    // ---- called by the game
    void ShowRewardedAd(RewardsType reward, const std::string& placement);
    void ShowInterstitial();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    bool IsiAdReady() const;
    bool CheckiAdAvailability() const { return IsiAdReady(); }
    bool IsrAdReady() const;
    bool IsRewardedAdAvailable() const;
    bool CheckNoAds() const { return noAds == 1; }
    bool IsIAdTimerComplete() const;
    bool CanShowInterstitialAfterDelay() const;
    bool CanShowAutoAd() const;
    void UpdateNextIAdTime();
    // A full-screen advert covers the game.
    bool IsShowingFullScreen() const { return fullScreen_ != 0; }

    // ---- start-up
    void InitializeMediation();
    void InitializeOtherAdFormats();
    void InitializeAppOpenAd();
    void ShowAdIfReady();
    // The app went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    // ---- store grants
    void CheckPurchaseItem(const std::string& productId, bool restore);
    void NoAds();

    // ---- loads
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    void LoadCustomBanner(const std::string& unit);
    void ChooseUnits();

    // Once per frame at its start: gives an earned reward and runs the timed interstitials.
    void Update();

    AdNetwork& network() { return network_; }

private:
    enum class Slot { Primary, Fallback };
    void LoadInterstitialUnit(Slot slot);
    void DelayedInterstitialLoad(double seconds);
    void OnInterstitialEvent(Slot slot, AdId id, const AdEvent& e);
    void OnRewardedEvent(AdId id, const AdEvent& e);
    void OnBannerEvent(AdId id, const AdEvent& e);
    void OnAppOpenEvent(AdId id, const AdEvent& e);
    void Later(double seconds, std::function<void()> fn);
    void PauseForAdvert(AdId id);
    void ResumeAfterAdvert(AdId id);
    void ShowAdNotLoaded();
    void ShowCrossPromotion();
    void SetBannerStrip(bool visible);
    bool AppOpenShowable() const;

    AdNetwork& network_;
    ServiceTimers& timers_;
    AdId fullScreen_ = 0;          // the full-screen advert that paused the game
    float timeScaleBefore_ = 1.0f;  // restored when it closes
};

}  // namespace hideseek

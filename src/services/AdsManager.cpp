/*
 * Loads, shows and replaces the game's interstitial, rewarded, banner and app-open adverts, and
 * applies store purchases. Each format keeps the id of its current ad, interstitials one for a
 * primary and one for a fallback slot. The network's answers reach that format's event method,
 * which updates the flags and schedules the next load on the service timers. Full-screen adverts
 * share fullScreen_, which ties the stopped game time to the advert that stopped it. Rewards are
 * not granted in a callback: earnedReward is set, and the next Update hands requestedReward to the
 * game.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "frontend/SFXController.h"
#include "frontend/SplashScreen.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "progression/InventoryManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/CrossPromotions.h"
#include "services/LowMemoryHandler.h"
#include "services/SolarSDKInit.h"
#include "services/StoreProducts.h"
#include "shared/PrefKeys.h"

namespace hideseek {

AdsManager* AdsManager::instance = nullptr;

namespace {

double Real() { return engine::Time::realtimeAsDouble(); }
float GameNow() { return engine::Time::time(); }

void Design(const std::string& name) { AnalyticsAdsManager::Send(name); }

void AdEventOut(const std::string& action, const std::string& adType, const std::string& placement) {
    if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->SendAdEvent(action, adType, placement);
}

bool HideBannerSetting() { return AnalyticsAdsManager::instance && AnalyticsAdsManager::instance->hideBannerCheck; }

}  // namespace

// Doubles with each failure in a row: below the cap, 1 failure gives 2 s and 3 give 8 s. A
// negative count is treated as 0, which gives 1 s.
double AdsManager::BackoffSeconds(int failures) {
    return std::pow(2.0, std::min(kMaxBackoffExponent, std::max(0, failures)));
}

AdsManager::AdsManager(const content::AdsData& config, AdNetwork& network, ServiceTimers& timers)
    : network_(network), timers_(timers) {
    // The first manager keeps the global pointer. A later one is still filled in, but code that
    // goes through instance does not reach it.
    if (instance) spdlog::warn("GT >> a second AdsManager stays unused");
    else instance = this;
    InterstitialId = config.InterstitialId;
    RewardedId = config.RewardedId;
    AppOpenId = config.AppOpenId;
    FallbackId = config.FallbackId;
    BannerId = config.BannerId;
    NewInterstitialId = config.NewInterstitialId;
    NewRewardedId = config.NewRewardedId;
    getTestIds = config.getTestIds;
    InterstitialTestId = config.InterstitialTestId;
    RewardedTestId = config.RewardedTestId;
    AppOpenTestId = config.AppOpenTestId;
    FallbackTestId = config.FallbackTestId;
    BannerTestId = config.BannerTestId;
    InterstitialPlacement = config.InterstitialPlacement;
    RewardedPlacement = config.RewardedPlacement;
    AppOpenPlacement = config.AppOpenPlacement;
    adDelay = config.adDelay;
    testDevices = config.testDevices;
    cpLink = config.cpLink;

    currentLevel = keys::CurrentLevel.Get();
    // Must follow the copies above: it picks the unit ids that the load calls use from the
    // configured ids and the test setting.
    ChooseUnits();
    if (InterstitialPlacement.empty()) InterstitialPlacement = "LevelOver";
    if (RewardedPlacement.empty()) RewardedPlacement = "Reward";
    if (AppOpenPlacement.empty()) AppOpenPlacement = "OnGameLaunch";
    noAds = keys::NoAds.Get();
    // Automatic interstitials compare this with game time, so the first one is held back until 50
    // s unless something moves the mark sooner.
    nextIAdDelay = 50.0f;
}

AdsManager::~AdsManager() {
    // The listeners capture this, and destroying an ad guarantees its listener is not called
    // again. An advert still on screen can then no longer report its close, so the time scale is
    // put back by hand below.
    for (AdId id : {interstitialAd, fallbackInterstitialAd, rewardedAd, appOpenAd, bannerView})
        if (id) network_.Destroy(id);
    if (fullScreen_) engine::Time::SetTimeScale(timeScaleBefore_);
    if (instance == this) instance = nullptr;
}

// Delays are measured in real time, so they keep running while an advert holds the time scale at
// 0.
void AdsManager::Later(double seconds, std::function<void()> fn) { timers_.After(Real(), seconds, std::move(fn)); }

// ---- unit choice

void AdsManager::ChooseUnits() {
    // Read again on each call, because the level decides which units are used and may have risen
    // since the last load.
    currentLevel = keys::CurrentLevel.Get();
    if (getTestIds) {
        auto use = [](std::string& unit, const std::string& test) {
            // An empty test id leaves the unit as it was. The return below keeps the live ids from
            // being assigned while test ids are on.
            if (!test.empty()) unit = test;
        };
        use(InterstitialAdUnitId, InterstitialTestId);
        use(RewardedAdUnitId, RewardedTestId);
        use(AppOpenAdUnitId, AppOpenTestId);
        use(InterstitialFallbackAdUnitId, FallbackTestId);
        use(BannerAdUnitId, BannerTestId);
        return;
    }
    // Level 4 takes NewInterstitialId and level 5 takes InterstitialId. The check for an empty
    // string is made on the regular id, for new players too.
    const bool newPlayer = currentLevel < 5;
    if (!InterstitialId.empty()) InterstitialAdUnitId = newPlayer ? NewInterstitialId : InterstitialId;
    if (!RewardedId.empty()) RewardedAdUnitId = newPlayer ? NewRewardedId : RewardedId;
    if (!AppOpenId.empty()) AppOpenAdUnitId = AppOpenId;
    if (!FallbackId.empty()) InterstitialFallbackAdUnitId = FallbackId;
    if (!BannerId.empty()) BannerAdUnitId = BannerId;
}

// ---- start-up

void AdsManager::InitializeMediation() {
    network_.Initialize(testDevices, [this](const std::vector<AdapterStatus>& adapters) {
        Design("Mediation:Initialized");
        for (const AdapterStatus& a : adapters) {
            if (!a.ready) {
                spdlog::info("Adapter: {} not ready.", a.name);
            } else {
                spdlog::info("Adapter: {} is initialized.", a.name);
                spdlog::info("GT >> consent passed to mediation adapter {}", a.name);
            }
        }
        // Called once the adapters have answered, whether or not they are ready; the load itself
        // follows 0.5 s later.
        InitializeAppOpenAd();
    });
}

void AdsManager::InitializeOtherAdFormats() {
    // The requests are staggered: rewarded at 2 s, banner at 4 s, primary interstitial at 6 s, and
    // the fallback at 9 s through the 3 s delay inside LoadInterstitial.
    Later(2.0, [this] { LoadRewardedAd(); });
    Later(4.0, [this] {
        // Read when the timer fires, so a setting that changes during the 4 s still counts.
        if (HideBannerSetting()) return;
        bannerRequested = true;
        LoadCustomBanner(BannerAdUnitId);
    });
    Later(6.0, [this] { LoadInterstitial(); });
}

void AdsManager::InitializeAppOpenAd() {
    Later(0.5, [this] { LoadAppOpenAd(); });
}

// ---- readiness and pacing

bool AdsManager::IsiAdReady() const {
    return network_.CanShow(interstitialAd) || network_.CanShow(fallbackInterstitialAd);
}
bool AdsManager::IsRewardedAdAvailable() const { return network_.CanShow(rewardedAd); }
bool AdsManager::IsrAdReady() const { return IsRewardedAdAvailable() || IsiAdReady(); }
// Two separate marks pace the adverts: nextIAdDelay spaces the interstitials, while nextAd holds
// them back after a reward. Update wants both to have passed.
bool AdsManager::IsIAdTimerComplete() const { return GameNow() > nextIAdDelay; }
bool AdsManager::CanShowInterstitialAfterDelay() const { return GameNow() > nextAd; }
bool AdsManager::CanShowAutoAd() const { return canShowAutoIAds && IsIAdTimerComplete(); }
void AdsManager::UpdateNextIAdTime() { nextIAdDelay = GameNow() + nextIAdShowInterval; }

// The time scale is remembered only when no other advert covers the game; otherwise the 0 set for
// the first advert would be saved as the value to return to.
void AdsManager::PauseForAdvert(AdId id) {
    // A full-screen advert covers the game: it must not go on underneath.
    if (fullScreen_ == 0) timeScaleBefore_ = engine::Time::timeScale();
    fullScreen_ = id;
    engine::Time::SetTimeScale(0.0f);
}

void AdsManager::ResumeAfterAdvert(AdId id) {
    // Only the advert that holds the pause may end it. An id of 0 is refused separately, since it
    // would equal fullScreen_ when nothing is on screen.
    if (fullScreen_ != id || id == 0) return;
    fullScreen_ = 0;
    // A remembered scale of 0 becomes 1, so the game runs after an advert that opened over stopped
    // time.
    engine::Time::SetTimeScale(timeScaleBefore_ > 0.0f ? timeScaleBefore_ : 1.0f);
}

// ---- interstitials

void AdsManager::LoadInterstitial() {
    // A requesting flag stays set after a successful load, until a failure, a close or a fruitless
    // ShowInterstitial clears it. That keeps repeated calls from asking for the same slot twice.
    if (!requestingInterstitial) {
        requestingInterstitial = true;
        LoadInterstitialUnit(Slot::Primary);
    }
    Later(3.0, [this] {
        if (!requestingFallback) {
            requestingFallback = true;
            LoadInterstitialUnit(Slot::Fallback);
        }
    });
}

// Fills at most one slot per call, the primary first; the fallback gets its turn only when the
// primary's flag is already set. The flags are read when the timer fires, not when the call is
// made.
void AdsManager::DelayedInterstitialLoad(double seconds) {
    Later(seconds, [this] {
        if (!requestingInterstitial) {
            requestingInterstitial = true;
            LoadInterstitialUnit(Slot::Primary);
        } else if (!requestingFallback) {
            requestingFallback = true;
            LoadInterstitialUnit(Slot::Fallback);
        }
    });
}

void AdsManager::LoadInterstitialUnit(Slot slot) {
    const bool primary = slot == Slot::Primary;
    AdId& held = primary ? interstitialAd : fallbackInterstitialAd;
    // An ad that is still loading does not pass this test and would be destroyed and requested
    // again below. LoadInterstitial and DelayedInterstitialLoad use the requesting flags to avoid
    // that.
    if (network_.CanShow(held)) return;
    if (held && held == fullScreen_) return;  // the advert on screen loads its successor when it closes
    if (held) network_.Destroy(held);
    // Cleared before the memory check, so a slot that is not refilled holds 0 and not the id of a
    // destroyed ad.
    held = 0;
    if (!LowMemoryHandler::CanShowThisAd(primary ? AllowedAds::Interstitials : AllowedAds::FallbackiAd)) return;
    // Only the primary has separate units by level, so only it needs the choice refreshed before
    // loading.
    if (primary) ChooseUnits();
    const std::string& unit = primary ? InterstitialAdUnitId : InterstitialFallbackAdUnitId;
    AdEventOut("Request", "Interstitial", InterstitialPlacement);
    Design(std::string(primary ? "Mediation:iAd:" : "Mediation:iAdFallback:") + "Requested");
    // Old ads of the slot are destroyed above, so an answer always concerns the slot's current ad.
    held = network_.Load(AdFormat::Interstitial, unit, [this, slot](const AdEvent& e) {
        // The id is read from the member when the answer arrives, because Load has not yet
        // returned it when this listener is created.
        OnInterstitialEvent(slot, slot == Slot::Primary ? interstitialAd : fallbackInterstitialAd, e);
    });
}

void AdsManager::OnInterstitialEvent(Slot slot, AdId id, const AdEvent& e) {
    const bool primary = slot == Slot::Primary;
    const std::string prefix = primary ? "Mediation:iAd:" : "Mediation:iAdFallback:";
    using K = AdEvent::Kind;
    switch (e.kind) {
    case K::Loaded:
        AdEventOut("Loaded", "Interstitial", InterstitialPlacement);
        Design(prefix + "Loaded");
        // One failure count serves both slots, so a load in either one resets the waiting time for
        // both.
        retryAttempt = 0;
        break;
    case K::LoadFailed:
        AdEventOut("FailedShow", "Interstitial", InterstitialPlacement);
        Design(prefix + "NoInventory");
        ++retryAttempt;
        // The unit that failed is free to be asked again; the other keeps its state.
        (primary ? requestingInterstitial : requestingFallback) = false;
        // Below the cap, the first failure waits 2 s and a second in a row 4 s. When the primary
        // failed, its cleared flag puts it first in line for the retry.
        DelayedInterstitialLoad(BackoffSeconds(retryAttempt));
        break;
    case K::Paid:
        SolarSDKInit::TrackSolarEngineAdImpression(network_.AdapterClassName(interstitialAd ? interstitialAd : id),
                                                   e.value, primary ? InterstitialAdUnitId : InterstitialFallbackAdUnitId, 3);
        break;
    case K::Displayed:
        isShowingiAd = true;
        ++interstitialsShown;
        PauseForAdvert(id);
        AdEventOut("Show", "Interstitial", InterstitialPlacement);
        Design(prefix + "Displayed");
        break;
    case K::Clicked:
        AdEventOut("Clicked", "Interstitial", InterstitialPlacement);
        Design(prefix + "Clicked");
        break;
    case K::FailedShow:
        isShowingiAd = false;
        UpdateNextIAdTime();
        AdEventOut("FailedShow", "Interstitial", InterstitialPlacement);
        Design(prefix + "FailedShow");
        if (primary) {
            // A primary that cannot show hands over to a ready fallback. Leaving here skips the
            // rewardedInterstitial block below, so the fallback can still earn the reward, and its
            // close clears both requesting flags.
            if (network_.CanShow(fallbackInterstitialAd)) {
                Design("Mediation:iAd:FallbackShowCall");
                network_.Show(fallbackInterstitialAd);
                canShowAppOpenAd = false;
                break;
            }
            requestingInterstitial = false;
            DelayedInterstitialLoad(2.0);
        } else {
            // With both slots free, the usual order is reversed: the fallback is requested after 2
            // s and the primary after 4 s. The timers set the flags themselves, so that other load
            // calls do not ask again.
            requestingInterstitial = requestingFallback = false;
            Later(2.0, [this] {
                requestingFallback = true;
                LoadInterstitialUnit(Slot::Fallback);
            });
            Later(4.0, [this] {
                requestingInterstitial = true;
                LoadInterstitialUnit(Slot::Primary);
            });
        }
        // Nothing else shows: a stand-in for a rewarded advert ends without a reward.
        if (rewardedInterstitial) {
            rewardedInterstitial = false;
            requestingRewarded = false;
            Later(2.0, [this] { LoadRewardedAd(); });
        }
        break;
    case K::Closed:
        isShowingiAd = false;
        ResumeAfterAdvert(id);
        UpdateNextIAdTime();
        Design(prefix + "Closed");
        if (rewardedInterstitial) {
            rewardedInterstitial = false;
            earnedReward = true;
            requestingRewarded = false;
            Later(2.0, [this] { LoadRewardedAd(); });
        }
        requestingInterstitial = false;
        // The primary is requested after 2 s. When a fallback closed, the second call at 4 s
        // normally finds the primary's flag set again and so loads the fallback.
        DelayedInterstitialLoad(2.0);
        if (!primary) {
            requestingFallback = false;
            DelayedInterstitialLoad(4.0);
        }
        break;
    case K::Rewarded:
        break;
    }
}

void AdsManager::ShowInterstitial() {
    // Having no adverts stops the ordinary interstitials, but not one standing in for a rewarded
    // advert the player asked for.
    if (CheckNoAds() && !rewardedInterstitial) return;
    if (IsShowingFullScreen()) {
        spdlog::info("GT >> an advert is already on screen; interstitial skipped");
        return;
    }
    Design("Mediation:iAd:ShowCall");
    if (network_.CanShow(interstitialAd)) {
        Design("Mediation:iAd:WillDisplay");
        network_.Show(interstitialAd);
        // Coming back to the game after this advert must not bring up an app-open advert as well;
        // OnApplicationPause allows them again 1 s after the return.
        canShowAppOpenAd = false;
        return;
    }
    if (network_.CanShow(fallbackInterstitialAd)) {
        Design("Mediation:iAdFallback:WillDisplay");
        network_.Show(fallbackInterstitialAd);
        canShowAppOpenAd = false;
        return;
    }
    // Nothing is ready. Clearing the first flag lets LoadInterstitial ask for the primary again at
    // once, and clearing isShowingiAd lets Update try again after the interval.
    requestingInterstitial = false;
    isShowingiAd = false;
    nextIAdDelay = GameNow() + nextIAdShowInterval;
    LoadInterstitial();
    if (rewardedInterstitial) {
        ShowAdNotLoaded();
        requestingRewarded = false;
        Later(2.0, [this] { LoadRewardedAd(); });
        rewardedInterstitial = false;
        return;
    }
    if (AnalyticsAdsManager::instance && AnalyticsAdsManager::instance->crossPromotionCheck) ShowCrossPromotion();
}

void AdsManager::ShowAdNotLoaded() {
    if (UIController* ui = UIController::instance) ui->ShowAdNotLoadedOverlay();
}

void AdsManager::ShowCrossPromotion() {
    CrossPromotions* cp = CrossPromotions::instance;
    // Leaves before the banner or the time scale is touched, as game time would otherwise stop
    // with no panel open.
    if (!cp) return;
    HideBannerAd();
    engine::Time::SetTimeScale(0.0f);
    cp->Open();
}

// ---- rewarded

void AdsManager::LoadRewardedAd() {
    ChooseUnits();
    if (network_.CanShow(rewardedAd)) return;
    if (!LowMemoryHandler::CanShowThisAd(AllowedAds::RewardedAds) || requestingRewarded) return;
    // Destroying the advert on screen would lose its close, and the game would stay paused under it;
    // it loads its successor when it closes.
    if (rewardedAd && rewardedAd == fullScreen_) return;
    if (rewardedAd) network_.Destroy(rewardedAd);
    requestingRewarded = true;
    AdEventOut("Request", "RewardedVideo", RewardedPlacement);
    Design("Mediation:rAd:Requested");
    rewardedAd = network_.Load(AdFormat::Rewarded, RewardedAdUnitId,
                               [this](const AdEvent& e) { OnRewardedEvent(rewardedAd, e); });
}

void AdsManager::OnRewardedEvent(AdId id, const AdEvent& e) {
    using K = AdEvent::Kind;
    switch (e.kind) {
    case K::Loaded:
        AdEventOut("Loaded", "RewardedVideo", RewardedPlacement);
        Design("Mediation:rAd:Loaded");
        retryAttemptRewarded = 0;
        break;
    case K::LoadFailed:
        Design("Mediation:rAd:NoInventory");
        ++retryAttemptRewarded;
        requestingRewarded = false;
        Later(BackoffSeconds(retryAttemptRewarded), [this] { LoadRewardedAd(); });
        break;
    case K::Displayed:
        AdEventOut("Show", "RewardedVideo", RewardedPlacement);
        ++rewardedShown;
        PauseForAdvert(id);
        Design("Mediation:rAd:Displayed");
        break;
    case K::FailedShow:
        AdEventOut("FailedShow", "RewardedVideo", RewardedPlacement);
        Design("Mediation:rAd:FailedShow");
        // Takes effect only if this advert had paused the game; when Displayed never came,
        // fullScreen_ holds another value and nothing changes.
        ResumeAfterAdvert(id);
        requestingRewarded = false;
        Later(1.0, [this] { LoadRewardedAd(); });
        break;
    case K::Clicked:
        AdEventOut("Clicked", "RewardedVideo", RewardedPlacement);
        Design("Mediation:rAd:Clicked");
        break;
    case K::Closed:
        Design("Mediation:rAd:Closed");
        ResumeAfterAdvert(id);
        requestingRewarded = false;
        Later(1.0, [this] { LoadRewardedAd(); });
        break;
    case K::Rewarded:
        AdEventOut("RewardReceived", "RewardedVideo", RewardedPlacement);
        Design("Mediation:rAd:EarnedReward");
        // Only a flag is set; the next Update grants requestedReward, outside the network's
        // callback.
        earnedReward = true;
        break;
    case K::Paid:
        SolarSDKInit::TrackSolarEngineAdImpression(network_.AdapterClassName(id), e.value, RewardedAdUnitId, 1);
        break;
    }
}

void AdsManager::ShowRewardedAd(RewardsType reward, const std::string& placement) {
    // This check must come before requestedReward is stored, or the advert on screen would pay out
    // the newer request instead of its own.
    if (IsShowingFullScreen()) {
        spdlog::info("GT >> an advert is already on screen; {} ignored", placement);
        return;
    }
    requestedReward = reward;
    RewardedPlacement = placement;
    GameManagerFixed* gm = GameManagerFixed::instance;
    // A ticket pays in place of an advert and earns the reward at once; SkipDailyMission cannot be
    // paid for with one.
    if (gm && gm->HaveTickets() && reward != RewardsType::SkipDailyMission) {
        gm->CheckTickets(-1, "RewardedAd");
        earnedReward = true;
        return;
    }
    Design("Mediation:rAd:ShowCall");
    if (network_.CanShow(rewardedAd)) {
        Design("Mediation:rAd:WillDisplay");
        spdlog::info("GT >> Show Rewarded ID is {}", RewardedAdUnitId);
        network_.Show(rewardedAd);
        canShowAppOpenAd = false;
        return;
    }
    // Must be set before the call: ShowInterstitial reads it to get past the no-adverts check and
    // to tell the player when nothing could be shown.
    rewardedInterstitial = true;
    ShowInterstitial();
}

// ---- every frame

void AdsManager::Update() {
    if (earnedReward) {
        // Holds automatic interstitials back for adDelay seconds, so that one does not follow
        // straight after a reward.
        nextAd = GameNow() + adDelay;
        // Copied and cleared before GiveReward runs, so a new request made from inside it would
        // not be wiped out afterwards.
        const RewardsType reward = requestedReward;
        earnedReward = false;
        requestedReward = RewardsType::None;
        if (GameManagerFixed::instance) GameManagerFixed::instance->GiveReward(reward);
    }
    // From here on only automatic interstitials are concerned; rewards are granted above even when
    // adverts have been removed.
    if (noAds == 1 || GameManagerFixed::isFreeAdRemovePurchased || !canShowAutoIAds) return;
    if (GameNow() > nextIAdDelay && !isShowingiAd) {
        if (GameNow() > nextAd) {
            // Set before the panel's delay, so the frames in between do not schedule a second
            // interstitial. A close, a failed show or a ShowInterstitial with nothing ready clears
            // it again.
            isShowingiAd = true;
            // The loading panel is the scene's and goes with a rebuild; the interstitial after it is
            // the program's, so a rebuild in between cannot leave isShowingiAd set for good.
            if (UIController* ui = UIController::instance) ui->StartCoroutine(ui->ShowAdPanelWait({}));
            Later(kAdPanelSeconds, [this] { ShowInterstitial(); });
        } else {
            // A reward was given recently, so a whole new interval is waited instead of showing as
            // soon as nextAd passes: with an interval of 30 s and nextAd 10 s away, the next try
            // comes after 30 s.
            nextIAdDelay = GameNow() + nextIAdShowInterval;
        }
    }
}

// ---- banner

void AdsManager::SetBannerStrip(bool visible) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (gm && gm->bannerImage) gm->bannerImage->SetActive(visible);
}

void AdsManager::LoadCustomBanner(const std::string& unit) {
    // A banner is replaced rather than reused. Its flags are cleared with it, since a
    // bannerDisplayed left set would make ShowBannerAd ignore the new one.
    if (bannerView) {
        spdlog::info("Destroying banner ad.");
        network_.Destroy(bannerView);
        bannerView = 0;
        bannerDisplayed = bannerLoaded = false;
    }
    if (!LowMemoryHandler::CanShowThisAd(AllowedAds::Banner)) return;
    AdEventOut("Request", "Banner", "BottomCenter");
    Design("Mediation:bAd:Requested");
    bannerView = network_.Load(AdFormat::Banner, unit, [this](const AdEvent& e) { OnBannerEvent(bannerView, e); });
}

void AdsManager::OnBannerEvent(AdId id, const AdEvent& e) {
    using K = AdEvent::Kind;
    switch (e.kind) {
    case K::Loaded:
        bannerLoaded = true;
        AdEventOut("Loaded", "Banner", "BottomCenter");
        Design("Mediation:bAd:Loaded");
        // Completes a ShowBannerAd call that found no view or one still loading: the banner goes
        // on screen now, unless adverts are off.
        if (!CheckNoAds()) {
            SetBannerStrip(true);
            ShowBannerAd();
        }
        break;
    case K::LoadFailed:
        AdEventOut("FailedShow", "Banner", "BottomCenter");
        Design("Mediation:bAd:NoInventory");
        // The wait is a fixed 1.5 s with no backoff, and the hide setting is read again when the
        // timer fires.
        Later(1.5, [this] {
            if (HideBannerSetting()) return;
            bannerRequested = true;
            LoadCustomBanner(BannerAdUnitId);
        });
        break;
    case K::Clicked:
        AdEventOut("Clicked", "Banner", "BottomCenter");
        Design("Mediation:bAd:Clicked");
        break;
    case K::Displayed:
        AdEventOut("Undefined", "Banner", "BottomCenter");
        Design("Mediation:bAd:Opening");
        break;
    case K::Closed:
        Design("Mediation:bAd:Closed");
        break;
    case K::Paid:
        SolarSDKInit::TrackSolarEngineAdImpression(network_.AdapterClassName(id), e.value, BannerAdUnitId, 5);
        break;
    default:
        break;
    }
}

void AdsManager::ShowBannerAd() {
    if (HideBannerSetting()) return;
    if (CheckNoAds()) {
        HideBannerAd();
        return;
    }
    // The start-up and retry timers set bannerRequested, so calls before the first of them do
    // nothing. DestroyBannerAd clears it, which makes later calls return here too.
    if (!bannerRequested || bannerDisplayed) return;
    if (keys::NoAds.Get() != 1) SetBannerStrip(true);
    if (!bannerView) {
        spdlog::info("ShowBannerAd");
        LoadCustomBanner(BannerAdUnitId);
        return;
    }
    if (!network_.CanShow(bannerView)) return;  // still loading: shown when it arrives
    network_.Show(bannerView);
    // Set here because the Displayed answer only reports the event; it keeps repeated calls from
    // showing the banner again.
    bannerDisplayed = true;
}

// The view stays held in bannerView, and clearing bannerDisplayed lets a later ShowBannerAd past
// its early return. DestroyBannerAd gives up the view and the request as well.
void AdsManager::HideBannerAd() {
    SetBannerStrip(false);
    if (bannerView) network_.Hide(bannerView);
    bannerLoaded = false;
    bannerDisplayed = false;
}

void AdsManager::DestroyBannerAd() {
    if (bannerView) network_.Destroy(bannerView);
    bannerView = 0;
    bannerDisplayed = bannerLoaded = bannerRequested = false;
    SetBannerStrip(false);
}

// ---- app open

bool AdsManager::AppOpenShowable() const { return network_.CanShow(appOpenAd) && Real() < _expireTime; }

void AdsManager::LoadAppOpenAd() {
    if (AppOpenShowable()) return;
    if (!LowMemoryHandler::CanShowThisAd(AllowedAds::AppOpen)) return;
    // An ad that is loaded but past its expiry time also gets here, and is dropped for a new one.
    if (appOpenAd) network_.Destroy(appOpenAd);
    spdlog::info("Loading the new app open ad.");
    AdEventOut("Request", "OfferWall", AppOpenPlacement);
    Design("Mediation:AppOpenAd:Requested");
    appOpenAd = network_.Load(AdFormat::AppOpen, AppOpenAdUnitId, [this](const AdEvent& e) { OnAppOpenEvent(appOpenAd, e); });
}

void AdsManager::OnAppOpenEvent(AdId id, const AdEvent& e) {
    using K = AdEvent::Kind;
    switch (e.kind) {
    case K::Loaded:
        // The expiry is measured in real time from the load, so the ad ages even while game time
        // is stopped.
        _expireTime = Real() + kAppOpenExpirySeconds;
        AdEventOut("Loaded", "OfferWall", AppOpenPlacement);
        Design("Mediation:AppOpenAd:Loaded");
        // Until one app-open advert has been shown, a loaded one is tried at once; after that,
        // loading only keeps one ready.
        if (!firstOAAdShown) ShowAdIfReady();
        break;
    case K::LoadFailed:
        // No retry is scheduled here; ShowAdIfReady asks again when it finds nothing to show.
        Design("Mediation:AppOpenAd:NoFill");
        break;
    case K::Displayed:
        AdEventOut("Show", "OfferWall", AppOpenPlacement);
        ++appOpenShown;
        PauseForAdvert(id);
        Design("Mediation:AppOpenAd:Displayed");
        break;
    case K::Closed:
        ResumeAfterAdvert(id);
        Later(10.0, [this] { LoadAppOpenAd(); });
        break;
    case K::FailedShow:
        AdEventOut("FailedShow", "OfferWall", AppOpenPlacement);
        Design("Mediation:AppOpenAd:FailedShow");
        ResumeAfterAdvert(id);
        LoadAppOpenAd();
        break;
    case K::Paid:
        SolarSDKInit::TrackSolarEngineAdImpression(network_.AdapterClassName(id), e.value, AppOpenAdUnitId, 2);
        break;
    default:
        break;
    }
}

void AdsManager::ShowAdIfReady() {
    if (CheckNoAds() || keys::Tutorial.Get() <= 0) return;
    if (AnalyticsAdsManager::instance && !AnalyticsAdsManager::instance->showAppOpenAd) return;
    if (IsShowingFullScreen()) return;
    if (AppOpenShowable()) {
        firstOAAdShown = true;
        network_.Show(appOpenAd);
        return;
    }
    // Nothing is loaded, or it has expired, so a load is started for the next chance. If no
    // app-open advert has been shown yet, this one is tried as soon as it arrives.
    LoadAppOpenAd();
    spdlog::info("App open ad is not ready yet.");
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) return;
    if (!canShowAppOpenAd) {
        // Back from a full-screen advert or the store: nothing now, app-open adverts again in 1 s.
        Later(1.0, [this] { canShowAppOpenAd = true; });
        return;
    }
    if (shownAppOpenAd) return;
    AppOpenPlacement = "OnApplicationPause";
    // Set before the attempt, so further returns within the cooldown are ignored even if no advert
    // was ready this time.
    shownAppOpenAd = true;
    Later(kAppOpenCooldownSeconds, [this] { shownAppOpenAd = false; });
    if (SplashScreen::instance) SplashScreen::instance->ShowSplash();
    ShowAdIfReady();
}

// ---- store grants

void AdsManager::CheckPurchaseItem(const std::string& productId, bool restore) {
    UIController* ui = UIController::instance;
    // Done before the lookup, so the panel closes for an unknown product too.
    if (ui) ui->CloseInAppPanel();
    const StoreProductInfo* product = FindStoreProduct(productId);
    if (!product) {
        spdlog::warn("GT >> purchase of unknown product {} grants nothing", productId);
        return;
    }
    GameManagerFixed* gm = GameManagerFixed::instance;
    InventoryManager* inventory = InventoryManager::instance;
    // Coins and tickets go through the match driver; between scenes straight to the saved totals.
    auto addCoins = [&](int n, const std::string& item) {
        if (gm) gm->CheckCoins(n, item);
        else {
            keys::GameCoins.Set(keys::GameCoins.Get() + n);
            if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->SendResouceEvent("Coin", n, "CurrencyType1", item);
        }
    };
    auto addTickets = [&](int n, const std::string& item) {
        if (gm) gm->CheckTickets(n, item);
        else {
            keys::Tickets.Set(keys::Tickets.Get() + n);
            if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->SendResouceEvent("Ticket", n, "CurrencyType2", item);
        }
    };
    switch (product->grant) {
    case StoreGrant::NoAds:
        NoAds();
        break;
    case StoreGrant::UnlockCharacters:
        if (inventory) inventory->UnlockAllCharacters();
        else spdlog::error("GT >> no inventory to unlock the characters of {}", productId);
        break;
    case StoreGrant::AllInOne:
        // Restoring brings back the unlocks but not the tickets, which would otherwise be handed
        // out again on each restore.
        if (!restore) addTickets(product->amount, product->itemId);
        if (inventory) inventory->UnlockEverything();
        else spdlog::error("GT >> no inventory to unlock the items of {}", productId);
        break;
    case StoreGrant::Tickets:
        Design(product->designEvent);
        addTickets(product->amount, product->itemId);
        break;
    case StoreGrant::Coins:
        Design(product->designEvent);
        addCoins(product->amount, product->itemId);
        break;
    }
}

void AdsManager::NoAds() {
    Design("MainMenu:NoAds:Purchased");
    SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Success);
    // The member stops Update's automatic interstitials at once; the saved key lets the
    // constructor read the same state at the next start.
    noAds = 1;
    keys::NoAds.Set(1);
    UIController* ui = UIController::instance;
    // Only the button's first child is hidden, and the child count is checked because GetChild(0)
    // needs one to exist.
    if (ui && ui->mainMenuNoAdBtn && ui->mainMenuNoAdBtn->transform().childCount() > 0)
        ui->mainMenuNoAdBtn->transform().GetChild(0)->gameObject().SetActive(false);
    HideBannerAd();
    if (ui) ui->CheckAdsStatus();
}

}  // namespace hideseek

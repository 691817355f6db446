/*
 * Passes game events to the analytics backend and turns remote settings into advert flags.
 * InitializeAnalytics puts the service starts on timers; until StartPrimaryService sets
 * primaryReady_, design events wait in eventsQueue and are tried one timer at a time, and after
 * that they go straight to Deliver. Remote values never reach the flags directly:
 * GetRemoteConfigValues saves them as ints in PlayerPrefs and ApplyRemoteConfigValues reads only
 * those, so values saved in an earlier run still count when no remote ones arrive.
 */
#include "services/AnalyticsAdsManager.h"

#include <charconv>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "services/AdsManager.h"
#include "services/AnalyticsService.h"
#include "services/RemoteConfigSource.h"
#include "shared/PrefKeys.h"

namespace hideseek {

AnalyticsAdsManager* AnalyticsAdsManager::instance = nullptr;

namespace {

double Now() { return engine::Time::realtimeAsDouble(); }

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be one int: "45" gives 45, while "45s", " 45", an empty text or a
    // number too large for int gives nullopt.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The saved-int default of a setting: its default text, or 0 for a text that is no integer.
int DefaultOf(const content::RemoteConfigEntry* e) {
    if (!e) return 0;
    return ParseInt(e->defaultValue).value_or(0);
}

}  // namespace

AnalyticsAdsManager::AnalyticsAdsManager(const content::AnalyticsData& config, ServiceTimers& timers,
                                         AnalyticsService& backend, RemoteConfigSource& remote)
    : config_(config), timers_(timers), backend_(backend), remote_(remote) {
    if (instance) {
        spdlog::warn("GT >> a second AnalyticsAdsManager stays unused");
    } else {
        instance = this;
    }
    GameAnalyticsIntegrated = config.GameAnalyticsIntegrated;
    FacebookIntegrated = config.FacebookIntegrated;
    FirebaseIntegrated = config.FirebaseIntegrated;
    // Paired by index with content::kRemoteConfigFields, so both must keep the same order, and
    // this array needs a pointer for each of its entries. GetRemoteConfigValues repeats the same
    // list; change them together.
    std::string* names[] = {&iAdOnFirstLevel, &appOpenAd, &AdOnPauseRestart, &autoIad,
                            &hideBanner,      &crossPromotion, &freeTickets, &canShowAutoIAd};
    // A setting with no entry, or with an empty key, keeps the name given in the class, which
    // equals its field name.
    for (size_t i = 0; i < content::kRemoteConfigFields.size(); ++i)
        if (const auto* e = config.Find(content::kRemoteConfigFields[i]); e && !e->key.empty()) *names[i] = e->key;
}

// The pending queue timer calls back into this object, so it is cancelled first. The check on
// instance lets a second manager go away without unregistering the first.
AnalyticsAdsManager::~AnalyticsAdsManager() {
    if (runningCoroutine) timers_.Cancel(runningCoroutine);
    if (instance == this) instance = nullptr;
}

// The list and the count are updated even when GameAnalyticsIntegrated is off; only the backend
// record depends on that flag.
void AnalyticsAdsManager::Deliver(const std::string& eventName) {
    sentEvents.push_back(eventName);
    ++sentCount;
    while (sentEvents.size() > keptEvents) sentEvents.pop_front();
    spdlog::debug("GT >> design event {}", eventName);
    if (GameAnalyticsIntegrated) backend_.Record("design", eventName, nlohmann::json::object());
}

void AnalyticsAdsManager::SendDesignEvent(const std::string& eventName) {
    if (eventName.empty()) {
        spdlog::warn("GT >> a design event without a name is not sent");
        return;
    }
    // Tested before enabled_, so Disable affects queueing only: once the primary service runs,
    // events are delivered even after Disable.
    if (primaryReady_) {
        Deliver(eventName);
        return;
    }
    if (!enabled_) return;
    eventsQueue.push_back(eventName);
    // At most one queue timer runs at a time; when one is pending, its callback takes the next
    // event.
    if (!runningCoroutine) StartNextQueued();
}

// Takes the oldest event off the queue and sends it kQueueGap later. A negative `from` means the
// gap starts now.
void AnalyticsAdsManager::StartNextQueued(double from) {
    if (eventsQueue.empty() || !enabled_) return;
    std::string name = std::move(eventsQueue.front());
    eventsQueue.pop_front();
    // The next sequence starts when the last one ended, not on the frame that noticed it.
    const double due = (from >= 0.0 ? from : Now()) + kQueueGap;
    // Start time and delay are passed separately. With from = 10.0 the event is due at 11.5 and
    // the next one at 13.0, even if the frame that ran the first callback came at 11.6.
    runningCoroutine = timers_.After(due - kQueueGap, kQueueGap, [this, name, due] {
        // Cleared before sending, because SendDesignEvent and the check below both read it to see
        // whether a timer is pending.
        runningCoroutine = 0;
        spdlog::info("Event sent using queue");
        SendDesignEvent(name);
        // After a delivery no timer is pending and the queue moves on from `due`. If the service
        // was still not ready, SendDesignEvent has queued the name again and started the next
        // timer itself, and a second one must not be added.
        if (!runningCoroutine) StartNextQueued(due);
    });
}

void AnalyticsAdsManager::Disable() {
    enabled_ = false;
    eventsQueue.clear();
    // The event held by this timer has already left eventsQueue, so clearing the queue alone would
    // not stop it.
    if (runningCoroutine) timers_.Cancel(runningCoroutine);
    runningCoroutine = 0;
}

void AnalyticsAdsManager::SendResouceEvent(const std::string& currency, int amount, const std::string& itemType,
                                           const std::string& itemId) {
    ResourceEvent e;
    // Zero counts as a source. An amount of -30 becomes a sink of 30.
    e.source = amount >= 0;
    e.currency = currency;
    e.amount = amount >= 0 ? amount : -amount;
    e.itemType = itemType;
    e.itemId = itemId;
    // With the service off the event is still kept in resourceEvents below.
    if (GameAnalyticsIntegrated)
        backend_.Record("resource", currency,
                        {{"flow", e.source ? "source" : "sink"}, {"currency", currency}, {"amount", e.amount},
                         {"itemType", itemType}, {"itemId", itemId}});
    // Moved only after Record has read the flow and amount from it.
    resourceEvents.push_back(std::move(e));
    while (resourceEvents.size() > keptEvents) resourceEvents.pop_front();
}

void AnalyticsAdsManager::SendAdEvent(const std::string& action, const std::string& adType,
                                      const std::string& placement) {
    if (!GameAnalyticsIntegrated) return;
    backend_.Record("ad", action,
                    {{"action", action}, {"adType", adType}, {"network", "Mediation"}, {"placement", placement}});
}

// `amount` is recorded as given; IAPController passes US cents.
void AnalyticsAdsManager::SendBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                            const std::string& itemId, const std::string& cartType,
                                            const std::string& receipt, const std::string& transactionId) {
    if (!GameAnalyticsIntegrated) return;
    backend_.Record("business", itemId,
                    {{"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId},
                     {"cartType", cartType}, {"receipt", receipt}, {"transactionId", transactionId}});
}

void AnalyticsAdsManager::SendErrorEvent(const std::string& message) {
    // Logged even when the service is switched off.
    spdlog::warn("GT >> {}", message);
    if (GameAnalyticsIntegrated) backend_.Record("error", message, {{"severity", "error"}});
}

void AnalyticsAdsManager::SendAdRevenue(const std::string& network, double value, const std::string& adUnit,
                                        int adType) {
    // Does not depend on GameAnalyticsIntegrated, unlike the other backend events: it is the
    // attribution service's report and only shares the "ad" kind.
    backend_.Record("ad", "Revenue",
                    {{"action", "Revenue"}, {"service", "SolarEngine"}, {"network", network}, {"value", value},
                     {"currency", "USD"}, {"adUnit", adUnit}, {"adTypeCode", adType}});
}

void AnalyticsAdsManager::InitializeAnalytics() {
    if (started_) return;
    started_ = true;
    spdlog::info("Consent Given {}", keys::ConsentValue.Get());
    // One start time for all the timers below, so their delays count from this call and not from
    // each other: 0.05, 1.5, 4 and 6 s.
    const double now = Now();
    if (GameAnalyticsIntegrated) timers_.After(now, 0.05, [this] { StartPrimaryService(); });
    else StartPrimaryService();
    // The ad manager is looked up when the timer fires, so it need not exist yet when this is
    // scheduled.
    timers_.After(now, 1.5, [] {
        if (AdsManager::instance) AdsManager::instance->InitializeMediation();
    });
    if (FirebaseIntegrated)
        timers_.After(now, 4.0, [] {
            // The consent service's saved answer 2 is "granted".
            const bool granted = keys::ConsentUMPValue.Get() == 2;
            const char* state = granted ? "granted" : "denied";
            spdlog::info("GT >> second analytics service: analytics storage, ad storage, ad user data and ad "
                         "personalisation {}; collection enabled",
                         state);
        });
    if (FacebookIntegrated)
        timers_.After(now, 6.0, [this] {
            spdlog::info("Facebook Initialized");
            if (GameAnalyticsIntegrated) backend_.Record("design", "fb_mobile_activate_app", {{"service", "Facebook"}});
        });
    // Means that the starts are scheduled, not that the services run; IsPrimaryReady tells that.
    isInitialized = true;
}

void AnalyticsAdsManager::StartPrimaryService() {
    if (primaryReady_) return;
    // Queued events are not flushed here. The pending timer delivers the next one when it fires,
    // so an event sent right after this point can overtake them.
    primaryReady_ = true;
    spdlog::info("GT >> analytics service initialised");
    ApplyRemoteConfigValues();
}

bool AnalyticsAdsManager::RemoteConfigReady() const { return primaryReady_ && remote_.Ready(); }

const content::RemoteConfigEntry* AnalyticsAdsManager::Entry(std::string_view field) const {
    return config_.Find(field);
}

void AnalyticsAdsManager::GetRemoteConfigValues() {
    if (!RemoteConfigReady()) return;
    spdlog::info("Config ready");
    const std::string* names[] = {&iAdOnFirstLevel, &appOpenAd, &AdOnPauseRestart, &autoIad,
                                  &hideBanner,      &crossPromotion, &freeTickets, &canShowAutoIAd};
    for (size_t i = 0; i < content::kRemoteConfigFields.size(); ++i) {
        const content::RemoteConfigEntry* e = Entry(content::kRemoteConfigFields[i]);
        // Text is resolved in steps: a missing value takes the default, an empty one the entry's
        // emptyValue or else the default, and a text that is no integer the default again. With a
        // default of "30" and no emptyValue, "45" saves 45, while "" and "4x" both save 30.
        const std::string def = e ? e->defaultValue : "0";
        std::string text = remote_.Value(*names[i]).value_or(def);
        if (text.empty()) text = e && !e->emptyValue.empty() ? e->emptyValue : def;
        std::optional<int> value = ParseInt(text);
        if (!value) {
            spdlog::warn("GT >> remote value \"{}\" of {} is not an integer; its default {} is used", text, *names[i], def);
            value = ParseInt(def).value_or(0);
        }
        // HasKey is asked as well, so that a value equal to what GetInt returns for an unsaved key
        // is still written once.
        if (!engine::PlayerPrefs::HasKey(*names[i]) || engine::PlayerPrefs::GetInt(*names[i]) != *value)
            engine::PlayerPrefs::SetInt(*names[i], *value);
    }
    ApplyRemoteConfigValues();
}

int AnalyticsAdsManager::SavedValue(const std::string& field) const {
    const content::RemoteConfigEntry* e = Entry(field);
    // Follows the constructor's naming rule, so that it reads the same keys GetRemoteConfigValues
    // writes.
    const std::string& name = e && !e->key.empty() ? e->key : field;
    return engine::PlayerPrefs::GetInt(name, DefaultOf(e));
}

void AnalyticsAdsManager::ApplyRemoteConfigValues() {
    showInterstitial = SavedValue("iAdOnFirstLevel") > 0;
    showAppOpenAd = SavedValue("appOpenAd") > 0;
    showAdOnPauseRestart = SavedValue("AdOnPauseRestart") > 0;
    autoAdOnGameOver = SavedValue("autoIad") > 0;
    // The test is reversed for this flag: a saved 0 sets it and a saved 1 clears it.
    hideBannerCheck = SavedValue("hideBanner") <= 0;
    crossPromotionCheck = SavedValue("crossPromotion") > 0;
    freeTicketsCheck = SavedValue("freeTickets") > 0;
    // One number is both switch and interval: 45 turns automatic interstitials on with an interval
    // of 45, while 0 or less turns them off and leaves the last interval as it was. Without an
    // AdsManager neither is set until the next call.
    const int interval = SavedValue("canShowAutoIAd");
    if (AdsManager* ads = AdsManager::instance) {
        ads->canShowAutoIAds = interval > 0;
        if (interval > 0) ads->nextIAdShowInterval = static_cast<float>(interval);
    }
}

void AnalyticsAdsManager::Send(const std::string& eventName) {
    if (!instance) {
        spdlog::warn("GT >> no analytics manager; design event {} dropped", eventName);
        return;
    }
    instance->SendDesignEvent(eventName);
}

}  // namespace hideseek

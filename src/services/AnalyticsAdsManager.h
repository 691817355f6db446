#pragma once
// Analytics for the whole run of the program: starts the analytics services in their order and
// then the ad service, sends design events (queued while the primary service is not ready yet),
// resource, business, ad and error events, and turns the remote configuration into the ad policy
// flags that AdsManager and the match read. Created once by Services; the scene only calls it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "content/AnalyticsData.h"
#include "services/ServiceTimers.h"

namespace hideseek {

class AnalyticsService;
class RemoteConfigSource;

struct ResourceEvent {
    bool source = true;  // false: a sink, `amount` then holds the absolute value
    std::string currency;
    int amount = 0;
    std::string itemType;
    std::string itemId;
};

class AnalyticsAdsManager {
public:
    static AnalyticsAdsManager* instance;

    // Seconds between two queued design events.
    static constexpr double kQueueGap = 1.5;

    // The first one made becomes `instance`; a later one stays inert apart from its own calls.
    AnalyticsAdsManager(const content::AnalyticsData& config, ServiceTimers& timers, AnalyticsService& backend,
                        RemoteConfigSource& remote);
    ~AnalyticsAdsManager();
    AnalyticsAdsManager(const AnalyticsAdsManager&) = delete;
    AnalyticsAdsManager& operator=(const AnalyticsAdsManager&) = delete;

    bool isInitialized = false;
    bool GameAnalyticsIntegrated = true;
    bool FacebookIntegrated = true;
    bool FirebaseIntegrated = true;

    // Names of the remote configuration keys; each value is also saved as an int under its name.
    std::string iAdOnFirstLevel = "iAdOnFirstLevel", appOpenAd = "appOpenAd", AdOnPauseRestart = "AdOnPauseRestart",
                autoIad = "autoIad", hideBanner = "hideBanner", freeTickets = "freeTickets",
                crossPromotion = "crossPromotion", canShowAutoIAd = "canShowAutoIAd";

    // The flags the remote configuration sets (ApplyRemoteConfigValues).
    bool showInterstitial = true;
    bool showAppOpenAd = true;
    bool showAdOnPauseRestart = true;
    bool autoAdOnGameOver = false;
    bool hideBannerCheck = false;
    bool freeTicketsCheck = false;
    bool crossPromotionCheck = true;

    // Design events waiting for the primary service, oldest first; the one being sent is not in it.
    std::deque<std::string> eventsQueue;
    ServiceTimers::Id runningCoroutine = 0;

    // The newest design events that reached the analytics service (at most keptEvents), oldest
    // first, and how many have reached it in all. Older ones are only in the service itself: the
    // program runs for hours, and these lists are for watching the latest ones.
    static constexpr size_t kKeptEvents = 1000;
    size_t keptEvents = kKeptEvents;
    std::deque<std::string> sentEvents;
    uint64_t sentCount = 0;
    // The newest resource events, at most keptEvents, oldest first.
    std::deque<ResourceEvent> resourceEvents;

    // Sent at once once the primary service runs; before that queued, and sent one by one kQueueGap
    // apart. An empty name is never sent.
    void SendDesignEvent(const std::string& eventName);
    void SendResouceEvent(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId);
    // The analytics service's ad event: action (Request, Loaded, Show, Clicked, FailedShow,
    // RewardReceived, Undefined), ad type (Interstitial, RewardedVideo, Banner, OfferWall), network "Mediation".
    void SendAdEvent(const std::string& action, const std::string& adType, const std::string& placement);
    void SendBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                           const std::string& itemId, const std::string& cartType, const std::string& receipt,
                           const std::string& transactionId);
    void SendErrorEvent(const std::string& message);
    // The attribution service's revenue report of one paid impression.
    void SendAdRevenue(const std::string& network, double value, const std::string& adUnit, int adType);

    // Once, from the splash screen: the services start, each after its own delay.
    void InitializeAnalytics();
    // The primary service is up: queued events may leave, the saved remote values apply.
    void StartPrimaryService();
    bool IsPrimaryReady() const { return primaryReady_; }
    // True once the primary service runs and its remote configuration has arrived.
    bool RemoteConfigReady() const;
    // Reads every remote value (default when missing, the empty-value text when empty), saves the
    // ones that changed, then ApplyRemoteConfigValues. Nothing before RemoteConfigReady.
    void GetRemoteConfigValues();
    // Derives every flag from the saved ints (the defaults for settings never saved).
    void ApplyRemoteConfigValues();
    // Stops the queue: the waiting events are dropped and the one being sent is cancelled.
    void Disable();

    // SendDesignEvent through the shared instance; a log line when there is none.
    static void Send(const std::string& eventName);

private:
    void Deliver(const std::string& eventName);
    void StartNextQueued(double from = -1.0);
    int SavedValue(const std::string& field) const;
    const content::RemoteConfigEntry* Entry(std::string_view field) const;

    content::AnalyticsData config_;
    ServiceTimers& timers_;
    AnalyticsService& backend_;
    RemoteConfigSource& remote_;
    bool primaryReady_ = false;
    bool started_ = false;
    bool enabled_ = true;
};

}  // namespace hideseek

#pragma once
// Analytics: design events in the order they are sent, resource events, and the ad-policy flags
// that the remote configuration sets. No analytics service is linked in this build; the events are
// kept here (the headless runner reports them) and written to the log.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace hideseek {

struct ResourceEvent {
    bool source = true;  // false: a sink, `amount` then holds the absolute value
    std::string currency;
    int amount = 0;
    std::string itemType;
    std::string itemId;
};

class AnalyticsAdsManager : public engine::Component {
public:
    static AnalyticsAdsManager* instance;

    bool isInitialized = false;
    bool GameAnalyticsIntegrated = false;
    bool FacebookIntegrated = false;
    bool FirebaseIntegrated = false;

    // Remote-configuration flags with the defaults used while no configuration has arrived.
    bool showInterstitial = true;
    bool showAppOpenAd = true;
    bool showAdOnPauseRestart = true;
    bool autoAdOnGameOver = false;
    bool hideBannerCheck = false;
    bool freeTicketsCheck = false;
    bool crossPromotionCheck = true;

    // Every design event sent, oldest first.
    std::vector<std::string> sentEvents;
    std::vector<ResourceEvent> resourceEvents;

    void Awake() override;
    void OnDestroy() override;

    void SendDesignEvent(const std::string& eventName);
    void SendResouceEvent(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId);
    // Service start-up and the remote configuration come with the services issue.
    void InitializeAnalytics();
    void ApplyRemoteConfigValues();

    // SendDesignEvent through the shared instance; a no-op with a log line when there is none.
    static void Send(const std::string& eventName);
};

}  // namespace hideseek

#include "services/AnalyticsAdsManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"

namespace hideseek {

AnalyticsAdsManager* AnalyticsAdsManager::instance = nullptr;

void AnalyticsAdsManager::Awake() {
    if (instance && instance != this) {
        spdlog::warn("GT >> a second AnalyticsAdsManager removes itself");
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void AnalyticsAdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AnalyticsAdsManager::SendDesignEvent(const std::string& eventName) {
    // The queue for events sent before the analytics service is ready comes with the services
    // issue; with no service linked every event is final at once.
    sentEvents.push_back(eventName);
    spdlog::debug("GT >> design event {}", eventName);
}

void AnalyticsAdsManager::SendResouceEvent(const std::string& currency, int amount, const std::string& itemType,
                                           const std::string& itemId) {
    ResourceEvent e;
    e.source = amount >= 0;
    e.currency = currency;
    e.amount = amount >= 0 ? amount : -amount;
    e.itemType = itemType;
    e.itemId = itemId;
    resourceEvents.push_back(std::move(e));
}

void AnalyticsAdsManager::InitializeAnalytics() {
    // Start-up of the outside analytics services comes with the services issue.
    isInitialized = true;
}

void AnalyticsAdsManager::ApplyRemoteConfigValues() {
    // Remote configuration comes with the services issue; the defaults above stay in force.
}

void AnalyticsAdsManager::Send(const std::string& eventName) {
    if (!instance) {
        spdlog::warn("GT >> no analytics manager; design event {} dropped", eventName);
        return;
    }
    instance->SendDesignEvent(eventName);
}

}  // namespace hideseek

/*
 * Passes start-up and ad-revenue reports on to the analytics manager, which has to exist first for
 * Init to succeed and for revenue to be forwarded.
 */
#include "services/SolarSDKInit.h"

#include <spdlog/spdlog.h>

#include "services/AnalyticsAdsManager.h"

namespace hideseek {

SolarSDKInit* SolarSDKInit::instance = nullptr;

// The first object built stays the instance; a later one leaves it alone, and its destructor does
// not clear it.
SolarSDKInit::SolarSDKInit() {
    if (!instance) instance = this;
}

SolarSDKInit::~SolarSDKInit() {
    if (instance == this) instance = nullptr;
}

void SolarSDKInit::Init() {
    AnalyticsAdsManager::Send("Solar:InitCalled");
    initialized = AnalyticsAdsManager::instance != nullptr;
    AnalyticsAdsManager::Send(initialized ? "Solar:Initialized" : "Solar:NotInitialized");
}

void SolarSDKInit::TrackSolarEngineAdImpression(const std::string& network, double value, const std::string& adUnit,
                                                int adType) {
    spdlog::debug("GT >> ad revenue {} USD from {} ({}), type {}", value, network, adUnit, adType);
    if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->SendAdRevenue(network, value, adUnit, adType);
}

}  // namespace hideseek

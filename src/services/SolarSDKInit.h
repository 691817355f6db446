#pragma once
// The attribution and revenue service's start-up and its ad-revenue reports. The reports go to the
// analytics file as "ad" events named "Revenue".
#include <string>

namespace hideseek {

class SolarSDKInit {
public:
    static SolarSDKInit* instance;

    SolarSDKInit();
    ~SolarSDKInit();
    SolarSDKInit(const SolarSDKInit&) = delete;
    SolarSDKInit& operator=(const SolarSDKInit&) = delete;

    bool initialized = false;

    // Sends "Solar:InitCalled", then "Solar:Initialized" (or "Solar:NotInitialized" without analytics).
    void Init();
    // One paid impression: the mediation adapter's class name, the value (USD), the unit, the ad-type
    // code (1 rewarded, 2 app open, 3 interstitial, 5 banner).
    static void TrackSolarEngineAdImpression(const std::string& network, double value, const std::string& adUnit,
                                             int adType);
};

}  // namespace hideseek

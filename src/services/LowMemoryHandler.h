#pragma once
// The device-tier ad policy: which ad formats this device may load at all. The tier and the formats
// of each tier come from content/ads.json (deviceTier, tierAllowedAds).
#include <set>
#include <string>

#include "content/AdsData.h"

namespace hideseek {

enum class AllowedAds { Interstitials, FallbackiAd, RewardedAds, Banner, AppOpen };

class LowMemoryHandler {
public:
    static LowMemoryHandler* instance;

    explicit LowMemoryHandler(const content::AdsData& config);
    ~LowMemoryHandler();
    LowMemoryHandler(const LowMemoryHandler&) = delete;
    LowMemoryHandler& operator=(const LowMemoryHandler&) = delete;

    std::string tier;
    // True when the device's tier allows the format (every format with no policy in place).
    static bool CanShowThisAd(AllowedAds flag);
    bool Allows(AllowedAds flag) const;

private:
    bool everything_ = true;
    std::set<AllowedAds> allowed_;
};

}  // namespace hideseek

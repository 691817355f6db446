#pragma once
// Advertising configuration (content/ads.json): the ad unit identifiers AdsManager picks from,
// placement names, pacing, the test devices, and how the simulated mediation service behaves.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/Result.h"

namespace hideseek::content {

// How the simulated ad network answers for one format.
struct AdFormatSimulation {
    float fillRate = 1.0f;         // chance a load succeeds, 0-1
    float minLatency = 0.5f;       // seconds from request to loaded / failed
    float maxLatency = 1.5f;
    float showFailureRate = 0.0f;  // chance a loaded ad fails to show, 0-1
    float showSeconds = 5.0f;      // how long a shown ad covers the game (banners: 0)
    float revenue = 0.0f;          // paid value per impression, USD
};

// Formats a device tier may load (the `AllowedAds` flags of LowMemoryHandler), by name:
// "Interstitials", "FallbackiAd", "RewardedAds", "Banner", "AppOpen".
// A tier with no list allows every format.
struct DeviceTierAds {
    std::optional<std::vector<std::string>> low, mid, high;
};

struct AdsData {
    // Production units; the "New" ones serve while the saved level is below 5.
    std::string InterstitialId, RewardedId, AppOpenId, FallbackId, BannerId;
    std::string NewInterstitialId, NewRewardedId;
    bool getTestIds = false;
    std::string InterstitialTestId, RewardedTestId, AppOpenTestId, FallbackTestId, BannerTestId;
    // Empty placements mean the defaults "LevelOver", "Reward", "OnGameLaunch".
    std::string InterstitialPlacement, RewardedPlacement, AppOpenPlacement;
    float adDelay = 0.0f;  // seconds without interstitials after a rewarded reward
    std::vector<std::string> testDevices;

    std::string deviceTier = "high";  // "low", "mid" or "high": which row of tierAllowedAds applies
    DeviceTierAds tierAllowedAds;
    std::string cpLink;               // store link of the cross-promoted game

    uint32_t seed = 0;  // of the simulated network's draws
    // Window: seconds the sample advert waits for its close button after the countdown before it
    // closes itself (headless play closes it when the countdown ends).
    float closeWaitSeconds = 10.0f;
    AdFormatSimulation interstitial, fallback, rewarded, banner, appOpen;
};

Result<AdsData> LoadAds(const std::filesystem::path& file);

}  // namespace hideseek::content

#pragma once
// Analytics configuration (content/analytics.json): which services start, their public keys, where
// the local backends write, and the remote configuration keys with their defaults.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/Result.h"

namespace hideseek::content {

// One remote configuration setting: the AnalyticsAdsManager field that names it, the key the
// remote service and the preference store use, and the text used when the service has no value.
struct RemoteConfigEntry {
    std::string field;
    std::string key;
    std::string defaultValue;  // an integer written as text
    std::string emptyValue;    // used for an empty remote value; defaults to defaultValue
};

// The settings in the order they are read and applied.
inline constexpr std::array<std::string_view, 8> kRemoteConfigFields{
    "iAdOnFirstLevel", "appOpenAd", "AdOnPauseRestart", "autoIad",
    "hideBanner",      "crossPromotion", "freeTickets", "canShowAutoIAd",
};

struct AnalyticsData {
    bool GameAnalyticsIntegrated = true;
    bool FacebookIntegrated = true;
    bool FirebaseIntegrated = true;
    std::string gameKey;        // public identifier of the game in the primary service
    std::string facebookAppId;  // the social SDK's application identifier
    std::string eventsFile;        // JSON-lines event log, relative to the save folder
    int64_t eventsFileMaxBytes = 4 << 20;  // the log moves aside to "<name>.1" past this size
    int eventsFileKeep = 3;                // rotated logs kept ("<name>.1" newest)
    std::string remoteConfigFile;  // remote values, relative to the save folder
    std::vector<RemoteConfigEntry> remoteConfig;  // in kRemoteConfigFields order

    const RemoteConfigEntry* Find(std::string_view field) const;
};

Result<AnalyticsData> LoadAnalytics(const std::filesystem::path& file);

}  // namespace hideseek::content

/*
 * Chooses one tier's list of ad formats at construction and answers from it afterwards. The first
 * handler alive becomes the shared instance that the static check asks.
 */
#include "services/LowMemoryHandler.h"

#include <spdlog/spdlog.h>

namespace hideseek {

LowMemoryHandler* LowMemoryHandler::instance = nullptr;

namespace {
std::optional<AllowedAds> Parse(const std::string& name) {
    if (name == "Interstitials") return AllowedAds::Interstitials;
    if (name == "FallbackiAd") return AllowedAds::FallbackiAd;
    if (name == "RewardedAds") return AllowedAds::RewardedAds;
    if (name == "Banner") return AllowedAds::Banner;
    if (name == "AppOpen") return AllowedAds::AppOpen;
    return std::nullopt;
}
}  // namespace

LowMemoryHandler::LowMemoryHandler(const content::AdsData& config) : tier(config.deviceTier) {
    if (!instance) instance = this;
    // A tier that is neither "low" nor "mid", even a misspelled one, gets the high list.
    const auto& list = tier == "low"   ? config.tierAllowedAds.low
                       : tier == "mid" ? config.tierAllowedAds.mid
                                       : config.tierAllowedAds.high;
    // A missing list allows every format, while an empty one allows none. Unknown names are
    // skipped.
    if (list) {
        everything_ = false;
        for (const std::string& name : *list)
            if (auto f = Parse(name)) allowed_.insert(*f);
    }
    // The 5 is the number of AllowedAds values and must grow with the enum, as must Parse.
    spdlog::info("GT >> device tier {}: {} ad format(s) allowed", tier, everything_ ? 5 : allowed_.size());
}

LowMemoryHandler::~LowMemoryHandler() {
    if (instance == this) instance = nullptr;
}

bool LowMemoryHandler::Allows(AllowedAds flag) const { return everything_ || allowed_.count(flag) > 0; }

bool LowMemoryHandler::CanShowThisAd(AllowedAds flag) { return !instance || instance->Allows(flag); }

}  // namespace hideseek

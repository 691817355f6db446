/*
 * Reads the advertising settings from a JSON file into an AdsData and checks them on the way.
 * LoadAds takes the identifiers and pacing first, then the test devices, the device tier lists and
 * the simulated network, whose formats all go through ReadFormat. Values that break a rule are
 * reported on the JSON node they came from, and the reader's Finish produces the Result for the
 * caller.
 */
#include "content/AdsData.h"

#include <cctype>

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

// Accepts the exact word SIMULATOR or 32 hexadecimal digits in either letter case; 31 digits or a
// dash among them is refused.
bool IsDeviceId(const std::string& id) {
    if (id == "SIMULATOR") return true;
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

AdFormatSimulation ReadFormat(const JsonNode& node) {
    AdFormatSimulation f;
    // A node that is not an object leaves the struct's defaults in place.
    if (!node.Object("a simulated format {fillRate, latency, showFailureRate, showSeconds, revenue}")) return f;
    const NumberRange chance = NumberRange::Between(0, 1);
    // Chances are fractions, so 70 meant as a percentage is out of range; write 0.7.
    f.fillRate = node["fillRate"].Float(chance);
    const JsonNode latency = node["latency"];
    const std::vector<JsonNode> bounds = latency.Elements(CountRule::Exactly(2), "numbers ([min, max] seconds)");
    // Guards the indexing below when the list does not hold two elements. Equal bounds pass the
    // later check and give a fixed latency, as in [1, 1].
    if (bounds.size() == 2) {
        f.minLatency = bounds[0].Float(NumberRange::AtLeast(0));
        f.maxLatency = bounds[1].Float(NumberRange::AtLeast(0));
        if (f.maxLatency < f.minLatency) latency.Fail("[min, max] seconds with min <= max");
    }
    f.showFailureRate = node["showFailureRate"].FloatOr(0.0f, chance);
    f.showSeconds = node["showSeconds"].FloatOr(5.0f, NumberRange::AtLeast(0));
    f.revenue = node["revenue"].FloatOr(0.0f, NumberRange::AtLeast(0));
    return f;
}

}  // namespace

Result<AdsData> LoadAds(const std::filesystem::path& file) {
    JsonReader reader(file);
    AdsData ads;
    const JsonNode root = reader.root();
    // Without a parsed document there is nothing to read, so the untouched defaults go to Finish
    // along with the reader's state.
    if (!reader.parsed()) return reader.Finish(std::move(ads));

    ads.InterstitialId = root["InterstitialId"].String();
    ads.RewardedId = root["RewardedId"].String();
    ads.AppOpenId = root["AppOpenId"].String();
    ads.FallbackId = root["FallbackId"].String();
    ads.BannerId = root["BannerId"].String();
    ads.NewInterstitialId = root["NewInterstitialId"].String();
    ads.NewRewardedId = root["NewRewardedId"].String();
    ads.getTestIds = root["getTestIds"].BoolOr(false);
    // Unlike the production identifiers above, the test identifiers and the placements may be left
    // out and then stay empty.
    ads.InterstitialTestId = root["InterstitialTestId"].StringOr("");
    ads.RewardedTestId = root["RewardedTestId"].StringOr("");
    ads.AppOpenTestId = root["AppOpenTestId"].StringOr("");
    ads.FallbackTestId = root["FallbackTestId"].StringOr("");
    ads.BannerTestId = root["BannerTestId"].StringOr("");
    ads.InterstitialPlacement = root["InterstitialPlacement"].StringOr("");
    ads.RewardedPlacement = root["RewardedPlacement"].StringOr("");
    ads.AppOpenPlacement = root["AppOpenPlacement"].StringOr("");
    ads.adDelay = root["adDelay"].Float(NumberRange::AtLeast(0));

    for (const JsonNode& d : root["testDevices"].ElementsOr(CountRule::Any(), "device identifiers")) {
        std::string id = d.String();
        if (!id.empty() && !IsDeviceId(id)) d.Fail("\"SIMULATOR\" or 32 hexadecimal characters");
        ads.testDevices.push_back(std::move(id));
    }

    ads.deviceTier = root["deviceTier"].StringOr("high", false);
    // The comparison is case-sensitive, so "High" is refused, while a missing entry becomes "high"
    // and passes.
    if (ads.deviceTier != "low" && ads.deviceTier != "mid" && ads.deviceTier != "high")
        root["deviceTier"].Fail("\"low\", \"mid\" or \"high\"");
    const JsonNode tiers = root["tierAllowedAds"];
    if (tiers.present() && tiers.Object("{low, mid, high}: lists of ad formats")) {
        // The pointers and the names below share an index, so t = 1 reads "mid" into
        // tierAllowedAds.mid. A new tier needs an entry in both arrays and a higher loop bound.
        std::optional<std::vector<std::string>>* lists[3] = {&ads.tierAllowedAds.low, &ads.tierAllowedAds.mid,
                                                             &ads.tierAllowedAds.high};
        const char* names[3] = {"low", "mid", "high"};
        for (int t = 0; t < 3; ++t) {
            const JsonNode list = tiers[names[t]];
            if (!list.present()) continue;
            // Created before any element is read, so an empty list in the file stays a present
            // list that names no format. A tier left out keeps no list at all, which allows every
            // format.
            lists[t]->emplace();
            for (const JsonNode& f : list.Elements(CountRule::Any(), "ad formats")) {
                std::string name = f.String();
                if (name != "Interstitials" && name != "FallbackiAd" && name != "RewardedAds" && name != "Banner" &&
                    name != "AppOpen")
                    f.Fail("one of Interstitials, FallbackiAd, RewardedAds, Banner, AppOpen");
                (*lists[t])->push_back(std::move(name));
            }
        }
    }
    ads.cpLink = root["cpLink"].StringOr("");

    const JsonNode sim = root["simulation"];
    if (sim.Object("a simulation {seed, interstitial, fallback, rewarded, banner, appOpen}")) {
        // The range excludes negative seeds ahead of the unsigned cast, which would turn -1 into
        // 4294967295.
        ads.seed = static_cast<uint32_t>(sim["seed"].IntOr(0, NumberRange::AtLeast(0)));
        ads.closeWaitSeconds = sim["closeWaitSeconds"].FloatOr(10.0f, NumberRange::AtLeast(0));
        ads.interstitial = ReadFormat(sim["interstitial"]);
        ads.fallback = ReadFormat(sim["fallback"]);
        ads.rewarded = ReadFormat(sim["rewarded"]);
        ads.banner = ReadFormat(sim["banner"]);
        ads.appOpen = ReadFormat(sim["appOpen"]);
    }
    return reader.Finish(std::move(ads));
}

}  // namespace hideseek::content

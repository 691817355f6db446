/*
 * Loads the analytics settings from a JSON file, checking each field as it is read. LoadAnalytics
 * takes the plain fields first, then the remote configuration list, whose entries must follow the
 * order of kRemoteConfigFields. A refused field does not stop the load, so one pass can report
 * several mistakes. Find then looks up a loaded entry by its field name.
 */
#include "content/AnalyticsData.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

// True only when the whole text is one int: "12a" leaves ptr short of the end, "99999999999" is
// out of range, and "+1" or " 1" fails because from_chars accepts neither a plus sign nor leading
// space.
bool IsIntegerText(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

}  // namespace

// Null when no entry has the name. Otherwise the pointer aims into remoteConfig and is valid only
// until that vector changes.
const RemoteConfigEntry* AnalyticsData::Find(std::string_view field) const {
    for (const RemoteConfigEntry& e : remoteConfig)
        if (e.field == field) return &e;
    return nullptr;
}

Result<AnalyticsData> LoadAnalytics(const std::filesystem::path& file) {
    JsonReader reader(file);
    AnalyticsData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));

    data.GameAnalyticsIntegrated = root["GameAnalyticsIntegrated"].BoolOr(true);
    data.FacebookIntegrated = root["FacebookIntegrated"].BoolOr(true);
    data.FirebaseIntegrated = root["FirebaseIntegrated"].BoolOr(true);
    data.gameKey = root["gameKey"].String();
    data.facebookAppId = root["facebookAppId"].String();
    data.eventsFile = root["eventsFile"].StringOr("analytics/events.jsonl", false);
    data.eventsFileMaxBytes = root["eventsFileMaxBytes"].IntOr(4 << 20, NumberRange::AtLeast(1024));
    data.eventsFileKeep = root["eventsFileKeep"].IntOr(3, NumberRange::Between(0, 20));
    data.remoteConfigFile = root["remoteConfigFile"].StringOr("remote_config.json", false);

    const JsonNode list = root["remoteConfig"];
    std::vector<RemoteConfigEntry> entries;
    std::set<std::string> keys;
    constexpr std::string_view kInteger = "an integer written as text, e.g. \"1\"";
    for (const JsonNode& e : list.Elements(CountRule::Exactly(kRemoteConfigFields.size()), "settings")) {
        RemoteConfigEntry entry;
        if (!e.Object("a setting {field, key, default, emptyValue}")) {
            // The blank entry keeps entries.size() equal to the element's index, which the order
            // check below relies on.
            entries.push_back(std::move(entry));
            continue;
        }
        const JsonNode field = e["field"];
        entry.field = field.String();
        // A field's index in the table must equal the number of entries before it: "autoIad" has
        // index 3, so it passes only as the fourth setting. A repeated field therefore fails too.
        const auto known = std::find(kRemoteConfigFields.begin(), kRemoteConfigFields.end(), entry.field);
        if (!entry.field.empty() && known == kRemoteConfigFields.end()) {
            std::string names;
            for (std::string_view f : kRemoteConfigFields) names += (names.empty() ? "" : ", ") + std::string(f);
            field.Fail("one of " + names);
        } else if (!entry.field.empty() && known != kRemoteConfigFields.begin() + static_cast<long>(entries.size())) {
            // Settings are read in a fixed order, and each saved value overwrites what came before.
            field.Fail(std::string(kRemoteConfigFields[entries.size()]) + " (the settings' fixed order)");
        }
        const JsonNode key = e["key"];
        entry.key = key.String();
        // Empty keys stay out of the set, so two of them do not count as duplicates.
        if (!entry.key.empty() && !keys.insert(entry.key).second) key.Fail("a key not used by another setting");
        const JsonNode def = e["default"];
        entry.defaultValue = def.String();
        if (def.present() && !IsIntegerText(entry.defaultValue)) def.Fail(kInteger);
        const JsonNode empty = e["emptyValue"];
        // Without an emptyValue the entry takes defaultValue, which was tested above, so only a
        // written one is tested here.
        entry.emptyValue = empty.StringOr(entry.defaultValue);
        if (empty.present() && !IsIntegerText(entry.emptyValue)) empty.Fail(kInteger);
        entries.push_back(std::move(entry));
    }
    data.remoteConfig = std::move(entries);
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content

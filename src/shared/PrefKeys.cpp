/*
 * Builds the key names that depend on an index, a mission kind, a tracker id or a given name, and
 * pairs them with their defaults. The results hold std::string because a view of text built here
 * would dangle after the return. Building a key doesn't touch the saved values; only the two
 * unlock helpers do.
 */
#include "shared/PrefKeys.h"

#include <utility>

namespace hideseek::keys {

std::string IndexedKey(std::string_view prefix, int32_t index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

ComputedIntKey DailyMissionKey(MissionTypes kind) {
    std::string key("Daily ");
    key += NameOf(kind);
    return {std::move(key), 0};
}

std::string TrackerKey(std::string_view name, int32_t trackerId) {
    std::string key(name);
    if (trackerId != 0) {
        key += '_';
        key += std::to_string(trackerId);
    }
    return key;
}

ComputedStringKey LastOpenInstanceTime(int32_t trackerId) {
    return {TrackerKey("LastOpenInstanceTime", trackerId), ""};
}

ComputedStringKey DebugTime(int32_t trackerId) {
    return {TrackerKey("DebugTime", trackerId), ""};
}

ComputedStringKey AudioSourceSwitch(std::string_view sourceName) {
    return {std::string(sourceName), "False"};
}

ComputedIntKey RemoteConfigSwitch(std::string_view name) {
    return {std::string(name), 0};
}

bool IsUnlocked(const StringKeyFamily& family, int32_t index) {
    // The match is exact, so "unlocked" counts as locked. A missing key reads as the family's
    // default, which must therefore differ from kUnlocked.
    return family.At(index).Get() == kUnlocked;
}

void MarkUnlocked(const StringKeyFamily& family, int32_t index) {
    family.At(index).Set(kUnlocked);
}

}  // namespace hideseek::keys

/*
 * Loads the pool slots in two passes and looks them up by number. The first pass checks each entry
 * alone and for repeated numbers; the second compares the whole set with the slots the game code
 * relies on. The result is sorted by slot number.
 */
#include "content/PoolData.h"

#include <algorithm>
#include <map>

#include "content/JsonReader.h"

namespace hideseek::content {

// Linear search by slot number, not by vector position; null when no entry has it. The pointer
// goes stale if the vector is changed.
const PoolSlotData* PoolData::Find(int32_t slot) const {
    for (const PoolSlotData& s : slots)
        if (s.slot == slot) return &s;
    return nullptr;
}

Result<PoolData> LoadPool(const std::filesystem::path& file) {
    JsonReader reader(file);
    PoolData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));

    const JsonNode slots = root["slots"];
    // Holds the position in the file's list, which is what error messages and the later lookup in
    // entries need.
    std::map<int32_t, std::size_t> seen;  // slot number -> entry
    const std::vector<JsonNode> entries = slots.Elements(CountRule::AtLeast(1), "pool slots");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JsonNode& e = entries[i];
        PoolSlotData s;
        if (!e.Object("a pool slot {slot, name, prefab, maxLimit, autoDeactivate, offDelay}")) continue;
        const JsonNode number = e["slot"];
        s.slot = number.Int(NumberRange::Between(0, 63));
        s.name = e["name"].String();
        s.prefab = e["prefab"].String();
        s.maxLimit = e["maxLimit"].Int(NumberRange::Between(1, 256));
        s.autoDeactivate = e["autoDeactivate"].Bool();
        s.offDelay = e["offDelay"].FloatOr(0.0f, NumberRange::AtLeast(0));
        s.color = e["color"].ColorOr(s.color);
        s.size = e["size"].FloatOr(1.0f, NumberRange::Above(0));
        // An omitted offDelay reads as 0, so autoDeactivate true without a delay is refused here.
        if (s.autoDeactivate && s.offDelay <= 0.0f)
            e["offDelay"].Fail("a delay > 0 seconds for a slot whose copies come back by themselves");
        if (number.present()) {
            // emplace keeps the first owner: if entries 0 and 3 both say slot 5, entry 3 is
            // refused and the message points to slots[0].
            const auto [it, fresh] = seen.emplace(s.slot, i);
            if (!fresh) number.Fail("a slot number not used before (slots[" + std::to_string(it->second) + "] has it)");
        }
        data.slots.push_back(std::move(s));
    }

    // Runs only while nothing has failed, so every number in seen also has an entry in data.slots
    // and the Find below cannot return null.
    if (reader.ok()) {
        for (const FixedPoolSlot& fixed : kFixedPoolSlots) {
            const auto it = seen.find(fixed.slot);
            if (it == seen.end()) {
                slots.Fail("an entry for slot " + std::to_string(fixed.slot) + " (" + std::string(fixed.holds) + ")");
                continue;
            }
            // A copy the game code returns itself must not also come back on a timer, and one
            // nobody returns must.
            const PoolSlotData& s = *data.Find(fixed.slot);
            // Checked both ways: slot 0 with true is refused, and so is slot 2 with false.
            if (s.autoDeactivate != fixed.autoReturn)
                entries[it->second]["autoDeactivate"].Fail(std::string(fixed.autoReturn ? "true" : "false") + " for slot " +
                                                           std::to_string(fixed.slot) + " (" + std::string(fixed.holds) + ")");
        }
    }
    std::sort(data.slots.begin(), data.slots.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content

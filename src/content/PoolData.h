#pragma once
// The shared effect-object pool's slots (content/pool.json). The slot numbers are fixed by the
// game code (ItemsPooler callers ask for slot 0, 2, 3, ...); what each slot holds is content.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/Result.h"
#include "engine/core/Mathf.h"

namespace hideseek::content {

struct PoolSlotData {
    int32_t slot = 0;
    std::string name;
    std::string prefab;  // what the level code builds for a copy: "ThrowableObject", "Burst", ...
    int32_t maxLimit = 1;        // copies made at start; the most the slot holds
    bool autoDeactivate = false;  // a handed-out copy returns by itself after offDelay
    float offDelay = 0.0f;        // seconds
    engine::Vector3 color{1.0f};
    float size = 1.0f;  // metres across
};

struct PoolData {
    std::vector<PoolSlotData> slots;  // ascending slot numbers
    const PoolSlotData* Find(int32_t slot) const;
};

// A slot the game code uses by number, and whether its copies must come back by themselves.
struct FixedPoolSlot {
    int32_t slot;
    std::string_view holds;
    bool autoReturn;
};
inline constexpr FixedPoolSlot kFixedPoolSlots[] = {
    {0, "the thrown object", false},
    {2, "coin collect burst", true},
    {3, "throwable pickup burst", true},
    {4, "power-up start effect", true},
    {6, "cage release effect", true},
    {8, "coin reward burst", true},
    {9, "speed-boost trail", false},
    {10, "x-ray effect attached to the player", false},
    {12, "throwable hit effect", true},
    {13, "footprint", true},
    {14, "loot ticket", false},
    {16, "trap ring effect", true},
};

Result<PoolData> LoadPool(const std::filesystem::path& file);

}  // namespace hideseek::content

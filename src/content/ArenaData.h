#pragma once
// One arena file (content/levels/*.json) as plain data: the level template's geometry and every
// point the match places something at. Metres, degrees about +Y; the floor is centred on the
// origin with its top at y = 0.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/Result.h"
#include "engine/core/Mathf.h"
#include "shared/Enums.h"

namespace hideseek::content {

// Which fields an arena file must carry.
enum class ArenaKind : int32_t { normal = 0, bonus = 1, boss = 2 };

// A wall or obstacle: a box standing on the floor, turned rotationY degrees about its centre.
struct BoxData {
    engine::Vector3 center{0.0f};
    engine::Vector3 size{1.0f};
    float rotationY = 0.0f;
};

struct PoseData {
    engine::Vector3 position{0.0f};
    float rotationY = 0.0f;
};

struct FloorData {
    engine::Vector2 size{20.0f, 20.0f};  // x by z
    float thickness = 0.5f;              // below y = 0
};

struct ThrowablePickupData {
    engine::Vector3 position{0.0f};
    // Index into content/throwables.json, checked but not shown: every pickup shows the player's
    // selected throwable (the saved "CurrentThrowable").
    int32_t throwable = 0;
    int32_t group = 0;      // taking one pickup brings back the others of its group
};

// Two linked portals; a character entering one arrives at the other.
struct PortalPairData {
    engine::Vector3 a{0.0f};
    engine::Vector3 b{0.0f};
    float coolDown = 3.0f;  // seconds before either end works again
};

struct ArenaTheme {
    engine::Vector3 floor{0.78f, 0.80f, 0.84f};
    engine::Vector3 walls{0.36f, 0.45f, 0.62f};
    engine::Vector3 obstacles{0.85f, 0.62f, 0.36f};
};

struct ArenaData {
    std::string name;
    ArenaKind kind = ArenaKind::normal;
    FloorData floor;
    ArenaTheme theme;
    std::vector<BoxData> walls;      // outer boundary and inner walls
    std::vector<BoxData> obstacles;  // crates, shelves, pillars

    // Normal and boss arenas.
    int32_t levelThreshold = 0;
    PoseData seekerPosition;                // where the player's bodies stand
    PoseData grendlaPosition;               // the extra computer character; the computer seeker starts here when the player hides
    std::vector<PoseData> HiderPositions;  // exactly 5; entry i places computer hider i
    engine::Vector3 arrow{0.0f};
    std::vector<engine::Vector3> powerUpSlots;  // at least 6; pickup k starts at slot k
    std::vector<PowerUps> hiderPowerUps;        // pickups placed when the player hides
    std::vector<PowerUps> seekerPowerUps;       // pickups placed when the player seeks
    std::vector<ThrowablePickupData> throwables;
    std::optional<engine::Vector3> key;
    std::vector<engine::Vector3> tickets;  // loot-ticket spots
    std::vector<PortalPairData> portals;

    // Every arena kind.
    std::vector<engine::Vector3> coins;
    int32_t coinValue = 10;  // coins added per coin picked up
    // Seconds on the match clock when a match on this arena starts. The clock runs timmerValue
    // (2) times faster than game time, so 60 lasts 30 s of play.
    float matchClock = 60.0f;
    // Normal and boss arenas: the computer seeker chases the player's hider itself.
    bool hardMode = false;

    // Boss arena.
    std::vector<PoseData> bossHiderLevelObjectives;  // at least 5; entry 4 is the boss seeker's
    PoseData bossSeekerLevelObjective;

    // Bonus arena.
    PoseData playerStart;
};

inline constexpr int kHiderCount = 5;
inline constexpr int kMinPowerUpSlots = 6;

// Loads and checks an arena: field types, counts, and that every point stands on open floor
// (ArenaGeometry::kClearance from every box, inside the floor).
Result<ArenaData> LoadArena(const std::filesystem::path& file, ArenaKind kind);

}  // namespace hideseek::content

namespace hideseek {

template <>
struct EnumTable<content::ArenaKind> {
    static constexpr std::array<EnumEntry<content::ArenaKind>, 3> kEntries{{
        {content::ArenaKind::normal, "normal"},
        {content::ArenaKind::bonus, "bonus"},
        {content::ArenaKind::boss, "boss"},
    }};
};

}  // namespace hideseek

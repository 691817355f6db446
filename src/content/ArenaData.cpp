/*
 * Reads one arena file into ArenaData and refuses fields that are malformed or do not fit the
 * arena. The order is fixed by what each step is measured against: the floor first, then the boxes
 * against the floor, then the points against both. The reader's error count links the steps: once
 * it has grown past the value noted before the floor, the later geometry checks are switched off.
 * The kind given by the caller decides which groups of fields are read.
 */
#include "content/ArenaData.h"

#include <cmath>
#include <string>

#include "content/ArenaGeometry.h"
#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

constexpr std::string_view kBox = "a box {center, size, rotationY}";
constexpr std::string_view kPose = "a pose {position, rotationY}";

// An arena is built into a navmesh over the bounds of all its boxes, at a few cells per metre: a
// box far away or a huge floor would ask for a grid of billions of cells.
constexpr float kMaxFloorSide = 200.0f;
constexpr float kMaxFloorThickness = 10.0f;
// Limits the y of a box's top, not the box's own height: a box 2 m tall centred at y = 19.5 tops
// out at 20.5 and is refused.
constexpr float kMaxBoxHeight = 20.0f;
// How far a box may reach past the floor's edge.
constexpr float kBoxMargin = 1.0f;

// `floor` null: the floor was refused, so nothing is measured against it.
BoxData ReadBox(const JsonNode& node, const FloorData* floor) {
    // A node that is not a box yields the default one, which the caller still stores, so list
    // indices keep matching the file.
    BoxData box;
    if (!node.Object(kBox)) return box;
    box.center = node["center"].Point();
    box.size = node["size"].Size();
    box.rotationY = node["rotationY"].FloatOr(0.0f, NumberRange::Between(-360, 360));
    // This needs only y = 0, so it comes before the return for an unknown floor. A box 2 m tall
    // centred at y = -1 has its top at exactly 0 and is refused.
    if (box.center.y + box.size.y * 0.5f <= 0.0f) node.Fail("a box that rises above the floor (top above y = 0)");
    if (!floor) return box;
    // The turned footprint's half extents along x and z, and the box's height range.
    const float turn = box.rotationY * 3.14159265f / 180.0f, c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    // Each half extent adds what both sides project onto that axis. A box 4 by 1 m turned 90
    // degrees has c = 0 and s = 1, giving ex = 0.5 and ez = 2; the absolute values make a turn of
    // -90 give the same.
    const float ex = 0.5f * (box.size.x * c + box.size.z * s), ez = 0.5f * (box.size.x * s + box.size.z * c);
    const float top = box.center.y + box.size.y * 0.5f, bottom = box.center.y - box.size.y * 0.5f;
    // On a 20 m wide floor the limit along x is 10 + 1 = 11, so a box with ex = 0.5 may have its
    // centre at most 10.5 from the middle.
    const bool inside = std::abs(box.center.x) + ex <= floor->size.x * 0.5f + kBoxMargin &&
                        std::abs(box.center.z) + ez <= floor->size.y * 0.5f + kBoxMargin && top <= kMaxBoxHeight &&
                        bottom >= -floor->thickness - kBoxMargin;
    if (!inside)
        node.Fail("a box over the floor (reaching at most " + std::to_string(static_cast<int>(kBoxMargin)) +
                  " m past its edge, between its underside and " + std::to_string(static_cast<int>(kMaxBoxHeight)) +
                  " m up)");
    return box;
}

// With required set, the list must hold at least one box; otherwise it may be empty.
std::vector<BoxData> ReadBoxes(const JsonNode& node, bool required, const FloorData* floor) {
    std::vector<BoxData> boxes;
    for (const JsonNode& e : required ? node.Elements(CountRule::AtLeast(1), "boxes")
                                      : node.ElementsOr(CountRule::Any(), "boxes"))
        boxes.push_back(ReadBox(e, floor));
    return boxes;
}

PoseData ReadPose(const JsonNode& node) {
    PoseData pose;
    if (!node.Object(kPose)) return pose;
    pose.position = node["position"].Point();
    pose.rotationY = node["rotationY"].FloatOr(0.0f, NumberRange::Between(-360, 360));
    return pose;
}

// The fallback serves only a field that is left out; a list that is present but empty is refused.
// File order and repeated names are kept.
std::vector<PowerUps> ReadPowerUpList(const JsonNode& node, std::vector<PowerUps> fallback) {
    if (!node.present()) return fallback;
    std::vector<PowerUps> out;
    for (const JsonNode& e : node.Elements(CountRule::AtLeast(1), "power-up names")) {
        const PowerUps p = e.Enum(PowerUps::none);
        if (p == PowerUps::none && e.present()) e.Fail("a power-up other than none");
        out.push_back(p);
    }
    return out;
}

// Every placed point is checked against the floor and the boxes once they are read; `node` names
// the field in the message. With a refused floor or box the geometry is unknown and every point
// would fail for that one reason, so placements are then left unchecked.
struct Placement {
    // A reference to the arena still being filled: the floor, walls and obstacles must be complete
    // before the first Check.
    const ArenaData& arena;
    bool geometryKnown;

    void Check(const JsonNode& node, const engine::Vector3& p) const {
        // An absent field holds a default position, and measuring that would add a misleading
        // message about a point nobody wrote.
        if (!geometryKnown || !node.present()) return;
        const std::string problem = ArenaGeometry::PlacementProblem(arena, p);
        if (!problem.empty()) node.Fail(problem);
    }
};

// Reads what normal and boss arenas share. Each point is checked right after it is read, against
// the node it came from, so a refusal names that exact field.
void ReadMatchFields(const JsonNode& root, ArenaData& arena, const Placement& place) {
    // With five hiders the accepted range is 0 to 4.
    arena.levelThreshold = root["levelThreshold"].Int(NumberRange::Between(0, kHiderCount - 1));

    const JsonNode seeker = root["seekerPosition"];
    arena.seekerPosition = ReadPose(seeker);
    place.Check(seeker["position"], arena.seekerPosition.position);

    const JsonNode grendla = root["grendlaPosition"];
    arena.grendlaPosition = ReadPose(grendla);
    place.Check(grendla["position"], arena.grendlaPosition.position);

    const std::vector<JsonNode> hiders = root["HiderPositions"].Elements(CountRule::Exactly(kHiderCount), "poses");
    for (const JsonNode& h : hiders) {
        // The pose is stored even when refused, so entry i keeps belonging to computer hider i.
        arena.HiderPositions.push_back(ReadPose(h));
        place.Check(h["position"], arena.HiderPositions.back().position);
    }

    const JsonNode arrow = root["arrow"];
    arena.arrow = arrow.Point();
    place.Check(arrow, arena.arrow);

    for (const JsonNode& s : root["powerUpSlots"].Elements(CountRule::AtLeast(kMinPowerUpSlots), "points")) {
        arena.powerUpSlots.push_back(s.Point());
        place.Check(s, arena.powerUpSlots.back());
    }
    arena.hiderPowerUps = ReadPowerUpList(root["hiderPowerUps"], {PowerUps::invisible, PowerUps::speedbooster, PowerUps::PassingWall});
    arena.seekerPowerUps = ReadPowerUpList(root["seekerPowerUps"], {PowerUps::xray, PowerUps::speedbooster, PowerUps::PassingWall});

    for (const JsonNode& t : root["throwables"].ElementsOr(CountRule::Any(), "throwable pickups")) {
        ThrowablePickupData pickup;
        if (t.Object("a throwable pickup {position, throwable, group}")) {
            pickup.position = t["position"].Point();
            pickup.throwable = t["throwable"].Int(NumberRange::AtLeast(0));
            // Pickups that name no group all share group 0.
            pickup.group = t["group"].IntOr(0, NumberRange::AtLeast(0));
            place.Check(t["position"], pickup.position);
        }
        arena.throwables.push_back(pickup);
    }

    const JsonNode key = root["key"];
    // A normal arena must have a key, so the read runs even when the field is absent. A boss arena
    // without one skips it and leaves the optional empty.
    if (arena.kind == ArenaKind::normal || key.present()) {
        arena.key = key.Point();
        place.Check(key, *arena.key);
    }

    for (const JsonNode& t : root["tickets"].ElementsOr(CountRule::Any(), "points")) {
        arena.tickets.push_back(t.Point());
        place.Check(t, arena.tickets.back());
    }

    for (const JsonNode& pNode : root["portals"].ElementsOr(CountRule::Any(), "portal pairs")) {
        PortalPairData pair;
        if (pNode.Object("a portal pair {a, b, coolDown}")) {
            pair.a = pNode["a"].Point();
            pair.b = pNode["b"].Point();
            pair.coolDown = pNode["coolDown"].FloatOr(3.0f, NumberRange::AtLeast(0));
            // Each end is checked as its own field, while the spacing rule concerns both and is
            // reported on the pair. Ends 2.9 m apart are refused, exactly 3 m passes.
            place.Check(pNode["a"], pair.a);
            place.Check(pNode["b"], pair.b);
            // Ends closer than this would throw a character straight back into the other portal.
            if (engine::Vec3::Distance(pair.a, pair.b) < 3.0f) pNode.Fail("portal ends at least 3 m apart");
        }
        arena.portals.push_back(pair);
    }
}

void ReadBossFields(const JsonNode& root, ArenaData& arena, const Placement& place) {
    // At least five are needed because ArenaNavigation uses entry 4 as the start that other places
    // are reached from.
    for (const JsonNode& e : root["bossHiderLevelObjectives"].Elements(CountRule::AtLeast(kHiderCount), "poses")) {
        arena.bossHiderLevelObjectives.push_back(ReadPose(e));
        place.Check(e["position"], arena.bossHiderLevelObjectives.back().position);
    }
    const JsonNode seeker = root["bossSeekerLevelObjective"];
    arena.bossSeekerLevelObjective = ReadPose(seeker);
    place.Check(seeker["position"], arena.bossSeekerLevelObjective.position);
}

}  // namespace

Result<ArenaData> LoadArena(const std::filesystem::path& file, ArenaKind kind) {
    JsonReader reader(file);
    ArenaData arena;
    arena.kind = kind;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(arena));

    arena.name = root["name"].String();
    // Noted after the name is read, so a bad name does not switch off the geometry checks.
    const std::size_t errorsBeforeGeometry = reader.errors().size();
    const JsonNode floor = root["floor"];
    if (floor.Object("a floor {size, thickness}")) {
        const JsonNode size = floor["size"];
        arena.floor.size = size.Size2();
        // A side of exactly 200 m passes. A larger floor is replaced by 1 by 1 m, and the recorded
        // error keeps boxes and points from being measured against that size.
        if (arena.floor.size.x > kMaxFloorSide || arena.floor.size.y > kMaxFloorSide) {
            size.Fail("[width, depth] of at most " + std::to_string(static_cast<int>(kMaxFloorSide)) + " m each");
            arena.floor.size = engine::Vector2(1.0f);
        }
        arena.floor.thickness = floor["thickness"].FloatOr(
            0.5f, NumberRange{0.0, kMaxFloorThickness, true});
    }
    // The theme is optional, and so is each colour in it: one that is left out keeps its default
    // from ArenaTheme.
    const JsonNode theme = root["theme"];
    if (theme.present() && theme.Object("a theme {floor, walls, obstacles}")) {
        arena.theme.floor = theme["floor"].ColorOr(arena.theme.floor);
        arena.theme.walls = theme["walls"].ColorOr(arena.theme.walls);
        arena.theme.obstacles = theme["obstacles"].ColorOr(arena.theme.obstacles);
    }
    // Null as soon as anything since the noted count was refused. The pointer aims into the local
    // arena, which is not moved away until the final return.
    const FloorData* floorKnown = reader.errors().size() == errorsBeforeGeometry ? &arena.floor : nullptr;
    arena.walls = ReadBoxes(root["walls"], true, floorKnown);
    arena.obstacles = ReadBoxes(root["obstacles"], false, floorKnown);

    // The count is compared again because reading the boxes may have added errors. The flag is
    // then fixed, so one badly placed point does not stop the checks of the others.
    const Placement place{arena, reader.errors().size() == errorsBeforeGeometry};
    // A boss arena passes through both readers; a bonus arena through neither, leaving those
    // fields at their defaults.
    if (kind != ArenaKind::bonus) ReadMatchFields(root, arena, place);
    if (kind == ArenaKind::boss) ReadBossFields(root, arena, place);
    if (kind == ArenaKind::bonus) {
        const JsonNode start = root["playerStart"];
        arena.playerStart = ReadPose(start);
        place.Check(start["position"], arena.playerStart.position);
    }

    // The bonus arena is nothing but coins; elsewhere they are optional.
    const JsonNode coins = root["coins"];
    const auto coinNodes = kind == ArenaKind::bonus ? coins.Elements(CountRule::AtLeast(1), "points")
                                                    : coins.ElementsOr(CountRule::Any(), "points");
    for (const JsonNode& c : coinNodes) {
        arena.coins.push_back(c.Point());
        place.Check(c, arena.coins.back());
    }
    arena.coinValue = root["coinValue"].IntOr(10, NumberRange::AtLeast(1));
    // These are clock seconds. At the doubled speed described for matchClock, the range of 10 to
    // 600 means 5 to 300 s of play.
    arena.matchClock = root["matchClock"].FloatOr(60.0f, NumberRange::Between(10.0, 600.0));
    if (kind != ArenaKind::bonus) arena.hardMode = root["hardMode"].BoolOr(false);

    return reader.Finish(std::move(arena));
}

}  // namespace hideseek::content

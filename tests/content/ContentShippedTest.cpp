// The content folder that ships with the game: it loads cleanly, every arena is playable as laid
// out, and the roster is the one the saved character indices refer to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/ArenaGeometry.h"
#include "content/ContentLibrary.h"
#include "shared/PlayerNames.h"

namespace {

using namespace hideseek::content;
using engine::Vector3;

// Loads the content on the first call and shares it, read-only, between all tests here. The static
// lifetime also matters to AllArenas, whose pointers lead into this object.
const ContentLibrary& Shipped() {
    static const ContentLibrary lib = ContentLibrary::Load();
    return lib;
}

TEST(ContentShipped, LoadsWithoutErrorsOrWarnings) {
    const ContentLibrary& lib = Shipped();
    EXPECT_THAT(lib.errors(), ::testing::IsEmpty());
    // Stricter than loading needs: a warning alone is enough to fail.
    EXPECT_THAT(lib.warnings(), ::testing::IsEmpty());
}

TEST(ContentShipped, HasEnoughArenasToPlay) {
    const ContentLibrary& lib = Shipped();
    EXPECT_GE(lib.levels().size(), 12u);
    EXPECT_GE(lib.bonus().coins.size(), 40u) << "the bonus arena is a coin arena";
    int withPortals = 0;
    // Counts arenas that have a portal, not portals: one arena with three pairs still adds 1.
    for (const ArenaData& a : lib.levels()) withPortals += a.portals.empty() ? 0 : 1;
    EXPECT_GE(withPortals, 2);
}

// Every normal arena has its own layout: a copied file would play the same level twice.
TEST(ContentShipped, ArenaLayoutsAreAllDifferent) {
    std::set<std::string> names, layouts;
    for (const ArenaData& a : Shipped().levels()) {
        // A text fingerprint of the boxes in file order. Heights are left out, so arenas that
        // differ only in how tall their boxes are count as the same layout, while the same boxes
        // listed in another order count as different.
        std::string layout;
        for (const auto* list : {&a.walls, &a.obstacles})
            for (const BoxData& b : *list)
                layout += std::to_string(b.center.x) + "," + std::to_string(b.center.z) + "," + std::to_string(b.size.x) + "," +
                          std::to_string(b.size.z) + "," + std::to_string(b.rotationY) + ";";
        // insert reports false in second when the value is already in the set, so the failure
        // names the later arena of a matching pair.
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
        EXPECT_TRUE(layouts.insert(layout).second) << a.name << " repeats another arena's walls and obstacles";
    }
}

// Pairs a position with its path in the arena file, so a failure tells which entry to move.
struct NamedPoint {
    std::string field;
    Vector3 point;
};

// Flattens an arena into one list, so that the floor check needs a single loop. A new kind of
// placed object has to be added here to be covered by it.
std::vector<NamedPoint> PlacedPoints(const ArenaData& a) {
    std::vector<NamedPoint> out;
    auto add = [&](const std::string& field, const Vector3& p) { out.push_back({field, p}); };
    // The getter pulls the position out of each element, which lets poses, pickups and plain
    // points share one loop. Paths are indexed as in the loader's messages, e.g. "coins[3]".
    auto addEach = [&](const std::string& field, const auto& list, auto get) {
        for (std::size_t i = 0; i < list.size(); ++i) add(field + "[" + std::to_string(i) + "]", get(list[i]));
    };
    const auto self = [](const Vector3& p) { return p; };
    const auto pose = [](const PoseData& p) { return p.position; };
    // A bonus arena contributes only its start and its coins. A boss arena goes through the else
    // branch like a normal one and then adds its objectives below.
    if (a.kind == ArenaKind::bonus) add("playerStart", a.playerStart.position);
    else {
        add("seekerPosition", a.seekerPosition.position);
        addEach("HiderPositions", a.HiderPositions, pose);
        add("arrow", a.arrow);
        addEach("powerUpSlots", a.powerUpSlots, self);
        addEach("throwables", a.throwables, [](const ThrowablePickupData& t) { return t.position; });
        // The key is optional and may be read only when set; BossFixture, for one, has none.
        if (a.key) add("key", *a.key);
        for (std::size_t i = 0; i < a.portals.size(); ++i) {
            add("portals[" + std::to_string(i) + "].a", a.portals[i].a);
            add("portals[" + std::to_string(i) + "].b", a.portals[i].b);
        }
    }
    if (a.kind == ArenaKind::boss) {
        addEach("bossHiderLevelObjectives", a.bossHiderLevelObjectives, pose);
        add("bossSeekerLevelObjective", a.bossSeekerLevelObjective.position);
    }
    addEach("coins", a.coins, self);
    return out;
}

// levels() holds neither the bonus nor the boss arena, so both are added by hand. The pointers
// stay valid because Shipped() never reloads.
std::vector<const ArenaData*> AllArenas() {
    std::vector<const ArenaData*> out;
    for (const ArenaData& a : Shipped().levels()) out.push_back(&a);
    out.push_back(&Shipped().bonus());
    out.push_back(&Shipped().boss());
    return out;
}

// The geometric check, done here on the loaded data rather than trusted to the loader: every
// point inside the floor and outside every box by the clearance.
TEST(ContentShipped, EveryPointStandsOnOpenFloor) {
    for (const ArenaData* a : AllArenas()) {
        const std::vector<NamedPoint> points = PlacedPoints(*a);
        // With no points the loop below would pass without checking anything.
        ASSERT_FALSE(points.empty()) << a->name;
        for (const NamedPoint& p : points) {
            // Adds the arena and the field path to failures in this pass, since the two distances
            // alone would not say which point is wrong.
            SCOPED_TRACE(a->name + ": " + p.field);
            EXPECT_GE(ArenaGeometry::FloorMargin(a->floor, p.point), ArenaGeometry::kClearance);
            for (const auto* list : {&a->walls, &a->obstacles})
                for (const BoxData& b : *list) EXPECT_GE(ArenaGeometry::FootprintDistance(b, p.point), ArenaGeometry::kClearance);
        }
    }
}

TEST(ContentShipped, ArenasAreSizedForTheMatch) {
    for (const ArenaData* a : AllArenas()) {
        SCOPED_TRACE(a->name);
        // size is [width, depth], so its y is the depth along z and not a height.
        EXPECT_GE(a->floor.size.x, 20.0f);
        EXPECT_LE(a->floor.size.x, 30.0f);
        EXPECT_GE(a->floor.size.y, 20.0f);
        EXPECT_LE(a->floor.size.y, 30.0f);
    }
}

TEST(ContentShipped, RosterMatchesTheModelNames) {
    const ContentLibrary& lib = Shipped();
    const auto& characters = lib.roster().characters;
    // The counts are checked first and stop the test, because the loop indexes both lists by the
    // same i. Adding a character means changing both numbers.
    ASSERT_EQ(characters.size(), 61u);
    ASSERT_EQ(lib.playerNames().size(), 61u);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Position, index and name have to agree in the roster, the name list and PlayerModelName.
        // Swapping two characters would make a saved index show a different one.
        EXPECT_EQ(characters[i].index, static_cast<int>(i));
        EXPECT_EQ(characters[i].name, lib.playerNames()[i]);
        EXPECT_EQ(characters[i].name, hideseek::PlayerModelName(static_cast<int64_t>(i)));
    }
}

}  // namespace

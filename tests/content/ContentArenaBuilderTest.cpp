// The arena as scene objects: solid boxes where the file puts them (turned as it says), markers
// on the points, and for every shipped arena a navmesh on which the seeker can reach every hider.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "content/ContentTestFiles.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "shared/GameLayers.h"

namespace {

using namespace content_test;
using namespace hideseek::content;
using engine::Vector3;

// Arena data is turned into scene objects and checked from outside, with rays, transform lookups
// and navmesh paths. Small JSON fixtures go through a temporary file and LoadArena before
// ArenaBuilder::Build, while the shipped arenas come from one library loaded once and shared by
// the parameterised test. Both fixture classes reset the time, register the layers and make their
// scene current before anything is built. If a fixture document fails to load, LoadFixture records
// the failure and returns a default ArenaData, so the calling test runs on.
ArenaData LoadFixture(const json& doc, ArenaKind kind) {
    TempDir dir;
    auto result = LoadArena(dir.Write("arena.json", doc), kind);
    EXPECT_TRUE(result.ok()) << (result.errors().empty() ? "" : result.errors().front());
    return result.ok() ? std::move(result).value() : ArenaData{};
}

class ContentArenaBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
    }
    // GoogleTest makes a new fixture object per test, so boxes built by one test are not in the
    // next one's scene.
    engine::Scene scene{"arena"};
};

// A ray from `origin` along `direction`: what it hits first and how far away.
struct Hit {
    // On a miss the defaults stay: distance 0, an empty name and layer -1, so a failed ray cannot
    // pass for a real layer.
    bool hit = false;
    float distance = 0.0f;
    std::string name;
    int layer = -1;
};
Hit Cast(const Vector3& origin, const Vector3& direction) {
    engine::RaycastHit h;
    Hit out;
    // Rays end after 50 m; anything farther counts as a miss.
    out.hit = engine::Physics::Raycast(origin, direction, h, 50.0f);
    if (out.hit) {
        out.distance = h.distance;
        out.name = h.collider->gameObject().name;
        out.layer = h.collider->gameObject().layer();
    }
    return out;
}

TEST_F(ContentArenaBuilder, BoxesStandWhereTheFileSaysAndBlockOnTheirLayers) {
    json doc = ArenaFixture();
    // Turned 90 degrees this crate spans x -7.2..-6.8; unturned it would span x -8..-6.
    doc["obstacles"] = {Box(-7, 2, 2, 0.4, 90)};
    ArenaBuilder::Build(scene, LoadFixture(doc, ArenaKind::normal));

    // From z = -5 a distance of 4.8 puts the near face at z = -0.2.
    const Hit middle = Cast({0, 1, -5}, {0, 0, 1});
    EXPECT_TRUE(middle.hit);
    EXPECT_NEAR(middle.distance, 4.8f, 1e-3f);
    // Names are the kind of box plus its index in the file's list: this is walls[4], and the crate
    // below is obstacles[0].
    EXPECT_EQ(middle.name, "Wall 4");
    EXPECT_EQ(middle.layer, hideseek::layers::Wall);

    // From x = -9 the turned crate begins at x = -7.2, 1.8 m away. Had the rotation been dropped,
    // its face would be at x = -8 and the distance 1.0.
    const Hit crate = Cast({-9, 1, 2}, {1, 0, 0});
    EXPECT_NEAR(crate.distance, 1.8f, 1e-3f);
    EXPECT_EQ(crate.name, "Obstacle 0");
    // Obstacles share the Wall layer with the walls, so a layer filter cannot tell them apart; the
    // name can.
    EXPECT_EQ(crate.layer, hideseek::layers::Wall);

    const Hit boundary = Cast({0, 1, 5}, {0, 0, 1});
    EXPECT_NEAR(boundary.distance, 4.6f, 1e-3f);  // inner face of walls[0] at z = 9.6

    const Hit floor = Cast({5, 3, 5}, {0, -1, 0});
    EXPECT_NEAR(floor.distance, 3.0f, 1e-3f);  // the floor's top is y = 0
    EXPECT_EQ(floor.name, "Floor");
    EXPECT_EQ(floor.layer, hideseek::layers::Ground);
}

TEST_F(ContentArenaBuilder, MarkersStandOnThePointsFacingTheirRotation) {
    engine::GameObject* root = ArenaBuilder::Build(scene, LoadFixture(BossFixture(), ArenaKind::boss));
    struct Expect {
        const char* path;
        Vector3 position;
        Vector3 forward;
    };
    // Entries of a list are found by their index as the last part of the path. An unturned marker
    // faces +z, and a rotationY of 90 turns that to +x, as the first row shows.
    for (const Expect& e : {Expect{"Points/HiderPositions/1", {6, 0, 6}, {1, 0, 0}},  // rotationY 90
                            Expect{"Points/SeekerPosition", {0, 0, -7}, {0, 0, 1}},
                            Expect{"Points/Arrow", {2, 0, -7}, {0, 0, 1}},
                            Expect{"Points/Coins/1", {0, 0, 3}, {0, 0, 1}},
                            Expect{"Points/BossHiderLevelObjectives/4", {0, 0, 6}, {0, 0, 1}},
                            Expect{"Points/BossSeekerLevelObjective", {0, 0, -7}, {0, 0, 1}}}) {
        SCOPED_TRACE(e.path);
        const engine::Transform* t = root->transform().Find(e.path);
        // The checks below dereference t, so a missing marker has to end the test here.
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(engine::Vec3::Distance(t->position(), e.position), 0.0f, 1e-4f);
        EXPECT_NEAR(engine::Vec3::Distance(t->forward(), e.forward), 0.0f, 1e-4f);
    }
    // A point the arena lacks gets no marker at all instead of one at the origin, so users of Find
    // must expect null for it.
    EXPECT_EQ(root->transform().Find("Points/Key"), nullptr) << "the boss fixture has no key";
    EXPECT_EQ(root->transform().Find("Points/PlayerStart"), nullptr) << "only the bonus arena has a player start";
}

TEST_F(ContentArenaBuilder, BuildsUnderTheGivenParent) {
    engine::GameObject* level = scene.CreateGameObject("Level");
    // An offset along x alone makes the expected world positions easy to derive: the player start
    // at (0, 0, -7) must end up at (100, 0, -7).
    level->transform().SetLocalPosition({100, 0, 0});
    engine::GameObject* root = ArenaBuilder::Build(scene, LoadFixture(BonusFixture(), ArenaKind::bonus), &level->transform());

    EXPECT_EQ(root->transform().parent(), &level->transform());
    const engine::Transform* start = root->transform().Find("Points/PlayerStart");
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(engine::Vec3::Distance(start->position(), Vector3(100, 0, -7)), 0.0f, 1e-4f);
    // Rays are cast in world space, so this one starts at x = 100 and must measure the same 4.8 m
    // as in the arena built without a parent.
    EXPECT_NEAR(Cast({100, 1, -5}, {0, 0, 1}).distance, 4.8f, 1e-3f);  // walls moved with it
}

// ---- every shipped arena on a navmesh

struct ShippedArena {
    std::string name;
    // Not owned: points into the static library returned by Shipped.
    const ArenaData* arena;
};
// GoogleTest prints parameters through this, so failures show the arena's name.
void PrintTo(const ShippedArena& a, std::ostream* os) { *os << a.name; }

const ContentLibrary& Shipped() {
    // The spawns are what this file checks.
    static const ContentLibrary lib = ContentLibrary::Load(ContentLibrary::DefaultRoot(), ContentLibrary::Spawns::unchecked);
    return lib;
}

// Called when GoogleTest expands the parameterised suite, before any test body runs, so the
// content is loaded by then even if other tests are selected.
std::vector<ShippedArena> ShippedArenas() {
    std::vector<ShippedArena> out;
    const auto& levels = Shipped().levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        char name[32];
        // Counts from 1 with two digits: index 0 becomes level01 and index 11 level12. The name
        // also ends up in the test's name.
        std::snprintf(name, sizeof name, "level%02zu", i + 1);
        out.push_back({name, &levels[i]});
    }
    out.push_back({"bonus", &Shipped().bonus()});
    out.push_back({"boss", &Shipped().boss()});
    return out;
}

class ContentShippedNavMesh : public ::testing::TestWithParam<ShippedArena> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
    }
    engine::Scene scene{"arena"};
};

// Hider points are where the hiders start; the rest (pickups, key, portal ends, coins, boss
// points) must be reachable too or the match places something nobody can take.
std::vector<std::pair<std::string, Vector3>> Targets(const ArenaData& a) {
    std::vector<std::pair<std::string, Vector3>> out;
    // Adds the entries of one list as "field[i]", so a failure names the place in the file to
    // correct. The get argument hides that lists hold poses, plain points or larger records. An
    // empty list adds nothing.
    auto each = [&](const std::string& field, const auto& list, auto get) {
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back({field + "[" + std::to_string(i) + "]", get(list[i])});
    };
    const auto pose = [](const PoseData& p) { return p.position; };
    const auto self = [](const Vector3& p) { return p; };
    // The member exists for every kind of arena, so the kind has to decide; a bonus arena would
    // otherwise contribute a position it does not use.
    if (a.kind != ArenaKind::bonus) out.push_back({"grendlaPosition", a.grendlaPosition.position});
    each("HiderPositions", a.HiderPositions, pose);
    each("powerUpSlots", a.powerUpSlots, self);
    each("throwables", a.throwables, [](const ThrowablePickupData& t) { return t.position; });
    if (a.key) out.push_back({"key", *a.key});
    // Both ends of a pair are listed, since one can be reachable while the other is walled in.
    each("portals.a", a.portals, [](const PortalPairData& p) { return p.a; });
    each("portals.b", a.portals, [](const PortalPairData& p) { return p.b; });
    each("bossHiderLevelObjectives", a.bossHiderLevelObjectives, pose);
    if (a.kind == ArenaKind::boss) out.push_back({"bossSeekerLevelObjective", a.bossSeekerLevelObjective.position});
    each("coins", a.coins, self);
    return out;
}

TEST_P(ContentShippedNavMesh, EveryPointIsReachableFromWhereThePlayerStarts) {
    const ArenaData& arena = *GetParam().arena;
    // Checked before building: with errors in the content, the navmesh results below would mean
    // little.
    ASSERT_TRUE(Shipped().ok());
    engine::GameObject* root = ArenaBuilder::Build(scene, arena);
    // The surface is added and built after ArenaBuilder::Build, because the mesh has to take the
    // arena's boxes into account.
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(surface->BuildNavMesh());

    // A placed point lies on the mesh itself: within a cell of it sideways, just above the floor.
    auto onMesh = [](const Vector3& p) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(p, hit, 0.5f)) return false;
        // SamplePosition accepts mesh up to 0.5 m away, which alone would pass a point beside the
        // mesh. With the nearest mesh 0.3 m to the side, the sample succeeds but this test fails.
        // Height is left out of the distance, so a mesh slightly above or below the floor does no
        // harm.
        return std::hypot(hit.position.x - p.x, hit.position.z - p.z) < 0.2f;
    };
    // The bonus arena starts from the player's own point, the other kinds from the seeker's.
    const Vector3 start = arena.kind == ArenaKind::bonus ? arena.playerStart.position : arena.seekerPosition.position;
    // Every path below begins here, so a start off the mesh ends the test instead of failing once
    // per target.
    ASSERT_TRUE(onMesh(start));

    for (const auto& [field, p] : Targets(arena)) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(onMesh(p));
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(start, p, engine::NavMesh::AllAreas, path));
        // A true return from CalculatePath is not taken as proof; the path must also be marked
        // complete.
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
        ASSERT_FALSE(path.corners.empty());
        // The path must end at the target itself, within 0.2 m sideways. The check for empty
        // corners comes first because back() on an empty vector is undefined.
        EXPECT_LT(std::hypot(path.corners.back().x - p.x, path.corners.back().z - p.z), 0.2f);
    }
}

// The arena name becomes the test's suffix, so names must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Content, ContentShippedNavMesh, ::testing::ValuesIn(ShippedArenas()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

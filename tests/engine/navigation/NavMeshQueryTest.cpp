#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavTestArena.h"

using namespace engine;

namespace {

class NavMeshQueryTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }

    bool Load(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {}) {
        const std::vector<unsigned char> data = NavMeshBuilder::Build(sources, settings);
        return !data.empty() && scene.System<NavigationSystem>().Load(data, this);
    }

    Scene scene{"NavMeshQueryTest"};
};

// Recast alone leaves the mesh a cell height (0.1) above a floor, and the detail pass lifts its
// extra vertices (next to steps) by one more; the mesh must lie on the surfaces themselves.
TEST_F(NavMeshQueryTest, SampleFindsSurfacesAtTheirOwnHeight) {
    struct Case {
        const char* what;
        std::vector<NavMeshBuildSource> sources;
        Vector3 point;
        float surfaceY;
    };
    const Case cases[] = {
        {"bare floor", {navtest::Floor()}, {3, 0.5f, 2}, 0.0f},
        {"floor beside a step", {navtest::Floor(), navtest::Box({0, 0.15f, 0}, {4, 0.3f, 4}, true)}, {3.5f, 0.5f, 0.5f},
         0.0f},
        {"top of the step", {navtest::Floor(), navtest::Box({0, 0.15f, 0}, {4, 0.3f, 4}, true)}, {0.5f, 0.5f, 0.5f},
         0.3f},
    };
    for (const Case& c : cases) {
        Scene local("Case");
        Scene::SetCurrent(&local);  // NavMesh:: queries read the current scene
        ASSERT_TRUE(local.System<NavigationSystem>().Load(NavMeshBuilder::Build(c.sources, {}), this)) << c.what;
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(c.point, hit, 1.0f)) << c.what;
        EXPECT_TRUE(hit.hit);
        EXPECT_NEAR(hit.position.x, c.point.x, 1e-3f) << c.what;
        EXPECT_NEAR(hit.position.z, c.point.z, 1e-3f) << c.what;
        EXPECT_NEAR(hit.position.y, c.surfaceY, 0.02f) << c.what;
        EXPECT_NEAR(hit.distance, c.point.y - hit.position.y, 1e-3f) << c.what;
        EXPECT_EQ(hit.mask & 1, 1) << c.what;
    }
}

// maxDistance bounds the straight-line distance to the mesh, on both sides of it.
TEST_F(NavMeshQueryTest, SampleSucceedsExactlyWithinMaxDistance) {
    ASSERT_TRUE(Load({navtest::Floor()}));
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {"1 m above the floor, reach 1.05", {2, 1, 2}, 1.05f, true},
        {"1 m above the floor, reach 0.95", {2, 1, 2}, 0.95f, false},
        // Detour's own nearest-polygon rule discounts the climb height; the distance here must not.
        {"2 m above the floor, reach 1.8", {2, 2, 2}, 1.8f, false},
        {"below the floor", {2, -0.7f, 2}, 0.75f, true},
        // The mesh ends agentRadius (0.5) inside the 10 m edge of the floor.
        {"2.5 m beside the mesh edge, reach 3", {12, 0, 0}, 3.0f, true},
        {"2.5 m beside the mesh edge, reach 2", {12, 0, 0}, 2.0f, false},
        {"beside and above the edge: 3D distance 3.2, reach 3", {12, 2, 0}, 3.0f, false},
        {"far above", {0, 50, 0}, 10.0f, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (found) {
            EXPECT_LE(hit.distance, c.maxDistance) << c.what;
        }
    }
}

TEST_F(NavMeshQueryTest, QueriesFailWithoutANavMesh) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f));
    EXPECT_FALSE(hit.hit);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshQueryTest, AnAreaMaskWithoutTheWalkableAreaFindsNothing) {
    ASSERT_TRUE(Load({navtest::Floor()}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 1.0f, ~1));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 1.0f, 1));
}

// A sample taken on top of a tall box must land on the floor beside it, whatever order the boxes
// come in; only a box marked walkable grows a patch on its top.
TEST_F(NavMeshQueryTest, SampleNearATallBoxLandsOnTheFloorUnlessTheBoxIsWalkable) {
    struct Case {
        const char* what;
        bool boxFirst;
        bool boxWalkable;
        float expectedY;
    };
    const Case cases[] = {
        {"obstacle after the floor", false, false, 0.0f},
        {"obstacle before the floor", true, false, 0.0f},
        {"walkable box", false, true, 3.0f},
    };
    for (const Case& c : cases) {
        Scene local("Case");
        Scene::SetCurrent(&local);  // NavMesh:: queries read the current scene
        // 4 x 4 top: still 3 x 3 after the 0.5 clearance, far over the minimum region area.
        const NavMeshBuildSource box = navtest::Box({0, 1.5f, 0}, {4, 3, 4}, c.boxWalkable);
        std::vector<NavMeshBuildSource> sources = {navtest::Floor()};
        sources.insert(c.boxFirst ? sources.begin() : sources.end(), box);
        const std::vector<unsigned char> data = NavMeshBuilder::Build(sources, {});
        ASSERT_FALSE(data.empty()) << c.what;
        ASSERT_TRUE(local.System<NavigationSystem>().Load(data, this)) << c.what;
        NavMeshHit hit;
        ASSERT_TRUE(local.System<NavigationSystem>().SamplePosition({0.5f, 3.3f, 0.5f}, hit, 5.0f, NavMesh::AllAreas))
            << c.what;
        EXPECT_NEAR(hit.position.y, c.expectedY, 0.05f) << c.what << " at " << hit.position.x << "," << hit.position.z;
        if (!c.boxWalkable) {
            // Outside the box and its clearance ring.
            EXPECT_GE(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 2.5f - 0.2f) << c.what;
        }
    }
}

TEST_F(NavMeshQueryTest, PathGoesRoundTheWallAndRaycastStopsAtIt) {
    ASSERT_TRUE(Load(navtest::FloorWithWall()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -6.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 6.0f, 1e-3f);
    for (const Vector3& c : path.corners)
        if (std::abs(c.x) < 1.0f) {
            EXPECT_GE(std::abs(c.z), 6.0f) << "corner through the wall at z " << c.z;
        }

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-6, 0, 0}, {6, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    // Wall face at x = -0.5, plus the agent clearance.
    EXPECT_NEAR(hit.position.x, -1.0f, 0.2f);
    EXPECT_NEAR(hit.distance, 5.0f, 0.2f);
    EXPECT_LT(hit.normal.x, -0.9f);

    EXPECT_FALSE(NavMesh::Raycast({-6, 0, 8}, {6, 0, 8}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 6.0f, 1e-3f);
}

TEST_F(NavMeshQueryTest, UnreachableTargetGivesAPartialPath) {
    // A walled-in 4 x 4 pen in one corner of the floor.
    std::vector<NavMeshBuildSource> sources = {navtest::Floor(),
                                               navtest::Box({5, 1.5f, 3}, {6, 3, 0.5f}, false),
                                               navtest::Box({5, 1.5f, 7}, {6, 3, 0.5f}, false),
                                               navtest::Box({2, 1.5f, 5}, {0.5f, 3, 4.5f}, false),
                                               navtest::Box({8, 1.5f, 5}, {0.5f, 3, 4.5f}, false)};
    ASSERT_TRUE(Load(sources));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, -6}, {5, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Vec3::Distance(path.corners.back(), {5, 0, 5}), 1.0f);
}

TEST_F(NavMeshQueryTest, BuildWithoutWalkableBoxesGivesNothing) {
    EXPECT_TRUE(NavMeshBuilder::Build({navtest::Wall()}, {}).empty());
    EXPECT_TRUE(NavMeshBuilder::Build({}, {}).empty());
    // Too small for the agent: a 0.8 m ledge with 0.5 m clearance on each side.
    EXPECT_TRUE(NavMeshBuilder::Build({navtest::Box({0, 0, 0}, {0.8f, 1, 0.8f}, true)}, {}).empty());
}

TEST_F(NavMeshQueryTest, LoadRejectsDataThatIsNotATile) {
    ASSERT_TRUE(Load({navtest::Floor()}));
    NavigationSystem& nav = scene.System<NavigationSystem>();
    EXPECT_FALSE(nav.Load(std::vector<unsigned char>(64, 0x5a), this));
    EXPECT_FALSE(nav.Load({}, this));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f)) << "the previous mesh stays";
}

}  // namespace

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject* AddBox(Scene& scene, Transform* parent, const char* name, const Vector3& center, const Vector3& size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A level root carrying the surface, with a 20 x 20 floor (top at y = 0) under it.
struct Level {
    explicit Level(Scene& scene) {
        root = scene.CreateGameObject("Level");
        surface = root->AddComponent<NavMeshSurface>();
        AddBox(scene, &root->transform(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    GameObject* root;
    NavMeshSurface* surface;
};

bool SampleNear(const Vector3& p, float maxDistance, NavMeshHit* out = nullptr) {
    NavMeshHit hit;
    const bool ok = NavMesh::SamplePosition(p, hit, maxDistance);
    if (out) *out = hit;
    return ok;
}

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
};

// Each case adds one 6 x 6 patch at x = 30, away from the level's floor, and says whether the
// build must turn it into navmesh.
TEST_F(NavMeshSurfaceTest, CollectsEnabledSolidStaticBoxesOfItsHierarchyAndLayers) {
    constexpr int kOtherLayer = 9;
    struct Case {
        const char* what;
        std::function<void(Scene&, Level&, GameObject& patch)> setup;
        bool walkable;
    };
    const Case cases[] = {
        {"plain box", [](Scene&, Level&, GameObject&) {}, true},
        {"trigger", [](Scene&, Level&, GameObject& p) { p.GetComponent<BoxCollider>()->SetTrigger(true); }, false},
        {"disabled collider", [](Scene&, Level&, GameObject& p) { p.GetComponent<BoxCollider>()->SetEnabled(false); },
         false},
        {"inactive object", [](Scene&, Level&, GameObject& p) { p.SetActive(false); }, false},
        {"dynamic body", [](Scene&, Level&, GameObject& p) { p.AddComponent<Rigidbody>()->useGravity = false; }, false},
        {"kinematic body", [](Scene&, Level&, GameObject& p) { p.AddComponent<Rigidbody>()->isKinematic = true; },
         true},
        {"layer outside the mask",
         [](Scene&, Level& l, GameObject& p) {
             p.SetLayer(kOtherLayer);
             l.surface->layerMask = ~LayerMask::Bit(kOtherLayer);
         },
         false},
        {"outside the hierarchy", [](Scene&, Level&, GameObject& p) { p.transform().SetParent(nullptr); }, false},
        {"outside the hierarchy, collecting all",
         [](Scene&, Level& l, GameObject& p) {
             p.transform().SetParent(nullptr);
             l.surface->collectObjects = CollectObjects::All;
         },
         true},
    };
    for (const Case& c : cases) {
        Scene scene("Case");
        Scene::SetCurrent(&scene);  // NavMesh:: queries read the current scene
        Level level(scene);
        GameObject* patch = AddBox(scene, &level.root->transform(), "Patch", {30, -0.5f, 0}, {6, 1, 6});
        c.setup(scene, level, *patch);
        ASSERT_TRUE(level.surface->BuildNavMesh()) << c.what;
        EXPECT_TRUE(SampleNear({0, 0, 0}, 0.5f)) << c.what << ": the level floor";
        EXPECT_EQ(SampleNear({30, 0, 0}, 0.5f), c.walkable) << c.what;
    }
}

// A box standing on the floor with its top out of climbing reach is an obstacle: sampling above
// it lands on the floor beside it.
TEST_F(NavMeshSurfaceTest, TallBoxesOnTheFloorAreObstaclesAndLowStepsAreWalkable) {
    constexpr int kObstacleLayer = 10;
    struct Case {
        const char* what;
        Vector3 size;  // of a box standing on the floor at the origin
        bool byHeight;
        bool onObstacleLayer;
        float expectedY;  // of the sample taken just above the box's top
    };
    const Case cases[] = {
        {"crate", {4, 1.5f, 4}, true, false, 0.0f},
        {"crate, height rule off", {4, 1.5f, 4}, false, false, 1.5f},
        {"crate on the obstacle layer, height rule off", {4, 1.5f, 4}, false, true, 0.0f},
        {"low step", {4, 0.3f, 4}, true, false, 0.3f},
    };
    for (const Case& c : cases) {
        Scene scene("Case");
        Scene::SetCurrent(&scene);  // NavMesh:: queries read the current scene
        Level level(scene);
        level.surface->obstaclesByHeight = c.byHeight;
        level.surface->notWalkableLayers = LayerMask::Bit(kObstacleLayer);
        GameObject* box = AddBox(scene, &level.root->transform(), "Box", {0, c.size.y * 0.5f, 0}, c.size);
        if (c.onObstacleLayer) box->SetLayer(kObstacleLayer);
        ASSERT_TRUE(level.surface->BuildNavMesh()) << c.what;
        NavMeshHit hit;
        ASSERT_TRUE(SampleNear({0.3f, c.size.y + 0.2f, 0.3f}, 4.0f, &hit)) << c.what;
        EXPECT_NEAR(hit.position.y, c.expectedY, 0.06f) << c.what;
    }
}

// A patch sunk below the floor and overlapping it must not turn the larger floor into an obstacle.
TEST_F(NavMeshSurfaceTest, ASmallerLowerBoxDoesNotMakeTheFloorAnObstacle) {
    Scene scene("Sunk");
    Level level(scene);
    AddBox(scene, &level.root->transform(), "Pit", {9, -1.5f, 9}, {4, 1, 4});
    ASSERT_TRUE(level.surface->BuildNavMesh());
    NavMeshHit hit;
    ASSERT_TRUE(SampleNear({0, 0.2f, 0}, 0.5f, &hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
}

// The gameplay builds after instantiating a level; the copy starts without a mesh.
TEST_F(NavMeshSurfaceTest, InstantiatedLevelBuildsAndPlacesWaitingAgents) {
    Scene scene("Instantiate");
    Level templateLevel(scene);
    AddBox(scene, &templateLevel.root->transform(), "Wall", {0, 1.5f, 0}, {1, 3, 12});
    templateLevel.root->SetActive(false);

    GameObject* agentObject = scene.CreateGameObject("Hider");
    agentObject->transform().SetPosition({-6, 0, 0});
    auto* agent = agentObject->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());

    GameObject* level = scene.Instantiate(*templateLevel.root);
    level->SetActive(true);
    auto* surface = level->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->hasData());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());

    NavMeshHit target;
    ASSERT_TRUE(SampleNear({6, 0, 0}, 1.0f, &target));
    ASSERT_TRUE(agent->SetDestination(target.position));
    bool reached = false;
    for (int i = 0; i < 60 * 20 && !reached; ++i) {
        scene.Step(kDt);
        reached = Vec3::Distance(agentObject->transform().position(), target.position) < 0.1f;
    }
    EXPECT_TRUE(reached);
}

// The mesh's generation names each mesh queries meet: it stays while the mesh does, and every
// change of mesh (gone, back, built again, in this scene or another) gives a new one.
TEST_F(NavMeshSurfaceTest, TheMeshLastsWhileTheSurfaceIsEnabledAndAlive) {
    Scene scene("Lifetime");
    Level level(scene);
    std::vector<uint64_t> generations;
    auto newGeneration = [&] {
        const uint64_t g = NavMesh::Generation();
        const bool fresh = std::find(generations.begin(), generations.end(), g) == generations.end();
        generations.push_back(g);
        return fresh;
    };
    ASSERT_TRUE(level.surface->BuildNavMesh());
    ASSERT_TRUE(SampleNear({0, 0, 0}, 0.5f));
    EXPECT_TRUE(newGeneration());
    scene.Step(kDt);
    EXPECT_EQ(NavMesh::Generation(), generations.back()) << "a mesh left alone keeps its generation";

    level.surface->SetEnabled(false);
    EXPECT_FALSE(SampleNear({0, 0, 0}, 0.5f));
    EXPECT_TRUE(newGeneration());
    level.surface->SetEnabled(true);
    EXPECT_TRUE(SampleNear({0, 0, 0}, 0.5f));
    EXPECT_TRUE(newGeneration());

    level.surface->RemoveData();
    EXPECT_FALSE(SampleNear({0, 0, 0}, 0.5f));
    EXPECT_TRUE(newGeneration());
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_TRUE(newGeneration()) << "the same tiles again";
    {
        Scene other("Other");
        Level elsewhere(other);
        ASSERT_TRUE(elsewhere.surface->BuildNavMesh());
        Scene::SetCurrent(&other);
        EXPECT_TRUE(newGeneration()) << "another scene's mesh";
        Scene::SetCurrent(&scene);
    }

    scene.Destroy(level.root);
    scene.Step(kDt);
    EXPECT_FALSE(SampleNear({0, 0, 0}, 0.5f));
    EXPECT_TRUE(newGeneration());
}

TEST_F(NavMeshSurfaceTest, ALevelBuiltAgainInTheRunTakesItsTileAndAChangedLevelBuildsAnew) {
    NavMeshCache::Clear();
    const size_t before = NavMeshCache::BuildCount();
    std::vector<unsigned char> first;
    {
        Scene scene("First");
        Level level(scene);
        AddBox(scene, &level.root->transform(), "Wall", {0, 1.5f, 0}, {1, 3, 12});
        ASSERT_TRUE(level.surface->BuildNavMesh());
        first = NavMeshBuilder::Build(level.surface->CollectSources(), level.surface->settings);
        // A restart on the same scene: the same boxes, no second build.
        level.surface->RemoveData();
        ASSERT_TRUE(level.surface->BuildNavMesh());
        EXPECT_EQ(NavMeshCache::BuildCount(), before + 1);
    }
    // A rebuilt scene with the same level finds the tile, which is what a build would give.
    Scene scene("Again");
    Level level(scene);
    GameObject* wall = AddBox(scene, &level.root->transform(), "Wall", {0, 1.5f, 0}, {1, 3, 12});
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_EQ(NavMeshCache::BuildCount(), before + 1);
    EXPECT_EQ(*NavMeshCache::Build(level.surface->CollectSources(), level.surface->settings), first);
    ASSERT_FALSE(SampleNear({0, 0, 0}, 0.3f)) << "the wall stands there";

    // The wall moved: another input, a fresh build whose mesh has the wall where it is now.
    wall->transform().SetPosition({6, 1.5f, 0});
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_EQ(NavMeshCache::BuildCount(), before + 2);
    EXPECT_TRUE(SampleNear({0, 0, 0}, 0.3f));
    EXPECT_FALSE(SampleNear({6, 0, 0}, 0.3f));
}

// Kept on disk across runs: a later run (its memory cleared) loads the tile instead of building it,
// and a file that is damaged, cut short or made for another input is left aside and built anew.
TEST_F(NavMeshSurfaceTest, TilesKeptOnDiskServeTheNextRunAndABadFileIsBuiltAnew) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hideseek-navmesh-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    NavMeshCache::KeepOnDisk(folder);
    Scene scene("Disk");
    Level level(scene);
    AddBox(scene, &level.root->transform(), "Wall", {0, 1.5f, 0}, {1, 3, 12});
    const std::vector<NavMeshBuildSource> sources = level.surface->CollectSources();
    const std::vector<unsigned char> built = NavMeshBuilder::Build(sources, level.surface->settings);
    auto tileFile = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    };
    auto rewrite = [](const std::filesystem::path& file, const std::function<void(std::string&)>& change) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Each case: how the kept file is spoilt before the next run (none: it is loaded).
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> runs{
        {"first run", nullptr},
        {"kept", [](std::string&) {}},
        {"a flipped byte in the tile", [](std::string& b) { b[b.size() - 20] ^= 0x10; }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte of the input changed", [](std::string& b) { b[60] ^= 0x01; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& [what, spoil] : runs) {
        SCOPED_TRACE(what);
        const bool loads = spoil && std::string(what) == "kept";
        if (spoil) rewrite(tileFile(), spoil);
        NavMeshCache::Clear();
        const size_t builds = NavMeshCache::BuildCount(), loaded = NavMeshCache::DiskLoadCount();
        ASSERT_TRUE(level.surface->BuildNavMesh());
        EXPECT_EQ(*NavMeshCache::Build(sources, level.surface->settings), built);
        EXPECT_EQ(NavMeshCache::BuildCount(), builds + (loads ? 0 : 1));
        EXPECT_EQ(NavMeshCache::DiskLoadCount(), loaded + (loads ? 1 : 0));
        EXPECT_FALSE(SampleNear({0, 0, 0}, 0.3f)) << "the wall stands there";
    }
    // A folder that cannot be written only costs the builds.
    NavMeshCache::KeepOnDisk("/proc/hideseek-no-such-folder");
    NavMeshCache::Clear();
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_EQ(*NavMeshCache::Build(sources, level.surface->settings), built);
    NavMeshCache::KeepOnDisk({});
    NavMeshCache::Clear();
    std::filesystem::remove_all(folder);
}

}  // namespace

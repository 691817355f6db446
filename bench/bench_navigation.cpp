// Navmesh build of an arena, point sampling, and crowd updates with agents walking.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"

using namespace engine;

namespace {

NavMeshBuildSource Box(const glm::vec3& center, const glm::vec3& size, bool walkable, float yawDegrees = 0.0f) {
    NavMeshBuildSource s;
    // Translation times rotation turns the box about its own centre and then moves it; in the
    // other order a turned box would swing round the world origin.
    s.transform = glm::rotate(glm::translate(glm::mat4(1.0f), center), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    s.size = size;
    s.walkable = walkable;
    return s;
}

// A 20 x 20 floor, four border walls and sixteen inner walls and crates, some turned.
std::vector<NavMeshBuildSource> Arena() {
    // Sizes are full edge lengths: the floor, 1 thick and centred at y -0.5, has its top at 0. A
    // border wall 0.5 thick centred at 10.25 has its inner face at 10, flush with the floor's
    // edge, and its length of 21 closes the corners.
    std::vector<NavMeshBuildSource> s = {Box({0, -0.5f, 0}, {20, 1, 20}, true),
                                         Box({0, 1.5f, 10.25f}, {21, 3, 0.5f}, false),
                                         Box({0, 1.5f, -10.25f}, {21, 3, 0.5f}, false),
                                         Box({10.25f, 1.5f, 0}, {0.5f, 3, 21}, false),
                                         Box({-10.25f, 1.5f, 0}, {0.5f, 3, 21}, false)};
    // A 4 x 4 grid with 5 between centres, from -7.5 to 7.5. Every third box is a crate, the
    // others are thin walls: i = 6 is a crate at x 2.5, z -2.5 turned 120 degrees, i = 5 a wall at
    // -2.5, -2.5 turned 45.
    for (int i = 0; i < 16; ++i) {
        const float x = -7.5f + 5.0f * static_cast<float>(i % 4);
        const float z = -7.5f + 5.0f * static_cast<float>(i / 4);
        if (i % 3 == 0) s.push_back(Box({x, 0.75f, z}, {1.5f, 1.5f, 1.5f}, false, 20.0f * static_cast<float>(i)));
        else s.push_back(Box({x, 1.5f, z}, {3.0f, 3, 0.5f}, false, 45.0f * static_cast<float>(i % 4)));
    }
    return s;
}

void BM_BuildArena(benchmark::State& state) {
    const std::vector<NavMeshBuildSource> sources = Arena();
    for (auto _ : state) {
        // The result dies at the end of each iteration, so freeing it is timed along with the
        // build.
        std::vector<unsigned char> data = NavMeshBuilder::Build(sources, {});
        benchmark::DoNotOptimize(data.data());
    }
    state.SetLabel("20x20 floor, 20 boxes");
}
BENCHMARK(BM_BuildArena)->Unit(benchmark::kMillisecond);

// maxDistance 1: snapping a point near the floor; 10: the hider's search radius.
void BM_SamplePosition(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench");
    scene.System<NavigationSystem>().Load(NavMeshBuilder::Build(Arena(), {}), nullptr);
    const float maxDistance = static_cast<float>(state.range(0));
    std::vector<Vector3> points;
    // x rises evenly from -9 to 8.85 while z jumps about: 37 shares no factor with 256, so i * 37
    // % 256 takes each value once. For i = 7 it is 259 % 256 = 3, giving z of about -8.79.
    for (int i = 0; i < 256; ++i)
        points.push_back({-9.0f + 0.07f * static_cast<float>(i), 0.3f, -9.0f + 0.0703f * static_cast<float>((i * 37) % 256)});
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        NavMeshHit hit;
        found += NavMesh::SamplePosition(points[next], hit, maxDistance) ? 1 : 0;
        next = (next + 1) % points.size();
        benchmark::DoNotOptimize(hit);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SamplePosition)->Arg(1)->Arg(10)->Unit(benchmark::kNanosecond);

// One frame of the crowd (NavigationSystem::AfterUpdate) with every agent walking; an agent that
// arrives is sent to the next waypoint inside the timed loop, as the game does.
void BM_CrowdUpdate(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench");
    NavigationSystem& nav = scene.System<NavigationSystem>();
    nav.Load(NavMeshBuilder::Build(Arena(), {}), nullptr);
    const Vector3 waypoints[] = {{-8.5f, 0, -8.5f}, {8.5f, 0, -8.5f}, {8.5f, 0, 8.5f}, {-8.5f, 0, 8.5f},
                                 {-5, 0, 0},        {5, 0, 0},       {0, 0, -5},      {0, 0, 5}};
    std::vector<NavMeshAgent*> agents;
    std::vector<int> leg;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = scene.CreateGameObject("Agent");
        go->transform().SetPosition(waypoints[i % 8]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
        // Each agent starts at waypoint i % 8 and heads three further on, so its first target is
        // never its own start: agent 7 goes from 7 to 10 % 8 = 2.
        leg.push_back(i + 3);
        agents.back()->SetDestination(waypoints[leg.back() % 8]);
    }
    for (auto _ : state) {
        nav.AfterUpdate(1.0f / 60.0f);
        for (size_t i = 0; i < agents.size(); ++i) {
            // The leg counter keeps growing and is wrapped only when used; the 8 must equal the
            // number of waypoints.
            if (agents[i]->remainingDistance() < 0.1f) agents[i]->SetDestination(waypoints[++leg[i] % 8]);
        }
    }
}
BENCHMARK(BM_CrowdUpdate)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

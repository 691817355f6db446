// Costs on the shipped arenas: navmesh build, a ray against the walls, an overlap query.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "shared/GameLayers.h"

using namespace engine;
using hideseek::content::ContentLibrary;

namespace {

const ContentLibrary& Library() {
    // Loaded on the first call, which comes while the benchmarks register, before main, because
    // Apply runs AllArenas at once. A function-local static is ready whenever it is first asked
    // for, and the references ArenaAt hands out stay valid from then on.
    static const ContentLibrary library = ContentLibrary::Load();
    return library;
}

// Arena index: 0..levels-1 the normal arenas, then bonus, then boss.
const hideseek::content::ArenaData& ArenaAt(int64_t i) {
    const auto& lib = Library();
    const auto n = static_cast<int64_t>(lib.levels().size());
    if (i < n) return lib.levels()[static_cast<size_t>(i)];
    // With 10 levels, index 10 is the bonus arena and 11 the boss. Larger indices also give the
    // boss, so AllArenas has to keep the range.
    return i == n ? lib.bonus() : lib.boss();
}

struct ArenaScene {
    std::unique_ptr<Scene> scene;
    GameObject* arena = nullptr;
    explicit ArenaScene(int64_t index) {
        hideseek::RegisterGameLayers();
        Time::Reset();
        scene = std::make_unique<Scene>("bench");
        Scene::SetCurrent(scene.get());
        arena = hideseek::content::ArenaBuilder::Build(*scene, ArenaAt(index));
        scene->Step(1 / 60.f);
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    ArenaScene s(state.range(0));
    auto* surface = s.arena->AddComponent<NavMeshSurface>();
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.SetLabel(ArenaAt(state.range(0)).name);
}

void BM_RaycastWalls(benchmark::State& state) {
    ArenaScene s(state.range(0));
    const auto& floor = ArenaAt(state.range(0)).floor.size;
    const uint32_t walls = LayerMask::Bit(hideseek::layers::Wall);
    // The fixed seed repeats the same rays on each run, and drawing them before the loop keeps the
    // random numbers and sines out of the timing.
    Random::InitState(1);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1024; ++i) {
        // The floor's size has two dimensions and its y spans world z: a 20 x 30 floor gives x
        // from -10 to 10 and z from -15 to 15.
        const Vector3 o(Random::Range(-floor.x / 2, floor.x / 2), 1.0f, Random::Range(-floor.y / 2, floor.y / 2));
        const float a = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        rays.emplace_back(o, Vector3(std::sin(a), 0.0f, std::cos(a)));
    }
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The mask wraps 1024 back to 0 only because the ray count is a power of two; change both
        // together.
        const auto& r = rays[i++ & 1023];
        benchmark::DoNotOptimize(Physics::Raycast(r.first, r.second, hit, 8.0f, walls));
    }
    state.SetLabel(ArenaAt(state.range(0)).name);
}

void BM_OverlapSphere(benchmark::State& state) {
    ArenaScene s(state.range(0));
    std::vector<Collider*> out;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc({0, 1, 0}, 5.0f, out));
    state.SetLabel(ArenaAt(state.range(0)).name);
}

void AllArenas(benchmark::internal::Benchmark* b) {
    // The 2 covers bonus and boss, the two indices ArenaAt places after the levels.
    const auto n = static_cast<int64_t>(Library().levels().size()) + 2;
    for (int64_t i = 0; i < n; ++i) b->Arg(i);
}

BENCHMARK(BM_NavMeshBuild)->Apply(AllArenas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastWalls)->Apply(AllArenas);
BENCHMARK(BM_OverlapSphere)->Apply(AllArenas);

}  // namespace

BENCHMARK_MAIN();

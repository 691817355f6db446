// The seeker's vision cone on the shipped arenas: one DrawFieldOfView per seeker per frame
// (default cone: 2 x 91 rays), the same rays cast one by one through Physics::Raycast for the
// ratio, one sighting test, and whole frames with 6 and 40 computer characters (hiders and one
// seeker on the first arena's navmesh, with physics, the crowd and the cone).
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BulletBaseline.h"

#include "characters/ai/NpcController.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"

using engine::Vector3;
namespace layers = hideseek::layers;

namespace {

const hideseek::content::ContentLibrary& Library() {
    static const auto lib = hideseek::content::ContentLibrary::Load();
    return lib;
}

const hideseek::content::ArenaData* ArenaAt(int index) {
    const auto& levels = Library().levels();
    if (index < static_cast<int>(levels.size())) return &levels[static_cast<size_t>(index)];
    return index == static_cast<int>(levels.size()) ? &Library().bonus() : &Library().boss();
}

int ArenaCount() { return static_cast<int>(Library().levels().size()) + 2; }

// An arena with a seeker carrying the default cone; the seeker visits the arena's marked points
// and turns a little every frame so the rays meet walls at many angles.
struct ConeScene {
    explicit ConeScene(int arenaIndex, int edgeIterations) {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
        const auto* arena = ArenaAt(arenaIndex);
        hideseek::content::ArenaBuilder::Build(scene, *arena);
        spots.push_back(arena->seekerPosition.position);
        for (const auto& p : arena->HiderPositions) spots.push_back(p.position);
        for (Vector3& s : spots) s.y += 1.0f;
        seeker = scene.CreateGameObject("Seeker");
        engine::GameObject* cone = scene.CreateGameObject("Cone", &seeker->transform());
        auto* renderer = cone->AddComponent<engine::MeshRenderer>();
        fov = seeker->AddComponent<hideseek::SeekerFOV>();
        fov->targetMask = engine::LayerMask::Bit(layers::Victim);
        fov->obstructionMask = engine::LayerMask::Bit(layers::Wall);
        fov->edgeResolveIterations = edgeIterations;
        fov->viewMeshFilter = renderer;
        fov->MyMaterial = renderer;
        fov->InitializeConeMesh();
        fov->FOVCheck = false;  // the benchmark drives the rebuild itself
        engine::Physics::SyncTransforms();
    }
    ~ConeScene() { engine::Scene::SetCurrent(nullptr); }

    void Move(int frame) {
        seeker->transform().SetLocalPosition(spots[static_cast<size_t>(frame / 50) % spots.size()]);
        seeker->transform().SetEulerAngles({0.0f, 7.0f * static_cast<float>(frame % 360), 0.0f});
    }

    engine::Scene scene{"bench"};
    engine::GameObject* seeker = nullptr;
    hideseek::SeekerFOV* fov = nullptr;
    std::vector<Vector3> spots;
};

// FNV-1a over the bytes of the first frames' vertices: equal between two builds when they draw
// the same cone to the bit.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

void BM_ConeDraw(benchmark::State& state) {
    ConeScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    uint64_t hash = 14695981039346656037ull;
    for (auto _ : state) {
        s.Move(frame++);
        s.fov->DrawFieldOfView();
        const auto& v = s.fov->viewMesh->vertices;
        if (frame <= 720) hash = HashBytes(hash, v.data(), v.size() * sizeof v[0]);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetLabel(ArenaAt(static_cast<int>(state.range(0)))->name);
    // The low 48 bits, exactly representable in the counter's double.
    state.counters["vertex_hash"] = static_cast<double>(frame >= 720 ? hash & 0xffffffffffffull : 0);
}

// The floor of a cone's sweeps: for the rays of the default cone's outer sweep (91, the second
// sweep takes their points), only the slab test of each ray against the bounding box of every
// obstruction within reach, the boxes taken once per frame as the cone takes its candidates. No
// exact shape test, no hit kept, no points, no mesh: what no cone can go below.
// One frame of it, apart so that callgrind can count its instructions alone
// (--toggle-collect='(anonymous namespace)::SlabFloorFrame*').
[[gnu::noinline]] int SlabFloorFrame(ConeScene& s, int frame, std::vector<engine::Collider*>& near,
                                     std::vector<std::pair<Vector3, Vector3>>& boxes) {
    const uint32_t mask = engine::LayerMask::Bit(layers::Wall);
    int met = 0;
    s.Move(frame);
    const Vector3 origin = s.seeker->transform().position();
    const float yaw = s.seeker->transform().eulerAngles().y;
    engine::Physics::OverlapSphereNonAlloc(origin, 3.0f, near, mask);
    boxes.clear();
    for (engine::Collider* c : near) {
        const engine::Bounds b = c->bounds();
        boxes.emplace_back(b.center - b.extents, b.center + b.extents);
    }
    for (int i = 0; i <= 90; ++i) {
        const float a = (yaw - 45.0f + static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        const Vector3 dir{std::sin(a), 0.0f, std::cos(a)};
        const Vector3 inv{1.0f / dir.x, 0.0f, 1.0f / dir.z};
        for (const auto& [lo, hi] : boxes) {
            if (origin.y < lo.y || origin.y > hi.y) continue;
            float t1 = (lo.x - origin.x) * inv.x, t2 = (hi.x - origin.x) * inv.x;
            float t3 = (lo.z - origin.z) * inv.z, t4 = (hi.z - origin.z) * inv.z;
            const float tNear = std::max({0.0f, std::min(t1, t2), std::min(t3, t4)});
            const float tFar = std::min({3.0f, std::max(t1, t2), std::max(t3, t4)});
            met += tNear <= tFar ? 1 : 0;
        }
    }
    return met;
}

void BM_ConeSlabFloor(benchmark::State& state) {
    ConeScene s(static_cast<int>(state.range(0)), 0);
    int frame = 0;
    std::vector<engine::Collider*> near;
    std::vector<std::pair<Vector3, Vector3>> boxes;
    int met = 0;
    for (auto _ : state) {
        met += SlabFloorFrame(s, frame++, near, boxes);
        benchmark::DoNotOptimize(met);
    }
    state.SetLabel(ArenaAt(static_cast<int>(state.range(0)))->name);
}

// The rays of the default cone (no edge bisection), each through the physics query.
void BM_ConeRaysThroughPhysics(benchmark::State& state) {
    ConeScene s(static_cast<int>(state.range(0)), 0);
    int frame = 0;
    engine::RaycastHit hit;
    const uint32_t mask = engine::LayerMask::Bit(layers::Wall);
    for (auto _ : state) {
        s.Move(frame++);
        const Vector3 origin = s.seeker->transform().position();
        const float yaw = s.seeker->transform().eulerAngles().y;
        int hits = 0;
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int i = 0; i <= 90; ++i) {
                const float a = (yaw - 45.0f + static_cast<float>(i)) * engine::Mathf::Deg2Rad;
                hits += engine::Physics::Raycast(origin, {std::sin(a), 0.0f, std::cos(a)}, hit, 3.0f, mask) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(ArenaAt(static_cast<int>(state.range(0)))->name);
}

void BM_SightingTest(benchmark::State& state) {
    ConeScene s(0, 0);
    s.Move(0);
    engine::GameObject* target = s.scene.CreateGameObject("Target");
    target->SetLayer(layers::Victim);
    target->transform().SetLocalPosition(s.seeker->transform().position() + Vector3{0.3f, 0.0f, 1.5f});
    target->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    s.fov->FOVCheck = true;
    for (auto _ : state) {
        s.fov->FieldOfViewCheck();
        benchmark::DoNotOptimize(s.fov->canSeePlayer);
    }
}

// One frame on the first arena with `characters` computer characters on its navmesh, one of them
// a seeker with the default cone, the others hiders; the extra hiders stand in rings round the
// marked spots. Physics, the crowd and the cone run; caught hiders come back for a new round.
void BM_CrowdFrame(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    engine::Time::Reset();
    hideseek::RegisterGameLayers();
    engine::Scene scene{"match"};
    engine::Scene::SetCurrent(&scene);
    const auto* arena = ArenaAt(0);
    engine::GameObject* root = hideseek::content::ArenaBuilder::Build(scene, *arena);
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    if (!surface->BuildNavMesh()) {
        state.SkipWithError("no navmesh");
        return;
    }
    auto character = [&](const char* name, hideseek::behavior side, const Vector3& at) {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->SetLayer(side == hideseek::behavior::hider ? layers::Victim : layers::Default);
        if (side == hideseek::behavior::seeker) go->tag = "Seeker";
        engine::NavMeshHit onMesh;
        go->transform().SetLocalPosition(engine::NavMesh::SamplePosition(at, onMesh, 3.0f) ? onMesh.position : at);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::CapsuleCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
        auto* npc = go->AddComponent<hideseek::NpcController>();
        npc->myBehavior = side;
        npc->navMesh = agent;
        return npc;
    };
    std::vector<hideseek::NpcController*> hiders;
    const auto& spots = arena->HiderPositions;
    for (int i = 0; i < characters - 1 && !spots.empty(); ++i) {
        const size_t spot = static_cast<size_t>(i) % spots.size();
        const int ring = i / static_cast<int>(spots.size());
        const float a = 2.4f * static_cast<float>(i);
        const Vector3 offset = ring == 0 ? Vector3{0.0f} : Vector3{std::sin(a), 0.0f, std::cos(a)} * (0.9f * ring);
        hiders.push_back(character("Hider", hideseek::behavior::hider, spots[spot].position + offset));
    }
    hideseek::NpcController* seeker = character("Seeker", hideseek::behavior::seeker, arena->seekerPosition.position);
    auto* fov = seeker->gameObject().AddComponent<hideseek::SeekerFOV>();
    fov->targetMask = engine::LayerMask::Bit(layers::Victim);
    fov->obstructionMask = engine::LayerMask::Bit(layers::Wall);
    scene.Step(1.0f / 60.0f);
    for (auto* h : hiders) h->StartNPC();
    seeker->StartNPC();
    int caughtRounds = 0;
    double parked = 0.0;
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        parked += scene.System<engine::NavigationSystem>().parkedAgents();
        bool allCaught = true;
        for (auto* h : hiders) allCaught = allCaught && h->IsBustOrNot();
        if (allCaught) {  // a new round instead of an idle seeker
            ++caughtRounds;
            for (auto* h : hiders) h->ReviveMe();
        }
    }
    state.counters["rounds"] = caughtRounds;
    // Standing agents that sat out the crowd's update, on average a frame.
    state.counters["parked"] = benchmark::Counter(parked, benchmark::Counter::kAvgIterations);
    state.counters["characters"] = static_cast<double>(hiders.size() + 1);
    engine::Scene::SetCurrent(nullptr);
}

// The baseline for the ratios: one raw Bullet ray in the first arena, 3 m long and across it.
void BM_BulletRay(benchmark::State& state) { bench_baseline::BM_BulletRay(state, Library().levels().front()); }
BENCHMARK(BM_BulletRay)->Arg(3)->Arg(0)->ArgName("metres")->Unit(benchmark::kNanosecond);

void ArenaArgs(benchmark::internal::Benchmark* b, bool withEdges) {
    for (int i = 0; i < ArenaCount(); ++i) {
        b->Args({i, 0});
        if (withEdges) b->Args({i, 4});
    }
}

}  // namespace

BENCHMARK(BM_ConeDraw)->Apply([](benchmark::internal::Benchmark* b) { ArenaArgs(b, true); })->Unit(benchmark::kMicrosecond);
// The same draws, a fixed count of them (the hashed frames): the run to compare under callgrind.
BENCHMARK(BM_ConeDraw)
    ->Name("BM_ConeDraw/frames:720")
    ->Apply([](benchmark::internal::Benchmark* b) { ArenaArgs(b, true); })
    ->Iterations(720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeRaysThroughPhysics)
    ->Apply([](benchmark::internal::Benchmark* b) { ArenaArgs(b, false); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeSlabFloor)
    ->Apply([](benchmark::internal::Benchmark* b) { ArenaArgs(b, false); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeSlabFloor)
    ->Name("BM_ConeSlabFloor/frames:720")
    ->Apply([](benchmark::internal::Benchmark* b) { ArenaArgs(b, false); })
    ->Iterations(720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SightingTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)->Arg(6)->Arg(40)->ArgName("characters")->Unit(benchmark::kMicrosecond);
// The same frames, a fixed count of them: the run to compare under callgrind.
BENCHMARK(BM_CrowdFrame)
    ->Name("BM_CrowdFrame/frames:1200")
    ->Arg(6)
    ->Arg(40)
    ->ArgName("characters")
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

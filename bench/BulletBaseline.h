#pragma once
// The library baseline the figures are given against: one raw Bullet ray (btCollisionWorld::rayTest
// with a closest-hit callback) against the boxes of the first arena, built straight into a plain
// Bullet collision world, with none of the engine's sync, layers or exact shape tests. Every
// benchmark binary that reports a ratio runs BM_BulletRay in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "shared/GameLayers.h"

namespace bench_baseline {

struct BulletArena {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btVector3 eye{0, 1, 0};

    explicit BulletArena(const hideseek::content::ArenaData& arena) {
        hideseek::RegisterGameLayers();
        engine::Scene scene("baseline");
        hideseek::content::ArenaBuilder::Build(scene, arena);
        for (engine::BoxCollider* box : scene.FindObjectsOfType<engine::BoxCollider>()) {
            const engine::ColliderShape s = box->WorldShape();
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z)));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shapes.back().get());
            obj->setWorldTransform(btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                               btVector3(s.center.x, s.center.y, s.center.z)));
            world.addCollisionObject(obj.get());
            objects.push_back(std::move(obj));
        }
        const auto& p = arena.seekerPosition.position;
        eye = btVector3(p.x, p.y + 1.0f, p.z);
        world.updateAabbs();
        engine::Scene::SetCurrent(nullptr);
    }
};

// One horizontal ray per iteration from the seeker's spot, turning 1 degree each time: state.range(0)
// is its length in metres (3: the cone's ray; 0: across the arena, the floor's diagonal).
inline void BM_BulletRay(benchmark::State& state, const hideseek::content::ArenaData& arena) {
    BulletArena b(arena);
    const float length = state.range(0) > 0 ? static_cast<float>(state.range(0))
                                            : std::hypot(arena.floor.size.x, arena.floor.size.y);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(i++ % 360) * 0.017453292f;
        const btVector3 to = b.eye + btVector3(std::sin(a), 0.0f, std::cos(a)) * length;
        btCollisionWorld::ClosestRayResultCallback cb(b.eye, to);
        b.world.rayTest(b.eye, to, cb);
        hits += cb.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["boxes"] = static_cast<double>(b.objects.size());
    state.counters["hit_share"] = state.iterations() ? static_cast<double>(hits) / state.iterations() : 0.0;
}

}  // namespace bench_baseline

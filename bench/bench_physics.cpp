// Scene queries and one physics step on an arena like the game's: a 20 x 20 floor, border
// walls, inner walls and crates, and eight characters (kinematic capsules).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Characters get a layer of their own so that a query can mask them in or out. The floor shares
// the walls' layer.
constexpr int kWallLayer = 6;
constexpr int kCharacterLayer = 8;

// Full edge lengths and a yaw in degrees about y. The engine scene and the raw Bullet world are
// both built from this list, so a change here reaches both sides of the comparison.
struct ArenaBox {
    Vector3 center, size;
    float yaw;
};

// The floor, 4 border walls and `inner` walls and crates (some turned).
std::vector<ArenaBox> ArenaBoxes(int inner) {
    std::vector<ArenaBox> s = {{{0, -0.5f, 0}, {20, 1, 20}, 0},
                               {{0, 1.5f, 10.25f}, {21, 3, 0.5f}, 0},
                               {{0, 1.5f, -10.25f}, {21, 3, 0.5f}, 0},
                               {{10.25f, 1.5f, 0}, {0.5f, 3, 21}, 0},
                               {{-10.25f, 1.5f, 0}, {0.5f, 3, 21}, 0}};
    // Five columns 4 apart, from -8 to 8, one row for every five boxes. i = 7 is a wall at x 0, z
    // -4 turned 135 degrees. Keep inner at 25 or below: i = 25 would start a row at z 12, beyond
    // the border wall.
    for (int i = 0; i < inner; ++i) {
        const float x = -8.0f + 4.0f * static_cast<float>(i % 5);
        const float z = -8.0f + 4.0f * static_cast<float>(i / 5);
        if (i % 3 == 0)
            s.push_back({{x, 0.75f, z}, {1.5f, 1.5f, 1.5f}, 20.0f * static_cast<float>(i)});
        else
            s.push_back({{x, 1.5f, z}, {3.0f, 3, 0.5f}, 45.0f * static_cast<float>(i % 4)});
    }
    return s;
}

struct Arena {
    explicit Arena(int innerBoxes, int characters) {
        Time::Reset();
        Scene::SetCurrent(&scene);
        for (const ArenaBox& b : ArenaBoxes(innerBoxes)) {
            GameObject* go = scene.CreateGameObject("box");
            go->SetLayer(kWallLayer);
            go->transform().SetLocalPosition(b.center);
            go->transform().SetEulerAngles({0, b.yaw, 0});
            go->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        for (int i = 0; i < characters; ++i) {
            GameObject* go = scene.CreateGameObject("character");
            go->SetLayer(kCharacterLayer);
            go->transform().SetLocalPosition(CharacterPosition(i, 0.0f));
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.65f);
            capsule->SetHeight(2.0f);
            capsule->SetCenter({0, 0.95f, 0});
            // Kinematic, so the capsule follows its transform, which MoveCharacters sets, instead
            // of being pushed by the simulation.
            go->AddComponent<Rigidbody>()->isKinematic = true;
            characters_.push_back(go);
        }
        scene.Step(0.02f);
    }
    static Vector3 CharacterPosition(int i, float t) {
        // 0.785 is about a quarter of pi, so eight characters stand evenly on a circle of radius
        // 3, and t turns the whole ring. At t = 0, i = 2 stands close to x 0, z 3.
        const float a = 0.785f * static_cast<float>(i) + t;
        return {3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)};
    }
    void MoveCharacters(float t) {
        for (size_t i = 0; i < characters_.size(); ++i)
            characters_[i]->transform().SetLocalPosition(CharacterPosition(static_cast<int>(i), t));
    }

    Scene scene{"bench"};
    std::vector<GameObject*> characters_;
};

// 182 horizontal directions, as a vision cone sweeps them.
std::vector<Vector3> ConeDirections() {
    std::vector<Vector3> d;
    for (int i = 0; i < 182; ++i) {
        // The directions cover a full turn, about 1.98 degrees apart; i = 91 points to -z. They
        // have unit length, so the Bullet reference can scale them straight to the ray's reach.
        const float a = Mathf::Deg2Rad * (static_cast<float>(i) * 360.0f / 182.0f);
        d.push_back({std::sin(a), 0.0f, std::cos(a)});
    }
    return d;
}

void BM_Raycast(benchmark::State& state) {
    Arena arena(20, 8);  // 25 boxes with the floor
    const std::vector<Vector3> dirs = ConeDirections();
    // Clear of the turned crate at the origin: its corners reach about 1.06 from its centre, while
    // the eye is 1.41 away. At this height the horizontal rays also pass above the floor.
    const Vector3 eye{1.0f, 1.0f, 1.0f};
    // Leaves the characters out of the results, as the Bullet reference has none in its world.
    const uint32_t walls = LayerMask::Bit(kWallLayer);
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::Raycast(eye, dirs[i], hit, 10.0f, walls);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % dirs.size();
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

// The same rays through Bullet's own btCollisionWorld::rayTest on the same boxes, for comparison.
void BM_BulletRayTestReference(benchmark::State& state) {
    // The world keeps plain pointers to these three, so they are declared first and destroyed
    // after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const ArenaBox& b : ArenaBoxes(20)) {
        // btBoxShape takes half extents, hence the 0.5: a 1.5 crate becomes 0.75 each way.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        const Quaternion q = Quat::Euler(0, b.yaw, 0);
        objects.back()->setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.center.x, b.center.y, b.center.z)));
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    const std::vector<Vector3> dirs = ConeDirections();
    const btVector3 eye(1, 1, 1);
    size_t i = 0;
    for (auto _ : state) {
        // rayTest takes an end point, not a direction and a length; 10 matches the reach given to
        // Physics::Raycast.
        const btVector3 to = eye + btVector3(dirs[i].x, dirs[i].y, dirs[i].z) * 10.0f;
        // Made anew for each ray, because the callback keeps its closest fraction and an earlier
        // hit would shorten the next ray.
        btCollisionWorld::ClosestRayResultCallback cb(eye, to);
        world.rayTest(eye, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        i = (i + 1) % dirs.size();
    }
    // The objects are destroyed before the world, whose destructor still visits the ones it holds,
    // so they have to be taken out first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_BulletRayTestReference);

void BM_OverlapSphere(benchmark::State& state) {
    Arena arena(20, 8);
    std::vector<Collider*> found;
    const uint32_t characters = LayerMask::Bit(kCharacterLayer);
    for (auto _ : state) {
        // The ring of characters is at most about 3.71 from the sphere's centre on the ground
        // plane, so all eight are within the radius of 5.
        Physics::OverlapSphereNonAlloc({0.5f, 1.0f, 0.5f}, 5.0f, found, characters);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapSphere);

// One physics step with the eight characters moved by their transforms, as agents move them.
void BM_FixedStep(benchmark::State& state) {
    Arena arena(25, 8);  // 30 static boxes
    PhysicsWorld& world = arena.scene.System<PhysicsWorld>();
    float t = 0.0f;
    for (auto _ : state) {
        // Each iteration turns the ring by 0.01 radians, about 3 cm a character, so every step
        // meets moved transforms. Setting them is part of the measured time.
        t += 0.01f;
        arena.MoveCharacters(t);
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_FixedStep);

}  // namespace

BENCHMARK_MAIN();

// The cone's ray fan gives exactly what Physics::Raycast gives, ray for ray, on every shipped
// arena (plus a few moving characters on the obstruction layer), for cone-like rays from many
// origins and for arbitrary rays too, and so does every ray of a whole sweep (which tests each box
// only with the rays of its angular span), for openings up to and past a full turn, from origins
// in the open and at, on and just off the corners of the walls; and a cone walking in short steps,
// which keeps its last overlap, still does after every kind of change to a wall near it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/ai/ConeDirections.h"
#include "characters/ai/ConeRaycaster.h"
#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "shared/GameLayers.h"
#include "characters/ai/ShippedArenas.h"

namespace {

using engine::Vector3;
using hideseek::ConeRaycaster;
using hideseek::content::ArenaData;
namespace layers = hideseek::layers;

using ai_test::Arena;
using ai_test::Arenas;
using ai_test::Library;

class AiConeRaycaster : public ::testing::TestWithParam<Arena> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
        engine::Random::InitState(1234);
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    // The arena with characters standing around on the obstruction layer: bodies' colliders count too.
    void BuildArena() {
        const ArenaData& arena = *GetParam().data;
        ASSERT_GT(arena.walls.size(), 0u) << "content did not load";
        hideseek::content::ArenaBuilder::Build(scene, arena);
        halfX = arena.floor.size.x / 2.0f;
        halfZ = arena.floor.size.y / 2.0f;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* c = scene.CreateGameObject("Character");
            c->SetLayer(layers::Wall);
            c->transform().SetLocalPosition(
                {engine::Random::Range(-halfX, halfX), 1.0f, engine::Random::Range(-halfZ, halfZ)});
            c->AddComponent<engine::Rigidbody>()->isKinematic = true;
            c->AddComponent<engine::CapsuleCollider>();
        }
        scene.Step(0.02f);
    }

    engine::Scene scene{"arena"};
    float halfX = 0.0f, halfZ = 0.0f;
};

struct Result {
    bool hit = false;
    engine::RaycastHit info;
};

void ExpectSame(const Result& physics, const Result& fan, const Vector3& origin, const Vector3& dir, float length) {
    SCOPED_TRACE(testing::Message() << "origin (" << origin.x << ", " << origin.y << ", " << origin.z << ") dir ("
                                    << dir.x << ", " << dir.y << ", " << dir.z << ") length " << length);
    ASSERT_EQ(fan.hit, physics.hit);
    if (!physics.hit) return;
    EXPECT_EQ(fan.info.collider, physics.info.collider);
    EXPECT_EQ(fan.info.distance, physics.info.distance);
    EXPECT_EQ(fan.info.point, physics.info.point);
    EXPECT_EQ(fan.info.normal, physics.info.normal);
}

TEST_P(AiConeRaycaster, EveryRayEqualsThePhysicsRaycast) {
    BuildArena();
    if (HasFatalFailure()) return;

    const uint32_t wallMask = engine::LayerMask::Bit(layers::Wall);
    struct MaskCase {
        const char* name;
        uint32_t mask;
    };
    ConeRaycaster fan;
    int hits = 0, rays = 0;
    for (const MaskCase& m : {MaskCase{"walls", wallMask}, MaskCase{"everything", engine::LayerMask::kEverything}}) {
        SCOPED_TRACE(m.name);
        for (int o = 0; o < 150; ++o) {
            const Vector3 origin{engine::Random::Range(-halfX - 1.0f, halfX + 1.0f), engine::Random::Range(0.05f, 2.5f),
                                 engine::Random::Range(-halfZ - 1.0f, halfZ + 1.0f)};
            const float reach = engine::Random::Range(0.5f, 6.0f);
            fan.Begin(origin, reach, m.mask);
            const float yaw0 = engine::Random::Range(0.0f, 360.0f);
            for (int r = 0; r < 40; ++r) {
                Vector3 dir;
                if (r < 30) {  // the cone's kind: horizontal, not quite unit length
                    const float a = (yaw0 + 3.0f * static_cast<float>(r)) * engine::Mathf::Deg2Rad;
                    dir = {std::sin(a), 0.0f, std::cos(a)};
                } else {
                    dir = engine::Random::onUnitSphere() * engine::Random::Range(0.5f, 2.0f);
                }
                const float length = r % 5 == 0 ? reach : engine::Random::Range(0.1f, reach);
                Result physics, mine;
                physics.hit = engine::Physics::Raycast(origin, dir, physics.info, length, m.mask);
                mine.hit = fan.Raycast(dir, length, mine.info);
                ExpectSame(physics, mine, origin, dir, length);
                if (HasFatalFailure()) return;
                hits += physics.hit ? 1 : 0;
                ++rays;
            }
        }
    }
    EXPECT_GT(hits, rays / 20) << "the sample must exercise hits, not only misses";
    EXPECT_LT(hits, rays) << "and misses";
}

TEST_P(AiConeRaycaster, EverySweepRayEqualsThePhysicsRaycast) {
    BuildArena();
    if (HasFatalFailure()) return;
    const uint32_t wallMask = engine::LayerMask::Bit(layers::Wall);
    // Origins in the open, and at the corners of the walls' outlines, on them and just off them
    // (inside the grown boxes the sweep's spans are made from, and just outside).
    std::vector<Vector3> origins;
    for (int o = 0; o < 60; ++o)
        origins.push_back({engine::Random::Range(-halfX - 1.0f, halfX + 1.0f), engine::Random::Range(0.05f, 2.5f),
                           engine::Random::Range(-halfZ - 1.0f, halfZ + 1.0f)});
    std::vector<engine::Collider*> walls;
    engine::Physics::OverlapSphereNonAlloc(Vector3{0.0f}, 1000.0f, walls, wallMask);
    constexpr float kOffsets[] = {0.0f, 1e-5f, 2e-4f, 2e-3f, 0.05f};
    for (size_t w = 0; w < walls.size() && w < 12; ++w) {
        const engine::Bounds b = walls[w]->bounds();
        const float off = kOffsets[w % 5];
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                origins.push_back({b.center.x + sx * (b.extents.x + off), b.center.y,
                                   b.center.z + sz * (b.extents.z + off)});
    }
    struct SweepCase {
        const char* name;
        float opening;
        int steps;
    };
    const SweepCase cases[] = {{"cone", 90.0f, 90}, {"wide", 200.0f, 50}, {"full turn", 360.0f, 72},
                               {"past a full turn", 400.0f, 40}};
    ConeRaycaster fan;
    std::vector<ConeRaycaster::SweepRay> swept;
    int hits = 0, rays = 0;
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        hideseek::ConeDirections table;
        table.Prepare(c.opening, c.steps);
        for (const Vector3& origin : origins) {
            const float reach = engine::Random::Range(0.5f, 6.0f);
            fan.Begin(origin, reach, wallMask);
            const float facing = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
            const float sinFacing = std::sin(facing), cosFacing = std::cos(facing);
            // Cut at the reach, short of it, and past it (where the reach of Begin cuts it).
            for (const float length : {reach, engine::Random::Range(0.1f, reach), reach * 1.5f}) {
                fan.Sweep(table, sinFacing, cosFacing, length, swept);
                ASSERT_EQ(swept.size(), static_cast<size_t>(c.steps) + 1);
                for (int i = 0; i <= c.steps; ++i) {
                    const Vector3 dir = table.Along(i, sinFacing, cosFacing);
                    Result physics, mine;
                    physics.hit = engine::Physics::Raycast(origin, dir, physics.info, std::min(length, reach), wallMask);
                    const ConeRaycaster::SweepRay& ray = swept[static_cast<size_t>(i)];
                    SCOPED_TRACE(testing::Message() << "ray " << i);
                    ASSERT_EQ(ray.hit, physics.hit) << "origin (" << origin.x << ", " << origin.y << ", " << origin.z
                                                    << ") dir (" << dir.x << ", " << dir.z << ") length " << length;
                    if (physics.hit) {
                        EXPECT_EQ(ray.point, physics.info.point);
                        EXPECT_EQ(ray.dst, physics.info.distance);
                    } else {
                        EXPECT_EQ(ray.point, origin + dir * length);
                        EXPECT_EQ(ray.dst, length);
                    }
                    hits += physics.hit ? 1 : 0;
                    ++rays;
                }
            }
        }
    }
    EXPECT_GT(hits, rays / 20) << "the sample must exercise hits, not only misses";
    EXPECT_LT(hits, rays) << "and misses";
}

// A cone walking across the arena in 5 cm steps keeps its last overlap while nothing on its
// layers changes, and takes a new one after each change to a wall in reach: moved, resized,
// switched off and on, made a trigger, moved to another layer and back, its object deactivated and
// back, destroyed, and a new wall added. Every ray is Physics::Raycast's all the way.
TEST_P(AiConeRaycaster, AWalkingConeKeepsItsOverlapOnlyWhileNothingOfItsLayersChanges) {
    BuildArena();
    if (HasFatalFailure()) return;
    const uint32_t wallMask = engine::LayerMask::Bit(layers::Wall);
    const float reach = 3.0f;
    auto makeWall = [&](const Vector3& at) {
        engine::GameObject* w = scene.CreateGameObject("Probe wall");
        w->SetLayer(layers::Wall);
        w->transform().SetLocalPosition(at);
        w->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 2.0f, 0.6f});
        return w;
    };
    Vector3 origin{-halfX + 0.5f, 1.0f, 0.3f};
    engine::GameObject* probe = makeWall(origin + Vector3{1.5f, 0.0f, 0.7f});
    using Change = std::function<void()>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"moved", [&] { probe->transform().SetLocalPosition(origin + Vector3{1.2f, 0.0f, -0.6f}); }},
        {"resized", [&] { probe->GetComponent<engine::BoxCollider>()->SetSize({1.4f, 2.0f, 0.3f}); }},
        {"switched off", [&] { probe->GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
        {"switched on", [&] { probe->GetComponent<engine::BoxCollider>()->SetEnabled(true); }},
        {"made a trigger", [&] { probe->GetComponent<engine::BoxCollider>()->SetTrigger(true); }},
        {"made solid", [&] { probe->GetComponent<engine::BoxCollider>()->SetTrigger(false); }},
        {"another layer", [&] { probe->SetLayer(layers::Default); }},
        {"back on the walls", [&] { probe->SetLayer(layers::Wall); }},
        {"deactivated", [&] { probe->SetActive(false); }},
        {"activated", [&] { probe->SetActive(true); }},
        {"destroyed", [&] { scene.Destroy(probe); }},
        {"a new one", [&] { probe = makeWall(origin + Vector3{0.9f, 0.0f, 0.9f}); }},
    };
    ConeRaycaster fan;
    size_t next = 0;
    int steps = 0;
    for (; origin.x < halfX - 0.5f; origin.x += 0.05f, ++steps) {
        const bool change = steps % 7 == 3 && next < changes.size();
        if (change) {
            SCOPED_TRACE(changes[next].first);
            changes[next++].second();
            if (steps % 2) scene.Step(0.02f);  // some between frames, some within one
        }
        const uint64_t overlaps = fan.overlapCount();
        fan.Begin(origin, reach, wallMask);
        if (change) {
            EXPECT_EQ(fan.overlapCount(), overlaps + 1) << changes[next - 1].first << ": the overlap was kept";
        }
        for (int r = 0; r < 24; ++r) {
            const float a = 15.0f * static_cast<float>(r) * engine::Mathf::Deg2Rad;
            const Vector3 dir{std::sin(a), 0.0f, std::cos(a)};
            Result physics, mine;
            physics.hit = engine::Physics::Raycast(origin, dir, physics.info, reach, wallMask);
            mine.hit = fan.Raycast(dir, reach, mine.info);
            ExpectSame(physics, mine, origin, dir, reach);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(next, changes.size()) << "the arena is too short for every change";
    EXPECT_LT(fan.overlapCount(), static_cast<uint64_t>(steps) / 4) << "the overlap is hardly ever kept";
}

INSTANTIATE_TEST_SUITE_P(Shipped, AiConeRaycaster, ::testing::ValuesIn(Arenas()),
                         [](const testing::TestParamInfo<Arena>& info) { return info.param.name; });

TEST(AiConeRaycasterLimits, RaysAreCutAtTheReachAndStartInsideShapesFindThemNot) {
    engine::Time::Reset();
    hideseek::RegisterGameLayers();
    engine::Scene scene{"limits"};
    engine::Scene::SetCurrent(&scene);
    engine::GameObject* near = scene.CreateGameObject("Near");
    near->SetLayer(layers::Wall);
    near->transform().SetLocalPosition({0, 0, 2});
    near->AddComponent<engine::CapsuleCollider>();  // radius 0.5: surface at z 1.5
    engine::GameObject* around = scene.CreateGameObject("Around");
    around->SetLayer(layers::Wall);
    around->AddComponent<engine::CapsuleCollider>()->SetRadius(0.2f);  // the origin sits inside

    ConeRaycaster fan;
    engine::RaycastHit hit;
    fan.Begin({0, 0, 0}, 1.0f, engine::LayerMask::Bit(layers::Wall));
    EXPECT_FALSE(fan.Raycast({0, 0, 1}, 5.0f, hit)) << "beyond the reach of Begin";
    // A surface exactly at the reach still counts, as it does for the physics ray of that length.
    engine::RaycastHit physics;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, physics, 5.0f, engine::LayerMask::Bit(layers::Wall)));
    const float d = physics.distance;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, physics, d, engine::LayerMask::Bit(layers::Wall)));
    fan.Begin({0, 0, 0}, d, engine::LayerMask::Bit(layers::Wall));
    ASSERT_TRUE(fan.Raycast({0, 0, 1}, d, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<engine::Collider>()) << "not the capsule around the origin";
    EXPECT_EQ(hit.distance, physics.distance);
    EXPECT_FALSE(fan.Raycast({0, 0, 0}, 1.0f)) << "a zero direction finds nothing";
    engine::Scene::SetCurrent(nullptr);
}

}  // namespace

// The seeker's vision cone: the fan's rays and triangles, edge bisection, the sighting test's
// half-angle and obstruction rules, every collider in reach examined but the seekers', and the
// master switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/MovementController.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"

namespace {

using engine::Vector3;
using engine::Vector4;
using hideseek::SeekerFOV;
namespace layers = hideseek::layers;

constexpr float kFrame = 0.02f;

class AiSeekerFov : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
        seeker = scene.CreateGameObject("Seeker");
        engine::GameObject* cone = scene.CreateGameObject("Cone", &seeker->transform());
        renderer = cone->AddComponent<engine::MeshRenderer>();
        fov = seeker->AddComponent<SeekerFOV>();
        fov->targetMask = engine::LayerMask::Bit(layers::Victim);
        fov->obstructionMask = engine::LayerMask::Bit(layers::Wall);
        fov->viewMeshFilter = renderer;
        fov->MyMaterial = renderer;
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    engine::GameObject* Wall(const Vector3& center, const Vector3& size) {
        engine::GameObject* go = scene.CreateGameObject("Wall");
        go->SetLayer(layers::Wall);
        go->transform().SetLocalPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    engine::GameObject* Target(const Vector3& at) {
        engine::GameObject* go = scene.CreateGameObject("Target");
        go->SetLayer(layers::Victim);
        go->transform().SetLocalPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        return go;
    }
    // Frames as the window plays them: each step, then the drawing's OnWillRender, which sweeps the fan.
    void Frame() {
        scene.Step(kFrame);
        scene.RunWillRender();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Frame();
    }
    // The fan's rim points, in the seeker's frame (vertex 0 is the seeker itself).
    std::vector<Vector3> Points() const {
        return {renderer->vertices.begin() + (renderer->vertices.empty() ? 0 : 1), renderer->vertices.end()};
    }
    static float Yaw(const Vector3& p) { return std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg; }

    engine::Scene scene{"fov"};
    engine::GameObject* seeker = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    SeekerFOV* fov = nullptr;
};

TEST_F(AiSeekerFov, StepCountRoundsHalvesToEvenAndGuardsZero) {
    struct Case {
        float angle, resolution;
        int steps;
    };
    for (const Case& c : {Case{90, 1, 90}, Case{5, 0.5f, 2}, Case{7, 0.5f, 4}, Case{3, 0.5f, 2}, Case{0.4f, 1, 0},
                          Case{0.5f, 1, 0}, Case{0, 1, 0}, Case{-10, 1, 0}, Case{90, std::nanf(""), 0}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " x " << c.resolution);
        EXPECT_EQ(SeekerFOV::StepCount(c.angle, c.resolution), c.steps);
    }
}

TEST_F(AiSeekerFov, OuterSweepCastsOneRayPerStepPlusOneAcrossTheOpening) {
    struct Case {
        float angle, resolution;
        size_t rays;
    };
    // innerAngle 0 skips the second sweep, so the fan holds the outer sweep alone.
    for (const Case& c : {Case{90, 1, 91}, Case{5, 0.5f, 3}, Case{0.4f, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " x " << c.resolution);
        fov->angle = c.angle;
        fov->meshResolution = c.resolution;
        fov->innerAngle = 0.0f;
        Frame();
        const std::vector<Vector3> points = Points();
        ASSERT_EQ(points.size(), c.rays);
        EXPECT_EQ(renderer->triangles.size(), c.rays >= 2 ? (c.rays - 1) * 3 : 0u);
        if (c.rays == 0) continue;
        EXPECT_NEAR(Yaw(points.front()), -c.angle / 2.0f, 1e-3f);
        EXPECT_NEAR(Yaw(points.back()), c.angle / 2.0f, 1e-3f);
        for (const Vector3& p : points) EXPECT_NEAR(glm::length(p), fov->radius, 1e-4f) << "no wall: full length";
    }
}

TEST_F(AiSeekerFov, BothSweepsFormOneFanInTheSeekersFrame) {
    // Turned and moved: the fan's vertices stay the same in the seeker's own frame.
    seeker->transform().SetLocalPosition({4, 0, -3});
    seeker->transform().SetEulerAngles({0, 90, 0});
    fov->innerRadius = 1.5f;
    fov->innerAngle = 30.0f;
    Frame();

    const std::vector<Vector3> points = Points();
    ASSERT_EQ(points.size(), 91u + 31u);
    EXPECT_EQ(renderer->vertices.front(), Vector3(0.0f));
    EXPECT_NEAR(Yaw(points[0]), -45.0f, 1e-3f);
    EXPECT_NEAR(Yaw(points[90]), 45.0f, 1e-3f);
    EXPECT_NEAR(Yaw(points[91]), -15.0f, 1e-3f);
    EXPECT_NEAR(glm::length(points[91]), 1.5f, 1e-4f);
    EXPECT_NEAR(Yaw(points.back()), 15.0f, 1e-3f);
    ASSERT_EQ(renderer->triangles.size(), (points.size() - 1) * 3);
    for (size_t k : {size_t{0}, size_t{90}, points.size() - 2}) {  // 90 joins the two sweeps
        EXPECT_EQ(renderer->triangles[k * 3], 0u);
        EXPECT_EQ(renderer->triangles[k * 3 + 1], k + 1);
        EXPECT_EQ(renderer->triangles[k * 3 + 2], k + 2);
    }
    EXPECT_EQ(renderer->shape, engine::MeshRenderer::Shape::Custom);
    EXPECT_EQ(renderer->color, fov->StartColor);
    ASSERT_TRUE(fov->viewMesh.has_value());
    EXPECT_EQ(fov->viewMesh->name, "View MeshOne");
}

TEST_F(AiSeekerFov, RaysStopAtWallsAndEdgesAreBisected) {
    // A wall whose near edge lies at yaw 10.3 degrees, between the rays at 10 and 11: rays to the
    // right of it hit, rays to the left run to full length.
    const float thickness = 0.1f, nearZ = 2.0f;
    const float edgeX = (nearZ + thickness) * std::tan(10.3f * engine::Mathf::Deg2Rad);
    Wall({(edgeX + 4.0f) / 2.0f, 0.0f, nearZ + thickness / 2.0f}, {4.0f - edgeX, 2.0f, thickness});
    fov->innerAngle = 0.0f;

    fov->edgeResolveIterations = 0;
    Frame();
    std::vector<Vector3> points = Points();
    ASSERT_EQ(points.size(), 91u) << "no bisection, no edge points";
    EXPECT_NEAR(glm::length(points[55]), 3.0f, 1e-4f);  // yaw 10
    EXPECT_LT(glm::length(points[56]), 2.2f);           // yaw 11 hits
    EXPECT_NEAR(points[90].z, nearZ, 1e-4f);            // yaw 45 stops on the near face

    // Four halvings: 10.5 hit, 10.25 clear, 10.375 hit, 10.3125 hit.
    fov->edgeResolveIterations = 4;
    Frame();
    points = Points();
    ASSERT_EQ(points.size(), 93u);
    EXPECT_NEAR(Yaw(points[56]), 10.25f, 1e-3f);
    EXPECT_NEAR(glm::length(points[56]), 3.0f, 1e-4f) << "pointA: the last clear ray";
    EXPECT_NEAR(Yaw(points[57]), 10.3125f, 1e-3f);
    EXPECT_LT(glm::length(points[57]), 2.2f) << "pointB: the last blocked ray";
    EXPECT_NEAR(Yaw(points[58]), 11.0f, 1e-3f);
}

TEST_F(AiSeekerFov, SightingNeedsStrictlyLessThanHalfTheAngle) {
    // The target square to the seeker's right: direction (1, 0, 0) and facing (0, 0, 1) are
    // exact, so the measured angle is acos(0) in degrees, and the opening is set around it.
    Target({2.0f, 0.0f, 0.0f});
    const float measured = std::acos(0.0f) * engine::Mathf::Rad2Deg;
    struct Case {
        float angle;
        bool seen;
    };
    for (const Case& c : {Case{2.0f * measured, false}, Case{2.0f * std::nextafter(measured, 180.0f), true},
                          Case{2.0f * std::nextafter(measured, 0.0f), false}}) {
        SCOPED_TRACE(c.angle);
        fov->angle = c.angle;
        fov->canSeePlayer = !c.seen;
        fov->FieldOfViewCheck();
        EXPECT_EQ(fov->canSeePlayer, c.seen);
        EXPECT_EQ(renderer->color, c.seen ? fov->AlertColor : fov->StartColor);
    }
}

TEST_F(AiSeekerFov, WallsBetweenBlockSightAndWallsBeyondDoNot) {
    struct Case {
        const char* name;
        float wallZ;  // a wall across the line of sight at this distance; 0 for none
        float targetZ;
        bool seen;
    };
    for (const Case& c : {Case{"open", 0.0f, 2.0f, true}, Case{"between", 1.0f, 2.0f, false},
                          Case{"beyond", 2.6f, 2.0f, true}, Case{"outside the radius", 0.0f, 3.5f, false}}) {
        SCOPED_TRACE(c.name);
        engine::Scene local{"case"};
        engine::Scene::SetCurrent(&local);
        engine::GameObject* s = local.CreateGameObject("Seeker");
        auto* f = s->AddComponent<SeekerFOV>();
        f->targetMask = engine::LayerMask::Bit(layers::Victim);
        f->obstructionMask = engine::LayerMask::Bit(layers::Wall);
        if (c.wallZ > 0.0f) {
            engine::GameObject* w = local.CreateGameObject("Wall");
            w->SetLayer(layers::Wall);
            w->transform().SetLocalPosition({0, 0, c.wallZ});
            w->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
        }
        engine::GameObject* t = local.CreateGameObject("Target");
        t->SetLayer(layers::Victim);
        t->transform().SetLocalPosition({0, 0, c.targetZ});
        t->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        f->FieldOfViewCheck();
        EXPECT_EQ(f->canSeePlayer, c.seen);
        engine::Scene::SetCurrent(&scene);
    }
}

TEST_F(AiSeekerFov, EveryOverlappedColliderIsExamined) {
    // Two targets in range; the one made first stands behind a wall.
    Wall({-1.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 0.2f});
    Target({-1.0f, 0.0f, 2.0f});  // hidden, and first in the overlap's order
    fov->FieldOfViewCheck();
    EXPECT_FALSE(fov->canSeePlayer);
    Target({1.0f, 0.0f, 2.0f});  // in plain view
    fov->FieldOfViewCheck();
    EXPECT_TRUE(fov->canSeePlayer) << "the visible second target is looked at too";
}

TEST_F(AiSeekerFov, TheSeekerNeverSightsItselfNorAnotherSeeker) {
    // A seeker put back on the hiders' layer (as a level reset does) is in its own overlap.
    seeker->SetLayer(layers::Victim);
    seeker->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* self = seeker->AddComponent<hideseek::MovementController>();
    self->myBehavior = hideseek::behavior::seeker;
    engine::GameObject* other = Target({0.0f, 0.0f, 2.0f});
    other->AddComponent<hideseek::MovementController>()->myBehavior = hideseek::behavior::seeker;
    fov->FieldOfViewCheck();
    EXPECT_FALSE(fov->canSeePlayer);

    auto* hider = Target({0.5f, 0.0f, 2.5f})->AddComponent<hideseek::MovementController>();
    hider->myBehavior = hideseek::behavior::hider;
    fov->FieldOfViewCheck();
    EXPECT_TRUE(fov->canSeePlayer) << "behind the seekers in the overlap, the hider is still seen";
}

TEST_F(AiSeekerFov, TestsEveryDetectionDelayAndClearsWhenTheSphereEmpties) {
    engine::GameObject* target = Target({0, 0, 2});
    Run(0.1f);
    EXPECT_FALSE(fov->canSeePlayer) << "the first test comes one interval after start";
    Run(0.15f);
    EXPECT_TRUE(fov->canSeePlayer);
    EXPECT_EQ(renderer->color, fov->AlertColor);

    target->transform().SetLocalPosition({0, 0, 10});
    Run(0.2f);
    EXPECT_FALSE(fov->canSeePlayer);
    EXPECT_EQ(renderer->color, fov->StartColor);
}

// A run that draws nothing (headless) sweeps no fan, and its cone sees and tints all the same.
TEST_F(AiSeekerFov, AnUndrawnRunSweepsNoFanButStillSees) {
    Target({0, 0, 2});
    for (int i = 0; i < 15; ++i) scene.Step(kFrame);
    EXPECT_TRUE(fov->canSeePlayer);
    EXPECT_EQ(renderer->color, fov->AlertColor);
    EXPECT_TRUE(renderer->vertices.empty());
    scene.RunWillRender();
    EXPECT_EQ(renderer->vertices.size(), 1u + 91u + 91u) << "the first drawn frame sweeps both fans";
}

TEST_F(AiSeekerFov, SwitchedOffTheMeshAndTintFreeze) {
    Target({0, 0, 2});
    Run(0.3f);
    ASSERT_TRUE(fov->canSeePlayer);
    const std::vector<Vector3> frozen = renderer->vertices;
    const uint64_t version = renderer->meshVersion;

    fov->FOVCheck = false;
    Wall({0, 0, 1}, {4, 2, 0.2f});  // would clip the fan and block the sight
    seeker->transform().SetEulerAngles({0, 120, 0});
    Run(1.0f);
    EXPECT_EQ(renderer->meshVersion, version);
    EXPECT_EQ(renderer->vertices, frozen);
    EXPECT_TRUE(fov->canSeePlayer);
    EXPECT_EQ(renderer->color, fov->AlertColor);

    fov->FOVCheck = true;
    Run(0.3f);
    EXPECT_FALSE(fov->canSeePlayer);
    EXPECT_GT(renderer->meshVersion, version);
}

}  // namespace

// The seeker's fan on every shipped arena: the drawn mesh matches the one made ray by ray with
// ViewCast / ViewCast2 / FindEdge (a sine and cosine per ray, both sweeps cast), and taking the
// outer sweep's points (and their fan vertices) again for an identical second sweep gives exactly
// what casting it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "characters/ai/ConeMesh.h"
#include "characters/ai/ConeSight.h"
#include "characters/ai/SeekerFOV.h"
#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"
#include "characters/ai/ShippedArenas.h"

namespace {

using engine::Vector3;
using hideseek::ConeSight;
using hideseek::SeekerFOV;
using hideseek::content::ArenaData;
namespace layers = hideseek::layers;

using ai_test::Arena;
using ai_test::Arenas;
using ai_test::Library;

// The fan's points ray by ray through the component's own casts: the outer sweep with its edge
// search, then every ray of the second sweep.
std::vector<Vector3> RayByRay(SeekerFOV& fov) {
    std::vector<Vector3> points;
    const float facing = fov.transform().eulerAngles().y;
    const int steps = SeekerFOV::StepCount(fov.angle, fov.meshResolution);
    const float stepAngle = fov.angle / static_cast<float>(steps);
    SeekerFOV::ViewCastInfo previous{};
    for (int i = 0; i <= steps; ++i) {
        const SeekerFOV::ViewCastInfo cast = fov.ViewCast(facing - fov.angle / 2.0f + stepAngle * static_cast<float>(i));
        if (i > 0) {
            const bool dstExceeded = std::fabs(previous.dst - cast.dst) > fov.edgeDstThreshold;
            if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                const SeekerFOV::EdgeInfo edge = fov.FindEdge(previous, cast);
                if (!ConeSight::IsZero(edge.pointA)) points.push_back(edge.pointA);
                if (!ConeSight::IsZero(edge.pointB)) points.push_back(edge.pointB);
            }
        }
        points.push_back(cast.point);
        previous = cast;
    }
    const int inner = SeekerFOV::StepCount(fov.innerAngle, fov.meshResolution);
    const float innerStep = fov.innerAngle / static_cast<float>(inner);
    for (int i = 0; i <= inner; ++i)
        points.push_back(fov.ViewCast2(facing - fov.innerAngle / 2.0f + innerStep * static_cast<float>(i)).point);
    return points;
}

class AiConeFan : public ::testing::TestWithParam<Arena> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
        const ArenaData& arena = *GetParam().data;
        hideseek::content::ArenaBuilder::Build(scene, arena);
        spots.push_back(arena.seekerPosition.position);
        for (const auto& p : arena.HiderPositions) spots.push_back(p.position);
        for (Vector3& s : spots) s.y += 1.0f;
        seeker = scene.CreateGameObject("Seeker");
        engine::GameObject* cone = scene.CreateGameObject("Cone", &seeker->transform());
        renderer = cone->AddComponent<engine::MeshRenderer>();
        fov = seeker->AddComponent<SeekerFOV>();
        fov->targetMask = engine::LayerMask::Bit(layers::Victim);
        fov->obstructionMask = engine::LayerMask::Bit(layers::Wall);
        fov->viewMeshFilter = renderer;
        fov->InitializeConeMesh();
        engine::Physics::SyncTransforms();
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    // The seeker at the first marked spot, turned a little, and a wall of the test's own 2 m ahead.
    engine::GameObject* WallAheadOfTheSeeker(Vector3& ahead) {
        seeker->transform().SetLocalPosition(spots[0]);
        seeker->transform().SetEulerAngles({0.0f, 31.0f, 0.0f});
        ahead = spots[0] + seeker->transform().forward() * 2.0f;
        engine::GameObject* wall = scene.CreateGameObject("Wall");
        wall->SetLayer(layers::Wall);
        wall->transform().SetLocalPosition(ahead);
        wall->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 3.0f, 0.5f});
        return wall;
    }

    // Each marked spot, facing round the compass.
    template <class Check>
    void EveryPose(Check check) {
        for (size_t s = 0; s < spots.size(); ++s) {
            for (int yaw = 0; yaw < 360; yaw += 23) {
                seeker->transform().SetLocalPosition(spots[s]);
                seeker->transform().SetEulerAngles({0.0f, static_cast<float>(yaw) + 0.37f * static_cast<float>(s), 0.0f});
                SCOPED_TRACE(testing::Message() << "spot " << s << " yaw " << yaw);
                check();
                if (HasFatalFailure()) return;
            }
        }
    }

    engine::Scene scene{"arena"};
    std::vector<Vector3> spots;
    engine::GameObject* seeker = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    SeekerFOV* fov = nullptr;
};

TEST_P(AiConeFan, DrawnMeshMatchesTheFanCastRayByRay) {
    int edges = 0;
    for (int iterations : {0, 4}) {
        fov->edgeResolveIterations = iterations;
        EveryPose([&] {
            fov->DrawFieldOfView();
            const hideseek::ConeMesh& drawn = *fov->viewMesh;
            hideseek::ConeMesh expected;
            ConeSight::BuildFan(expected, RayByRay(*fov), fov->transform(), nullptr);
            ASSERT_EQ(drawn.vertices.size(), expected.vertices.size());
            EXPECT_EQ(drawn.triangles, expected.triangles);
            EXPECT_EQ(renderer->vertices.size(), drawn.vertices.size());
            EXPECT_EQ(renderer->triangles, drawn.triangles);
            for (size_t v = 0; v < drawn.vertices.size(); ++v) {
                ASSERT_LT(glm::length(drawn.vertices[v] - expected.vertices[v]), 1e-4f) << "vertex " << v;
                EXPECT_EQ(renderer->vertices[v], drawn.vertices[v]);
            }
            // Flat in the horizontal plane: every vertex has the owner's up as its normal.
            ASSERT_EQ(drawn.normals.size(), drawn.vertices.size());
            for (const Vector3& n : drawn.normals) ASSERT_LT(glm::length(n - Vector3{0.0f, 1.0f, 0.0f}), 1e-5f);
            edges += static_cast<int>(drawn.vertices.size()) - 1 - 2 * 91;
        });
    }
    // The bonus arena's marked spots all stand in the open.
    if (GetParam().name != "bonus") {
        EXPECT_GT(edges, 0) << "the poses must meet walls and make edge points";
    }
}

TEST_P(AiConeFan, IdenticalSecondSweepTakesTheOuterPointsExactly) {
    hideseek::ConeRaycaster rays;
    ConeSight::FanCache cache;
    for (int iterations : {0, 4}) {
        EveryPose([&] {
            const Vector3 origin = seeker->transform().position();
            const float facing = seeker->transform().eulerAngles().y;
            rays.Begin(origin, 3.0f, engine::LayerMask::Bit(layers::Wall));
            ConeSight::FanSettings both;
            both.radius = both.innerRadius = 3.0f;
            both.angle = both.innerAngle = 90.0f;
            both.steps = both.innerSteps = 90;
            both.edgeIterations = iterations;
            both.edgeDstThreshold = 2.5f;
            ConeSight::FanSettings outerOnly = both, innerOnly = both;
            outerOnly.innerSteps = 0;
            innerOnly.steps = 0;
            std::vector<Vector3> reused, cast;
            ConeSight::SweepFan(rays, origin, facing, both, cache, reused);
            // The fan of the repeated points takes their originals' vertices: the same to the bit.
            hideseek::ConeMesh fromRepeats, fromPoints;
            ConeSight::BuildFan(fromRepeats, reused, seeker->transform(), nullptr, &cache);
            ConeSight::SweepFan(rays, origin, facing, outerOnly, cache, cast);
            ConeSight::SweepFan(rays, origin, facing, innerOnly, cache, cast);
            ASSERT_EQ(reused, cast);
            ConeSight::BuildFan(fromPoints, cast, seeker->transform(), nullptr);
            ASSERT_EQ(fromRepeats.vertices, fromPoints.vertices);
        });
    }
}

// A cone keeps the fan it drew while nothing it is made from changes; after each change the fan is
// the one a cone drawing from scratch makes, to the bit.
TEST_P(AiConeFan, AFanKeptWhileNothingChangedIsTheOneDrawnAnew) {
    engine::GameObject* twinSeeker = scene.CreateGameObject("Twin");
    engine::GameObject* twinCone = scene.CreateGameObject("Cone", &twinSeeker->transform());
    auto* twinRenderer = twinCone->AddComponent<engine::MeshRenderer>();
    auto* twin = twinSeeker->AddComponent<SeekerFOV>();
    twin->obstructionMask = fov->obstructionMask;
    twin->viewMeshFilter = twinRenderer;
    // A wall of our own in front of the seeker, and one more made later.
    Vector3 ahead;
    engine::GameObject* wall = WallAheadOfTheSeeker(ahead);
    auto* box = wall->GetComponent<engine::BoxCollider>();

    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        engine::Physics::SyncTransforms();
        fov->DrawFieldOfView();
        twinSeeker->transform().SetLocalPosition(seeker->transform().localPosition());
        twinSeeker->transform().SetLocalRotation(seeker->transform().localRotation());
        twinSeeker->transform().SetLocalScale(seeker->transform().localScale());
        twin->radius = fov->radius;
        twin->angle = fov->angle;
        twin->InitializeConeMesh();  // a new mesh: drawn from scratch
        twin->DrawFieldOfView();
        ASSERT_EQ(fov->viewMesh->vertices, twin->viewMesh->vertices);
        ASSERT_EQ(fov->viewMesh->triangles, twin->viewMesh->triangles);
        ASSERT_EQ(renderer->vertices, twinRenderer->vertices);
    };
    check("first");
    check("nothing changed");
    check("nothing changed again");
    wall->transform().SetLocalPosition(ahead + Vector3{0.01f, 0.0f, 0.0f});
    check("the wall moved a centimetre");
    box->SetSize({1.5f, 3.0f, 0.5f});
    check("the wall grew");
    wall->SetActive(false);
    check("the wall gone");
    wall->SetActive(true);
    check("the wall back");
    engine::GameObject* another = scene.CreateGameObject("Another wall");
    another->SetLayer(layers::Wall);
    another->transform().SetLocalPosition(spots[0] - seeker->transform().right() * 1.5f);
    another->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3.0f, 3.0f});
    check("a wall added");
    another->SetLayer(layers::Victim);
    check("a wall no longer on the walls' layer");
    seeker->transform().SetEulerAngles({0.0f, 31.01f, 0.0f});
    check("the seeker turned");
    seeker->transform().SetLocalPosition(spots[0] + Vector3{0.0f, 0.0f, 0.001f});
    check("the seeker moved a millimetre");
    seeker->transform().SetLocalScale(Vector3{1.25f});
    check("the seeker grew");
    fov->radius += 0.5f;
    check("a longer reach");
    fov->angle -= 10.0f;
    check("a narrower cone");
    fov->InitializeConeMesh();
    check("the cone's mesh made anew");
}

// Under a full-screen advert (the clock stopped, the scene covered) the fan drawn last stays,
// whatever moves meanwhile; a frame whose clock stood still but that ends with the advert closed,
// and every frame with the clock going, draw the fan of the scene as it is then.
TEST_P(AiConeFan, UnderAnAdvertTheFanStaysUntilTheClockGoesAgain) {
    engine::GameObject* twinSeeker = scene.CreateGameObject("Twin");
    auto* twin = twinSeeker->AddComponent<SeekerFOV>();
    twin->obstructionMask = fov->obstructionMask;
    twin->FOVCheck = false;  // drawn by hand below, from scratch
    Vector3 ahead;
    engine::GameObject* wall = WallAheadOfTheSeeker(ahead);
    const float frame = 1.0f / 60.0f;
    // A frame as the window plays it: the step, then the drawing's OnWillRender, which sweeps the fan.
    auto step = [&] {
        scene.Step(frame);
        scene.RunWillRender();
    };
    auto drawnAnew = [&] {
        twinSeeker->transform().SetLocalPosition(seeker->transform().localPosition());
        twinSeeker->transform().SetLocalRotation(seeker->transform().localRotation());
        twin->InitializeConeMesh();
        twin->DrawFieldOfView();
        return twin->viewMesh->vertices;
    };

    step();
    const std::vector<Vector3> first = fov->viewMesh->vertices;
    ASSERT_EQ(first, drawnAnew());
    engine::Time::SetTimeScale(0.0f);
    step();
    EXPECT_EQ(fov->viewMesh->vertices, first);
    wall->transform().SetLocalPosition(ahead + Vector3{0.4f, 0.0f, 0.0f});
    seeker->transform().SetEulerAngles({0.0f, 52.0f, 0.0f});
    step();
    step();
    EXPECT_EQ(fov->viewMesh->vertices, first) << "kept under the advert";
    EXPECT_EQ(renderer->vertices, first);

    // The advert closes within a frame whose clock stood still: that frame is seen.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(engine::Time::deltaTime(), 0.0f);
    fov->DrawFieldOfView();
    const std::vector<Vector3> moved = drawnAnew();
    ASSERT_NE(moved, first);
    EXPECT_EQ(fov->viewMesh->vertices, moved);

    // Frozen again, changed again, then the clock goes: the first frame draws the change.
    engine::Time::SetTimeScale(0.0f);
    step();
    seeker->transform().SetEulerAngles({0.0f, 31.0f, 0.0f});
    wall->transform().SetLocalPosition(ahead);
    step();
    EXPECT_EQ(fov->viewMesh->vertices, moved);
    engine::Time::SetTimeScale(1.0f);
    step();
    EXPECT_EQ(fov->viewMesh->vertices, drawnAnew());
    EXPECT_EQ(fov->viewMesh->vertices, first);
    EXPECT_EQ(renderer->vertices, first);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AiConeFan, ::testing::ValuesIn(Arenas()),
                         [](const testing::TestParamInfo<Arena>& info) { return info.param.name; });

}  // namespace

// The older cone: one sweep, the fixed idle tint, a sighting that tints but catches nobody.
#include <gtest/gtest.h>

#include "AiNpcFixture.h"
#include "characters/ai/FieldOfView.h"
#include "engine/core/LayerMask.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace ai_test;
using hideseek::FieldOfView;

// Checks FieldOfView end to end on one watcher: a single frame must build the fan mesh in the idle
// tint, then a hider within range must switch the tint and set canSeePlayer without being marked
// as busted.
class AiFieldOfView : public NpcScene {};

TEST_F(AiFieldOfView, OneSweepAndASightingThatOnlyTints) {
    engine::GameObject* watcher = scene.CreateGameObject("Watcher");
    auto* renderer = scene.CreateGameObject("Cone", &watcher->transform())->AddComponent<engine::MeshRenderer>();
    auto* fov = watcher->AddComponent<FieldOfView>();
    fov->radius = 3.0f;
    fov->angle = 90.0f;
    // At one ray per degree, 90 degrees give 90 steps and so 91 rays, because both edges are cast;
    // the shared origin makes 92 vertices.
    fov->meshResolution = 1.0f;
    fov->targetMask = engine::LayerMask::Bit(hideseek::layers::Victim);
    fov->viewMeshFilter = renderer;
    fov->MyMaterial = renderer;
    NpcController* hider = Npc("Hider", hideseek::behavior::hider, {0, 0, 2});
    hider->navMesh = nullptr;

    scene.Step(kFrame);
    scene.RunWillRender();  // a drawn frame sweeps the fan
    EXPECT_EQ(renderer->vertices.size(), 92u) << "the origin and 91 rays, no second sweep";
    EXPECT_EQ(renderer->color, FieldOfView::kIdleColor);

    Run(0.25f);
    EXPECT_TRUE(fov->canSeePlayer);
    EXPECT_EQ(renderer->color, fov->AlertColor);
    EXPECT_FALSE(hider->IsBustOrNot()) << "it never catches";
}

}  // namespace

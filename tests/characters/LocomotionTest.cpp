// The player's ground locomotion: stick to velocity, the smoothed turn, the ground check.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterTestScene.h"
#include "characters/Joystick.h"
#include "characters/PlayerControllerNew.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "shared/GameLayers.h"

namespace characters_test {
namespace {

// Drives the player's locomotion with a real stick, rigidbody and floor, and reads back velocity,
// heading, position and ground state. Body builds a controllable character wired to the shared
// stick; tests then set the axes and step the scene, or call the ground check directly. Tests that
// loop over cases destroy the character and step once after each, since a leftover one would obey
// the same stick and stand in the way of the next.
class LocomotionTest : public CharacterScene {
protected:
    void SetUp() override {
        CharacterScene::SetUp();
        Floor();
        stick = scene.CreateGameObject("Stick")->AddComponent<Joystick>();
    }
    // A standing character: capsule 2 m tall on its origin, a dynamic body, the locomotion.
    PlayerControllerNew* Body(Vector3 position, bool kinematic = false) {
        GameObject* go = scene.CreateGameObject("Player");
        go->transform().SetLocalPosition(position);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        // Half the height above the origin, so the capsule's lowest point is the origin itself.
        // The ground tests rely on this when they compare the origin's height with the measured
        // distance.
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Keeps physics from tipping the capsule over, so changes of heading come from the
        // locomotion.
        rb->freezeRotation = true;
        rb->isKinematic = kinematic;
        auto* loco = go->AddComponent<PlayerControllerNew>();
        loco->joystickInput = stick;
        loco->MySpeed = 250.0f;
        loco->LoadPlayer();
        loco->SetPlayer(true);
        return loco;
    }
    Joystick* stick = nullptr;
};

TEST_F(LocomotionTest, AnyDeflectionMovesAtFullSpeedAndOnlyTheCentreStops) {
    struct Case {
        float h, v;
        float expectedSpeed;  // m/s on the ground plane
    };
    // MySpeed times the 0.02 s step: 250 * 0.02 = 5 m/s.
    const float full = 250.0f * 0.02f;
    const Case cases[] = {
        {1.0f, 0.0f, full}, {0.5f, 0.0f, full}, {0.1f, 0.1f, full}, {0.0f, -0.3f, full}, {0.0f, 0.0f, 0.0f},
    };
    // Read after the physics step, so floor friction takes a little off every case alike.
    const float tolerance = 0.1f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.h << ", " << c.v);
        PlayerControllerNew* loco = Body({0.0f, 0.0f, 0.0f});
        stick->SetAxes(c.h, c.v);
        Run(0.1f);
        const Vector3 v = loco->PlayerRB->velocity;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), c.expectedSpeed, tolerance);
        if (c.expectedSpeed > 0.0f) {
            // The deflection gives only a direction. A stick at (0.1, 0.1) has length about 0.141,
            // so each axis expects 0.707 * 5, about 3.54 m/s.
            const float len = std::sqrt(c.h * c.h + c.v * c.v);
            EXPECT_NEAR(v.x, c.h / len * full, tolerance);
            EXPECT_NEAR(v.z, c.v / len * full, tolerance);
        }
        // Footsteps are either at 0.1 or silent; how far the stick is pushed makes no difference.
        EXPECT_FLOAT_EQ(loco->footstepVolume, c.expectedSpeed > 0.0f ? 0.1f : 0.0f);
        scene.Destroy(&loco->gameObject());
        scene.Step(0.02f);
    }
}

// Walking at the arena's outer wall, which stands on the floor's edge: a plain body is stopped by
// the wall; one passing walls goes through it but never off the floor, and slides along the edge.
TEST_F(LocomotionTest, PassingWallsGoesThroughTheWallButNeverOffTheFloor) {
    GameObject* wall = scene.CreateGameObject("Wall");
    wall->SetLayer(hideseek::layers::Wall);
    // The wall is 0.4 m thick around x = 29.8, so it fills 29.6 to 30 and its outer face lines up
    // with the edge of the 60 m floor.
    wall->transform().SetLocalPosition({29.8f, 1.25f, 0.0f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 2.5f, 60.0f});
    for (int layer : {hideseek::layers::Victim, hideseek::layers::PassingWall, hideseek::layers::InvisiblePassingwall}) {
        SCOPED_TRACE(layer);
        PlayerControllerNew* loco = Body({27.0f, 0.0f, 0.0f});
        loco->gameObject().SetLayer(layer);
        // Mostly outward with a little sideways. At 5 m/s this gives about 4.8 m/s in x and 1.4
        // m/s in z.
        stick->SetAxes(1.0f, 0.3f);
        // Two seconds would carry an unhindered body from x = 27 to about 36.6, far beyond the
        // edge, so both the wall and the edge are truly reached.
        Run(2.0f);
        const Vector3 at = loco->transform().position();
        EXPECT_GT(at.y, -0.2f) << "fell off the floor";
        EXPECT_LT(at.x, 30.0f - 0.4f);
        if (layer == hideseek::layers::Victim) {
            // The inner face is at 29.6 and the capsule radius is 0.5, so a stopped body rests
            // near 29.1. Using 0.45 leaves 5 cm for contact overlap.
            EXPECT_LT(at.x, 29.6f - 0.45f) << "walked into the wall";
        } else {
            EXPECT_GT(at.x, 29.6f - 0.45f) << "stopped by the wall it passes";
            // Free sideways movement covers about 2.9 m in two seconds, so passing 2 m shows that
            // the edge holds back only the outward part.
            EXPECT_GT(at.z, 2.0f) << "does not slide along the edge";
        }
        stick->SetAxes(0.0f, 0.0f);
        scene.Destroy(&loco->gameObject());
        scene.Step(0.02f);
    }
}

TEST_F(LocomotionTest, WithoutControlTheStickDoesNothingAndTheFootstepsAreSilent) {
    PlayerControllerNew* loco = Body({0.0f, 0.0f, 0.0f});
    stick->SetAxes(1.0f, 0.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(loco->footstepVolume, 0.1f);
    loco->SetPlayer(false);
    // Checked before any frame runs: taking control away must silence the footsteps at once.
    EXPECT_FLOAT_EQ(loco->footstepVolume, 0.0f);
    // Clears the speed left from walking. The stick is still fully deflected, so any new velocity
    // would have to come from it.
    loco->PlayerRB->velocity = Vector3(0.0f);
    Run(0.1f);
    EXPECT_NEAR(loco->PlayerRB->velocity.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(loco->footstepVolume, 0.0f);
}

TEST_F(LocomotionTest, TheTurnTakesTheShortWayRound) {
    struct Case {
        float from, to, change;  // degrees; change is the signed way the heading goes
    };
    // 350 to 10 must go +20 through north, not -340. For 90 to 270 both ways are equally long, and
    // the positive one is expected.
    const Case cases[] = {{350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 170.0f, 170.0f}, {90.0f, 270.0f, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        PlayerControllerNew* loco = Body({0.0f, 0.0f, 0.0f});
        loco->transform().SetEulerAngles({0.0f, c.from, 0.0f});
        const float rad = c.to * engine::Mathf::Deg2Rad;
        // Heading 0 is stick forward and 90 is stick right, hence sine for the horizontal axis and
        // cosine for the vertical.
        stick->SetAxes(std::sin(rad), std::cos(rad));
        float previous = c.from;
        float travelled = 0.0f;
        for (int i = 0; i < 40; ++i) {
            scene.Step(0.02f);
            const float now = loco->transform().eulerAngles().y;
            // The signed shortest difference keeps the sum right across the wrap: a frame from 355
            // to 5 counts as +10, not -350.
            const float step = engine::Mathf::DeltaAngle(previous, now);
            // Multiplying by the expected sign lets one bound serve both directions, with a small
            // allowance for rounding.
            EXPECT_GE(step * (c.change > 0 ? 1.0f : -1.0f), -1e-3f) << "turned back at frame " << i;
            travelled += step;
            previous = now;
        }
        EXPECT_NEAR(travelled, c.change, 0.5f);
        scene.Destroy(&loco->gameObject());
        scene.Step(0.02f);
    }
}

TEST_F(LocomotionTest, GroundDistanceAtTheMinimumIsGroundedAndAtTheMaximumAirborne) {
    struct Case {
        float height;        // of the character's origin over the floor
        bool groundedBefore;
        bool groundedAfter;
    };
    // Up to 0.25 m counts as grounded and from 0.5 m as airborne; in between the former state
    // holds. That is why 0.3 m appears twice, staying airborne in one case and grounded in the
    // other.
    const Case cases[] = {
        {0.0f, false, true},  {0.2f, false, true},  {0.25f, false, true}, {0.3f, false, false},
        {0.3f, true, true},   {0.49f, true, true},  {0.5f, true, false},  {2.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " grounded before " << c.groundedBefore);
        // Kinematic, so gravity cannot move it from the height under test. No frame runs before
        // the check either.
        PlayerControllerNew* loco = Body({0.0f, c.height, 0.0f}, true);
        loco->isGrounded_ = c.groundedBefore;
        loco->CheckGround();
        EXPECT_EQ(loco->isGrounded(), c.groundedAfter);
        // The distance is compared only near the floor; for the 2 m case the grounded flag alone
        // is checked.
        if (c.height < 1.0f) {
            EXPECT_NEAR(loco->groundDistance, c.height, 0.005f);
        }
        scene.Destroy(&loco->gameObject());
        scene.Step(0.02f);
    }
}

TEST_F(LocomotionTest, WithoutItsOwnCapsuleTheGroundCheckLeavesTheDistanceAlone) {
    GameObject* go = scene.CreateGameObject("NoCapsule");
    go->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Unlike Body, this adds no capsule itself and never calls LoadPlayer, so the ground check
    // runs on a component that has not been loaded.
    auto* loco = go->AddComponent<PlayerControllerNew>();
    ASSERT_NE(go->GetComponent<engine::CapsuleCollider>(), nullptr);  // added at creation
    // The origin is 3 m up, so a measured distance would be nowhere near 0.1. Finding 0.1
    // unchanged shows that nothing was written.
    loco->groundDistance = 0.1f;
    loco->CheckGround();
    EXPECT_FLOAT_EQ(loco->groundDistance, 0.1f);
}

}  // namespace
}  // namespace characters_test

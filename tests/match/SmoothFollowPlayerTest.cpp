// A pet's follower: its place behind its target follows every turn and move of the target (and a
// change of target), as a follower made that moment finds it, and it eases there frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "match/SmoothFollowPlayer.h"

namespace {

using engine::Vector3;
using hideseek::SmoothFollowPlayer;

// The scene is a member and so outlives TearDown, which takes it off as the current scene before
// it is destroyed. Without that, the global pointer would outlast the scene and dangle into the
// next test.
class SmoothFollow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Scene::SetCurrent(&scene);
        target = scene.CreateGameObject("Target");
        other = scene.CreateGameObject("Other");
        pet = scene.CreateGameObject("Pet")->AddComponent<SmoothFollowPlayer>();
        pet->SetTarget(target);
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    // What a follower made now, with the pet's settings, puts behind the pet's target.
    Vector3 Fresh() {
        // A follower made this moment has no earlier pose to remember, so anything stale that the
        // pet still holds shows up as a difference. Settings the place depends on must be copied
        // here, or the two would differ for that reason alone.
        auto* fresh = scene.CreateGameObject("Fresh")->AddComponent<SmoothFollowPlayer>();
        fresh->followDistance = pet->followDistance;
        fresh->sideOffset = pet->sideOffset;
        fresh->target = pet->target;
        const Vector3 at = fresh->DesiredPosition();
        scene.Destroy(&fresh->gameObject());
        return at;
    }
    void ExpectFresh(const char* what) {
        const Vector3 at = pet->DesiredPosition(), fresh = Fresh();
        // Compared exactly, because a tolerance could hide the small turn below: 0.001 degrees
        // shifts the place by only about 0.00002 for each unit of distance.
        EXPECT_EQ(at.x, fresh.x) << what;
        EXPECT_EQ(at.y, fresh.y) << what;
        EXPECT_EQ(at.z, fresh.z) << what;
    }

    engine::Scene scene{"follow"};
    engine::GameObject* target = nullptr;
    engine::GameObject* other = nullptr;
    SmoothFollowPlayer* pet = nullptr;
};

TEST_F(SmoothFollow, ThePlaceBehindFollowsEveryTurnMoveAndTarget) {
    ExpectFresh("at the start");
    const Vector3 start = pet->DesiredPosition();
    EXPECT_NEAR(start.z, -pet->followDistance, 1e-6f) << "behind a target facing +z";
    EXPECT_NEAR(start.x, pet->sideOffset, 1e-6f) << "on its right";
    target->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectFresh("turned");
    // A yaw of 90 degrees turns the facing from +z to +x, so the follow distance now lies along -x
    // and the side offset along z.
    EXPECT_NEAR(pet->DesiredPosition().x, -pet->followDistance, 1e-5f);
    target->transform().SetEulerAngles({0.0f, 90.001f, 0.0f});
    ExpectFresh("turned a little");
    target->transform().SetPosition({3.0f, 0.5f, -2.0f});
    ExpectFresh("moved");
    target->transform().SetEulerAngles({20.0f, 200.0f, 5.0f});
    ExpectFresh("tilted");
    other->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    pet->target = other;
    ExpectFresh("another target");
    target->transform().SetParent(&other->transform(), true);
    pet->target = target;
    // No setter of the target itself is called here; its world pose changes through the parent
    // alone, which a check of its local values would miss.
    other->transform().SetEulerAngles({0.0f, 10.0f, 0.0f});
    ExpectFresh("its parent turned");
    pet->followDistance = 2.0f;
    pet->sideOffset = -0.8f;
    ExpectFresh("other distances");
}

TEST_F(SmoothFollow, ThePetEasesTowardsThePlaceAndStandsStillUnderAStoppedClock) {
    target->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const Vector3 goal = pet->DesiredPosition();
    const float before = glm::length(pet->transform().position() - goal);
    scene.Step(1.0f / 60.0f);
    const float after = glm::length(pet->transform().position() - goal);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.0f) << "eased, not snapped";
    engine::Time::SetTimeScale(0.0f);
    const Vector3 held = pet->transform().position();
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(pet->transform().position(), held);
    // The time scale is shared by the whole program, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace

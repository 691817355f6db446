/*
 * Runs rigid bodies through fixed steps of 0.02 s and compares where they end up, and how fast
 * they move, with values worked out beforehand. The fixture supplies the scene and the helpers
 * that create objects, add bodies and advance the simulation. Tests that loop over cases keep them
 * all in one scene, so each case gets its own lane, shifted along an axis, to stop the bodies of
 * one case from touching another's. Changes to a body are made between steps and checked after the
 * next ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsTestScene.h"
#include "shared/GameLayers.h"

namespace {

using namespace physics_test;
using PhysicsBodyTest = PhysicsScene;

// Sets the body's velocity every physics step, as the player's locomotion does.
struct Drive : Component {
    Vector3 velocity{0.0f};
    // Writing the velocity anew each step restores the speed a contact has taken away, so the body
    // keeps pressing against what blocks it. Y is left alone so that gravity still acts. The
    // object must also carry a Rigidbody.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->velocity = {velocity.x, rb->velocity.y, velocity.z};
    }
};

TEST_F(PhysicsBodyTest, OnlyPassingWallLayersGoThroughWalls) {
    hideseek::RegisterGameLayers();
    namespace L = hideseek::layers;
    struct Case {
        const char* name;
        int layer;
        bool passes;
    };
    const Case cases[] = {
        {"Victim", L::Victim, false},
        {"Invisible", L::Invisible, false},
        {"Busted", L::Busted, false},
        {"PassingWall", L::PassingWall, true},
        {"InvisiblePassingwall", L::InvisiblePassingwall, true},
    };
    Box("floor", {0, -0.5f, 0}, {100, 1, 100}, L::Ground);
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wall fills z = 2.75 to 3.25. A blocked capsule of radius 0.5 therefore stops with
        // its centre at 2.25, while one that passes is well beyond the far face at the end.
        Box("wall", {x, 1, 3}, {2, 2, 0.5f}, L::Wall);
        auto* capsule = Capsule(c.name, {x, 0, 0}, c.layer);
        Rigidbody* rb = Body(capsule, false);
        rb->mass = 50.0f;
        rb->freezeRotation = true;
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        capsule->gameObject().AddComponent<Drive>()->velocity = {0, 0, 4};
        Steps(100);  // 2 s at 4 m/s would carry it to z = 8
        const float z = capsule->transform().position().z;
        if (c.passes)
            EXPECT_GT(z, 6.0f);
        else
            EXPECT_NEAR(z, 3.0f - 0.25f - 0.5f, 0.05f);  // against the wall's near face
        // The walls are 2 wide, so a step of 5 leaves a gap of 3 between neighbouring lanes.
        x += 5.0f;
    }
}

TEST_F(PhysicsBodyTest, FrozenRotationKeepsACapsuleUpright) {
    for (const bool freeze : {true, false}) {
        SCOPED_TRACE(freeze ? "frozen" : "free");
        // The second run gets its own floor and kerb at z = 20; the floors are 10 deep and do not
        // meet.
        const float z = freeze ? 0.0f : 20.0f;
        Box("floor", {0, -0.5f, z}, {40, 1, 10});
        // A low block that catches the capsule's foot while it runs.
        Box("kerb", {3, 0.15f, z}, {0.5f, 0.3f, 4});
        auto* capsule = Capsule("runner", {0, 0, z});
        Rigidbody* rb = Body(capsule, false);
        rb->freezeRotation = freeze;
        capsule->gameObject().AddComponent<Drive>()->velocity = {6, 0, 0};
        Steps(60);
        const float tilt = Vec3::Angle(capsule->transform().up(), Vec3::up);
        if (freeze) {
            EXPECT_LT(tilt, 0.01f);
            // Checked apart from the tilt, because an upright body could still hold spin from
            // hitting the kerb.
            EXPECT_NEAR(glm::length(rb->angularVelocity), 0.0f, 1e-6f);
        } else {
            EXPECT_GT(tilt, 5.0f);  // the same run tips a free capsule over
        }
    }
}

TEST_F(PhysicsBodyTest, ForceModesChangeTheVelocityAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one 0.02 s step, for 10 units on a 2 kg body
    };
    // Force and Impulse divide by the mass, Force and Acceleration scale with the step. For 10
    // units on 2 kg this gives 0.1, 0.2, 5 and 10 m/s, so mixing up two modes shows.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Body(Sphere("ball", {0, 0, z}, 0.5f), false);
        rb->mass = 2.0f;
        rb->useGravity = false;
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity.x, 0.0f);  // nothing happens before the step
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f);
        // A force that was not cleared after its step would act again here and double the
        // velocity, for example from 0.1 to 0.2.
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f);  // applied once
        z += 5.0f;
    }
}

TEST_F(PhysicsBodyTest, GravityAndDragActOnDynamicBodiesOnly) {
    struct Case {
        const char* name;
        bool kinematic, useGravity;
        float drag;
        float expectedVy;  // after 1 s
    };
    // Semi-implicit Euler: 50 steps of -9.81 * 0.02; a drag of 1 keeps (1 - 0.02) of the
    // velocity each step (damped before the step's gravity is added).
    float dragged = 0.0f;
    // The first steps give -0.196 and then -0.196 * 0.98 - 0.196 = -0.388; after 50 the speed is
    // about -6.24, clearly apart from the undragged -9.81.
    for (int i = 0; i < 50; ++i) dragged = dragged * (1.0f - 0.02f) - 9.81f * 0.02f;
    const Case cases[] = {
        {"falls", false, true, 0.0f, -9.81f},
        {"floats", false, false, 0.0f, 0.0f},
        {"dragged", false, true, 1.0f, dragged},
        {"kinematic", true, true, 0.0f, 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ball = Sphere(c.name, {x, 0, 0}, 0.5f);
        Rigidbody* rb = Body(ball, c.kinematic);
        rb->useGravity = c.useGravity;
        rb->drag = c.drag;
        Steps(50);
        EXPECT_NEAR(rb->velocity.y, c.expectedVy, 0.02f);
        // A body expected to have no speed must not have moved at all, hence the exact comparison.
        // The others fall about 5 m, or 3.7 m with drag, so the 1 m limit is easily met.
        if (c.expectedVy == 0.0f)
            EXPECT_EQ(ball->transform().position().y, 0.0f);
        else
            EXPECT_LT(ball->transform().position().y, -1.0f);
        x += 5.0f;
    }
}

TEST_F(PhysicsBodyTest, KinematicBodyPushesWhatIsInItsWay) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* ball = Sphere("ball", {2, 0.5f, 0}, 0.5f);
    Body(ball, false);
    auto* pusher = Box("pusher", {0, 1, 0}, {1, 2, 2});
    Rigidbody* rb = Body(pusher, true);
    // Lets the ball rest first, to show that it does not drift before the pusher, whose face is 1
    // m away, reaches it.
    Steps(10);
    EXPECT_NEAR(ball->transform().position().x, 2.0f, 1e-3f);
    for (int i = 0; i < 50; ++i) {
        // Each target is 0.05 beyond the current position, so a pusher held back by the ball would
        // end short of 50 * 0.05 = 2.5. Its front face ends at x = 3, past where the ball's centre
        // began.
        rb->MovePosition(pusher->transform().position() + Vector3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.5f, 1e-4f);  // not slowed by the ball
    EXPECT_GT(ball->transform().position().x, 2.9f);
}

TEST_F(PhysicsBodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    for (const bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        const float y = continuous ? 0.0f : 20.0f;
        Box("wall", {0, y, 5}, {4, 4, 0.1f});
        auto* bullet = Sphere("bullet", {0, y, 0}, 0.2f);
        Rigidbody* rb = Body(bullet, false);
        rb->useGravity = false;
        // The ball touches the wall only while its centre is between z = 4.75 and 5.25. Discrete
        // steps put it at 3 and then 6, so it never overlaps the wall at the end of a step.
        rb->velocity = {0, 0, 150};  // 3 m per step
        if (continuous) rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        Steps(5);
        if (continuous)
            EXPECT_LT(bullet->transform().position().z, 5.0f);
        else
            EXPECT_GT(bullet->transform().position().z, 5.0f);
    }
}

TEST_F(PhysicsBodyTest, SolidContactsFollowALayerChange) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20}, 26);
    auto* box = Box("box", {0, 0.5f, 0}, {1, 1, 1}, 27);
    Body(box, false);
    // The box starts on layer 27, which this pair does not cover, so it must still rest on the
    // floor until its layer changes.
    Physics::IgnoreLayerCollision(26, 28);
    Steps(25);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    // The box is already resting here, so the change has to end an existing contact and not just
    // prevent new ones.
    box->gameObject().SetLayer(28);
    Steps(25);
    // Collision between the layers is switched on again as soon as the fall is over, since the
    // setting belongs to Physics and not to this scene's objects.
    Physics::IgnoreLayerCollision(26, 28, false);
    EXPECT_LT(box->transform().position().y, -0.5f);  // fell through
}

TEST_F(PhysicsBodyTest, InstantiatedCopiesSimulateOnTheirOwn) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* prefab = Object("crate", {0, 3, 0});
    // Deactivated before it gets its collider and body, so the template is never simulated; the
    // copies have to be activated themselves.
    prefab->SetActive(false);
    prefab->AddComponent<BoxCollider>();
    prefab->AddComponent<Rigidbody>()->mass = 3.0f;
    GameObject* a = Instantiate(*prefab, {-3, 3, 0}, Quat::identity);
    GameObject* b = Instantiate(*prefab, {3, 6, 0}, Quat::identity);
    a->SetActive(true);
    b->SetActive(true);
    // After 20 steps each copy has fallen about 0.8 m and neither has landed, so their 3 m height
    // difference must still be there.
    Steps(20);
    EXPECT_GT(b->transform().position().y - a->transform().position().y, 2.9f);
    scene.Destroy(a);
    Steps(100);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(b->GetComponent<Rigidbody>()->mass, 3.0f);
    EXPECT_NEAR(prefab->transform().position().y, 3.0f, 1e-6f);  // the inactive template never moved
    // The ray ends at y = 1, above the floor's top at 0, so the floor cannot be mistaken for a
    // crate.
    EXPECT_FALSE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, 4.0f));
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 4.0f));
}

TEST_F(PhysicsBodyTest, ABodyAddedOrRemovedLaterTakesOrLeavesTheColliders) {
    auto* crate = Box("crate", {0, 5, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_EQ(crate->transform().position().y, 5.0f);  // static so far
    auto* rb = crate->gameObject().AddComponent<Rigidbody>();
    Steps(25);
    const float fallen = crate->transform().position().y;
    EXPECT_LT(fallen, 4.0f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    // Removes only the body component; the object and its collider stay.
    scene.Destroy(rb);
    Steps(1);  // the body goes at the end of this frame
    const float left = crate->transform().position().y;
    EXPECT_LT(left, fallen);
    Steps(25);
    // Exact equality, as a static object is not moved by the simulation even by rounding.
    EXPECT_EQ(crate->transform().position().y, left);  // static again, where it was left
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, left + 0.5f, 1e-4f);
}

TEST_F(PhysicsBodyTest, SettingTheTransformTeleportsADynamicBody) {
    auto* ball = Sphere("ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    Steps(10);
    ball->transform().SetPosition({5, 20, 0});
    // Ten steps of falling have built up about -1.96 m/s, which would lower the ball by another
    // 0.04 in the next step and hide whether the teleport was exact.
    rb->velocity = Vector3{0.0f};
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-5f);
    // Gravity is added to the velocity before the move, so one step from rest already drops the
    // ball by 0.0039.
    EXPECT_NEAR(ball->transform().position().y, 20.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
}

}  // namespace

/*
 * Steps small scenes and compares the logged trigger and collision callbacks with the exact list
 * expected, so an extra, missing or reordered event fails a test. A test builds colliders,
 * attaches a log to the objects of interest, moves or alters something, steps the scene and then
 * reads the log. Entries are a kind and the other collider's object name, as in "enter:mover".
 * Layer pairs set through Physics are static state that outlives a scene, so a test that ignores a
 * pair restores it before it ends. The scene-closing and box-sweep tests build scenes of their
 * own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace {

using namespace physics_test;
using Events = std::vector<std::string>;
using PhysicsEventTest = PhysicsScene;

TEST_F(PhysicsEventTest, KinematicBodyMovedAcrossATriggerEntersOnceAndExitsOnce) {
    auto* trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, 0, true);
    EventLog* triggerLog = Log(trigger);
    auto* mover = Sphere("mover", {-3, 0, 0}, 0.5f);
    Body(mover, true);
    EventLog* moverLog = Log(mover);
    // A comparison with NaN is false, so an event that never came also fails the range checks at
    // the end.
    float enteredAt = NAN, exitedAt = NAN;
    // The 61 positions run from x = -3 through 0 to x = 3. At both ends the sphere is 1.5 clear of
    // touching, so the whole overlap lies within the sweep.
    for (int i = 0; i <= 60; ++i) {
        const float x = -3.0f + 0.1f * static_cast<float>(i);
        const Vector3 at = mover->transform().localPosition();
        mover->transform().SetLocalPosition({x, at.y, at.z});
        // The log's length before the step ties a new entry to the x that caused it.
        const size_t before = triggerLog->events.size();
        Steps(1);
        if (triggerLog->events.size() == before) continue;
        (triggerLog->events.back() == "enter:mover" ? enteredAt : exitedAt) = x;
    }
    EXPECT_EQ(triggerLog->events, (Events{"enter:mover", "exit:mover"}));
    EXPECT_EQ(moverLog->events, (Events{"enter:trigger", "exit:trigger"}));
    // The sphere (radius 0.5) touches the box (half size 1) from x = -1.5 to x = 1.5.
    EXPECT_GT(enteredAt, -1.55f);
    // With positions 0.1 apart, the two bounds accept an enter at x = -1.5 or -1.4. The exit is
    // likewise accepted at 1.5 or 1.6, which leaves one step of slack on either side.
    EXPECT_LT(enteredAt, -1.35f);
    EXPECT_GT(exitedAt, 1.45f);
    EXPECT_LT(exitedAt, 1.65f);
}

TEST_F(PhysicsEventTest, TriggerWithoutBodyMovedOverStaticWallFiresButResting) {
    Box("wall", {0, 0, 0}, {1, 3, 3});
    // Overlaps the wall, never moves, and lies beside the sweeper's path.
    EventLog* restingLog = Log(Box("resting", {0, 0, 1.2f}, {2, 1, 0.5f}, 0, true));
    // The sweeper reaches z = 0.5 and the resting trigger starts at z = 0.95, so the two never
    // meet. Forty moves of 0.2 take the sweeper from x = -4 to 4, and it overlaps the wall between
    // x = -1 and 1.
    auto* sweeper = Box("sweeper", {-4, 0, 0}, {1, 1, 1}, 0, true);
    EventLog* sweeperLog = Log(sweeper);
    // Steps before anything moves give the resting trigger's overlap with the wall its chance to
    // be reported, which must not happen.
    Steps(2);
    for (int i = 0; i < 40; ++i) {
        sweeper->transform().SetLocalPosition(sweeper->transform().localPosition() + Vector3{0.2f, 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_EQ(sweeperLog->events, (Events{"enter:wall", "exit:wall"}));
    EXPECT_TRUE(restingLog->events.empty());
}

// Events carry the name of the object that holds the collider, so the trigger hears "child"
// although the body is on the root. The root has no collider of its own and still hears what its
// child's collider meets.
TEST_F(PhysicsEventTest, BodysObjectHearsItsChildCollidersEvents) {
    EventLog* triggerLog = Log(Box("trigger", {0, 0, 0}, {2, 2, 2}, 0, true));
    GameObject* root = Object("root", {-5, 0, 0});
    root->AddComponent<Rigidbody>()->isKinematic = true;
    EventLog* rootLog = root->AddComponent<EventLog>();
    GameObject* child = scene.CreateGameObject("child", &root->transform());
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    EventLog* childLog = child->AddComponent<EventLog>();
    // At x = -5 the child is well clear of the trigger, so the enter can only come from the jump
    // that follows.
    Steps(1);
    root->transform().SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(triggerLog->events, (Events{"enter:child"}));
    EXPECT_EQ(childLog->events, (Events{"enter:trigger"}));
    EXPECT_EQ(rootLog->events, (Events{"enter:trigger"}));
}

// The floor's top is at y = 0 and the box's underside starts at y = 1.5. The box goes on resting
// there for the remaining steps, and that lasting contact must add no second event.
TEST_F(PhysicsEventTest, FallingBoxHitsTheFloorOnce) {
    auto* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    EventLog* floorLog = Log(floor);
    auto* box = Box("box", {0, 2, 0}, {1, 1, 1});
    Body(box, false);
    EventLog* boxLog = Log(box);
    Steps(150);
    EXPECT_EQ(floorLog->events, (Events{"collide:box"}));
    // Fatal on a mismatch, because the first recorded collision is read below and an empty list
    // has none.
    ASSERT_EQ(boxLog->events, (Events{"collide:floor"}));
    // Half the box's height above the floor's top.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);

    const Collision& hit = boxLog->collisions.front();
    EXPECT_EQ(hit.collider, floor);
    // The floor has no Rigidbody, so there is none to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With no contacts the loop below would pass without checking anything.
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& cp : hit.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);  // towards the box
        EXPECT_EQ(cp.thisCollider, box);
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    }
    // Dropped from 1.5 m above the floor: about sqrt(2 g h) = 5.4 m/s on impact, the floor moving up
    // relative to the box.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.3f);
    // The floor's record mirrors the box's: seen from the floor the other side moves down, and the
    // normal points down, towards the floor.
    EXPECT_NEAR(floorLog->collisions.front().relativeVelocity.y, -5.4f, 0.3f);
    EXPECT_NEAR(floorLog->collisions.front().contacts.front().normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsEventTest, TriggerSwitchedAtRunTimeEntersAndExits) {
    struct Case {
        const char* name;
        // True switches the sphere on the kinematic body, false switches the static box.
        bool flipTheBodysCollider;
    };
    for (const Case c : {Case{"static box flips", false}, Case{"the body's own collider flips", true}}) {
        SCOPED_TRACE(c.name);
        const float z = c.flipTheBodysCollider ? 10.0f : 0.0f;
        auto* block = Box("block", {0, 0, z}, {2, 2, 2});
        EventLog* blockLog = Log(block);
        auto* mover = Sphere("mover", {0, 0, z}, 0.5f);
        Body(mover, true);
        // Sphere and box pointers have no common type of their own, so one arm of the conditional
        // is cast to the base class.
        Collider* flipping = c.flipTheBodysCollider ? static_cast<Collider*>(mover) : block;
        Steps(2);
        EXPECT_TRUE(blockLog->events.empty());  // kinematic against static: no collision events
        // The shapes have overlapped from the start and nothing moves, so the switch alone has to
        // produce the enter.
        flipping->SetTrigger(true);
        Steps(2);
        EXPECT_EQ(blockLog->events, (Events{"enter:mover"}));
        // The shapes still overlap here; the exit comes because neither of them is a trigger any
        // more.
        flipping->SetTrigger(false);
        Steps(2);
        EXPECT_EQ(blockLog->events, (Events{"enter:mover", "exit:mover"}));
        scene.Destroy(&block->gameObject());
        scene.Destroy(&mover->gameObject());
        // A step after the two Destroy calls clears this case away before the next one reuses the
        // names.
        Steps(1);
    }
}

TEST_F(PhysicsEventTest, IgnoredLayersGetNoTriggerEventsAndALayerChangeRefilters) {
    // This setting is static, so it would reach later tests. The call with false further down
    // undoes it, and every check before that call is a non-fatal EXPECT, so it is always reached.
    Physics::IgnoreLayerCollision(20, 21);
    EventLog* triggerLog = Log(Box("trigger", {0, 0, 0}, {2, 2, 2}, 21, true));
    auto* mover = Sphere("mover", {0, 0, 0}, 0.5f, 20);
    Body(mover, true);
    Steps(2);
    EXPECT_TRUE(triggerLog->events.empty());
    // Layer 22 is not ignored against 21, so the pair starts to count without any movement. Going
    // back to 20 ends it with an exit.
    mover->gameObject().SetLayer(22);
    Steps(2);
    EXPECT_EQ(triggerLog->events, (Events{"enter:mover"}));
    mover->gameObject().SetLayer(20);
    Steps(2);
    EXPECT_EQ(triggerLog->events, (Events{"enter:mover", "exit:mover"}));
    // Here only the layer table changes, neither object nor layer, and the standing overlap must
    // still be found again.
    Physics::IgnoreLayerCollision(20, 21, false);
    Steps(2);
    EXPECT_EQ(triggerLog->events, (Events{"enter:mover", "exit:mover", "enter:mover"}));
}

// A solid part of a resting kinematic body moved on its own (an animated child) reaches a trigger
// beyond the body's old bounds, and leaves it again.
TEST_F(PhysicsEventTest, ChildSolidMovedAwayFromItsRestingBodyEntersATrigger) {
    EventLog* triggerLog = Log(Box("trigger", {6, 0, 0}, {1, 1, 1}, 0, true));
    GameObject* root = Object("root", {0, 0, 0});
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* arm = scene.CreateGameObject("arm", &root->transform());
    arm->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Steps(3);
    // The body's own transform stays where it is, so the arm's move alone has to be noticed. The
    // old bounds end at x = 0.5 and the trigger begins at x = 5.5.
    arm->transform().SetLocalPosition({6, 0, 0});
    Steps(2);
    EXPECT_EQ(triggerLog->events, (Events{"enter:arm"}));
    arm->transform().SetLocalPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(triggerLog->events, (Events{"enter:arm", "exit:arm"}));
}

// A collider's excluded layers: the pair is not worked out and nobody hears of it; clearing them
// brings the pair back. A body is left out only where every solid of it is excluded.
TEST_F(PhysicsEventTest, ExcludedLayersMeetNothingUntilTheExclusionIsCleared) {
    struct Case {
        const char* name;
        bool onTheTrigger;    // the trigger excludes the mover's layers, else the mover excludes the trigger's
        bool secondSolid;     // the mover's body also has a child solid on layer 22, not excluded
    };
    for (const Case c : {Case{"trigger excludes the body", true, false}, Case{"body excludes the trigger", false, false},
                         Case{"one solid of two excluded", true, true}}) {
        SCOPED_TRACE(c.name);
        auto* trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, 21, true);
        EventLog* triggerLog = Log(trigger);
        auto* mover = Sphere("mover", {0, 0, 0}, 0.5f, 20);
        Body(mover, true);
        if (c.secondSolid) {
            GameObject* part = scene.CreateGameObject("part", &mover->transform());
            part->SetLayer(22);
            part->AddComponent<SphereCollider>()->SetRadius(0.25f);
        }
        Collider* excluding = c.onTheTrigger ? static_cast<Collider*>(trigger) : mover;
        // The mask names the opposite side's layer: 20 when the trigger excludes the mover, 21
        // when the mover excludes the trigger.
        excluding->SetExcludeLayers(LayerMask::Bit(c.onTheTrigger ? 20 : 21));
        Steps(2);
        if (c.secondSolid) {
            // The sphere on layer 20 stays silent while the part on layer 22 of the same body
            // enters, so exclusion works per collider and not per body.
            EXPECT_EQ(triggerLog->events, (Events{"enter:part"}));
        } else {
            EXPECT_TRUE(triggerLog->events.empty());
            // An empty mask excludes nothing. Neither object has moved, so clearing the mask must
            // itself bring the pair back.
            excluding->SetExcludeLayers(0);
            Steps(2);
            EXPECT_EQ(triggerLog->events, (Events{"enter:mover"}));
            excluding->SetExcludeLayers(LayerMask::Bit(c.onTheTrigger ? 20 : 21));
            Steps(2);
            EXPECT_EQ(triggerLog->events, (Events{"enter:mover", "exit:mover"}));
        }
        scene.Destroy(&trigger->gameObject());
        scene.Destroy(&mover->gameObject());
        Steps(1);
    }
}

// On the trigger: the first enter destroys that mover, deactivates the other one and drops a
// copy of a template into the trigger.
struct Reactor : Component {
    // Both pointers are used without a check in the first enter, so they have to be set before the
    // scene is stepped.
    GameObject* other = nullptr;
    GameObject* prefab = nullptr;
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& c) override {
        seen.push_back("enter:" + c.gameObject().name);
        // Later enters are recorded and nothing more. Without this the copy's own enter would
        // destroy the copy and create another one.
        if (seen.size() > 1) return;
        Destroy(&c.gameObject());
        other->SetActive(false);
        GameObject* copy = Instantiate(*prefab, {0, 0, 0}, Quat::identity);
        // Events are logged by object name, so the copy gets one that sets it apart from its
        // template.
        copy->name = "copy";
        copy->SetActive(true);
    }
    void OnTriggerExit(Collider& c) override { seen.push_back("exit:" + c.gameObject().name); }
};

TEST_F(PhysicsEventTest, CallbacksMayDestroyDeactivateAndCreate) {
    auto* trigger = Box("trigger", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* first = Sphere("first", {-1, 0, 0}, 0.5f);
    Body(first, true);
    auto* second = Sphere("second", {1, 0, 0}, 0.5f);
    Body(second, true);
    EventLog* secondLog = Log(second);
    GameObject* prefab = Object("prefab", {0, 50, 0});
    // Switched off before it gets its components and placed 50 units up, so the template itself
    // takes no part in the overlaps.
    prefab->SetActive(false);
    prefab->AddComponent<SphereCollider>();
    prefab->AddComponent<Rigidbody>()->isKinematic = true;
    auto* reactor = trigger->gameObject().AddComponent<Reactor>();
    reactor->other = &second->gameObject();
    reactor->prefab = prefab;
    Steps(3);
    // Both movers came in during the same step, in creation order; the second one was switched
    // off before its turn, so it never entered (and never exits).
    EXPECT_EQ(reactor->seen, (Events{"enter:first", "exit:first", "enter:copy"}));
    EXPECT_TRUE(secondLog->events.empty());
    // It still stands at x = 1 inside the trigger, so activation alone must give the enter it
    // missed.
    second->gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(reactor->seen.back(), "enter:second");
}

struct ExitCounter : Component {
    // The count lives outside the scene because it is read after the scene and its components are
    // gone.
    int* exits = nullptr;
    void OnTriggerExit(Collider&) override { ++*exits; }
};

TEST(PhysicsSceneCloseTest, ClosingASceneSendsNoExits) {
    int exits = 0;
    {
        Scene closing{"closing"};
        GameObject* trigger = closing.CreateGameObject("trigger");
        trigger->AddComponent<BoxCollider>()->SetTrigger(true);
        trigger->AddComponent<ExitCounter>()->exits = &exits;
        GameObject* mover = closing.CreateGameObject("mover");
        mover->AddComponent<SphereCollider>();
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        mover->AddComponent<ExitCounter>()->exits = &exits;
        closing.Step(0.02f);
        closing.Step(0.02f);
        // The two exits, one for each side, are expected at once, with no step between the
        // disabling and the check.
        mover->GetComponent<SphereCollider>()->SetEnabled(false);
        ASSERT_EQ(exits, 2);  // the overlap was real
        // Enabling and stepping opens the overlap again, so the scene closes at the end of this
        // block with one still open. If closing sent exits, the count would rise above 2.
        mover->GetComponent<SphereCollider>()->SetEnabled(true);
        closing.Step(0.02f);
    }
    EXPECT_EQ(exits, 2);
}

enum class Leave {
    MoverColliderDisabled,
    MoverDeactivated,
    MoverDestroyed,
    MoverColliderDestroyed,
    MoverBodyDisabled,
    TriggerColliderDisabled,
    TriggerDeactivated,
    TriggerMadeSolid,
    LayersIgnored,
};

struct LeaveCase {
    // Also used as the test name's suffix, so it has to be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Leave how;
    // The exits each log must hold. An object that is itself deactivated or destroyed hears none,
    // while one whose collider is merely disabled still does.
    int triggerSideExits;
    int moverSideExits;
};

class PhysicsExitTest : public PhysicsScene, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsExitTest, ExitComesOnceWhenTheOverlapEndsAnyWay) {
    const LeaveCase& c = GetParam();
    auto* trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, 24, true);
    EventLog* triggerLog = Log(trigger);
    auto* mover = Sphere("mover", {0, 0, 0}, 0.5f, 25);
    Rigidbody* body = Body(mover, true);
    EventLog* moverLog = Log(mover);
    Steps(1);
    ASSERT_EQ(triggerLog->events, (Events{"enter:mover"}));
    switch (c.how) {
        case Leave::MoverColliderDisabled: mover->SetEnabled(false); break;
        case Leave::MoverDeactivated: mover->gameObject().SetActive(false); break;
        case Leave::MoverDestroyed: scene.Destroy(&mover->gameObject()); break;
        case Leave::MoverColliderDestroyed: scene.Destroy(mover); break;
        case Leave::MoverBodyDisabled: body->SetEnabled(false); break;
        case Leave::TriggerColliderDisabled: trigger->SetEnabled(false); break;
        case Leave::TriggerDeactivated: trigger->gameObject().SetActive(false); break;
        case Leave::TriggerMadeSolid: trigger->SetTrigger(false); break;
        case Leave::LayersIgnored: Physics::IgnoreLayerCollision(24, 25); break;
    }
    // Several steps rather than one, so that a repeated exit or a second enter would have time to
    // show.
    Steps(5);
    // Restored before the checks and for every case, since the ignored pair is static and would
    // otherwise carry over to the next test.
    Physics::IgnoreLayerCollision(24, 25, false);
    int triggerExits = 0, moverExits = 0;
    for (const std::string& e : triggerLog->events) triggerExits += e == "exit:mover";
    // Destroying the mover takes its log with it, so that pointer must not be read. The count
    // stays 0, as the table expects.
    if (c.how != Leave::MoverDestroyed)
        for (const std::string& e : moverLog->events) moverExits += e == "exit:trigger";
    EXPECT_EQ(triggerExits, c.triggerSideExits);
    EXPECT_EQ(moverExits, c.moverSideExits);
    // The one enter plus the expected exits: two entries in most cases, one when the trigger
    // itself was deactivated.
    EXPECT_EQ(triggerLog->events.size(), 1u + static_cast<size_t>(c.triggerSideExits));  // no second enter
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsLeaving, PhysicsExitTest,
    ::testing::Values(LeaveCase{"MoverColliderDisabled", Leave::MoverColliderDisabled, 1, 1},
                      LeaveCase{"MoverDeactivated", Leave::MoverDeactivated, 1, 0},
                      LeaveCase{"MoverDestroyed", Leave::MoverDestroyed, 1, 0},
                      // The object stays, so its other components hear the exit.
                      LeaveCase{"MoverColliderDestroyed", Leave::MoverColliderDestroyed, 1, 1},
                      // Without its body the sphere is a static collider: static pairs never overlap.
                      LeaveCase{"MoverBodyDisabled", Leave::MoverBodyDisabled, 1, 1},
                      LeaveCase{"TriggerColliderDisabled", Leave::TriggerColliderDisabled, 1, 1},
                      LeaveCase{"TriggerDeactivated", Leave::TriggerDeactivated, 0, 1},
                      LeaveCase{"TriggerMadeSolid", Leave::TriggerMadeSolid, 1, 1},
                      LeaveCase{"LayersIgnored", Leave::LayersIgnored, 1, 1}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace physics_test;
using PhysicsTriggerBoxTest = PhysicsScene;

// Which of the two is the trigger, and whether the sphere rides on a kinematic body.
struct SphereBoxCase {
    const char* name;
    bool sphereIsTrigger;  // else the box is
    bool sphereOnBody;
    float yaw;  // degrees, the box's turn about y
};

// A sphere swept straight through a box, turned or not, overlaps it exactly while the shapes
// overlap: in from the first step it touches, in all the way through (its centre inside the box
// included) and out after the last.
TEST_F(PhysicsTriggerBoxTest, ASphereSweptThroughABoxOverlapsItWhileTheShapesOverlap) {
    const SphereBoxCase cases[] = {
        {"trigger sphere on a body, wall", true, true, 0.0f},
        {"trigger sphere on a body, turned wall", true, true, 30.0f},
        {"trigger sphere on a body, wall corner first", true, true, 45.0f},
        {"moved trigger sphere, turned wall", true, false, 30.0f},
        {"sphere on a body, turned trigger box", false, true, 30.0f},
        {"sphere on a body, trigger box corner first", false, true, 45.0f},
    };
    constexpr float kRadius = 0.5f;
    for (const SphereBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local{"sweep"};
        // Each case has its own scene, made current while it runs. The fixture's scene is put back
        // at the end of the loop body, before the local one is destroyed, so the current scene
        // never refers to a dead object.
        Scene::SetCurrent(&local);
        GameObject* boxObject = local.CreateGameObject("box");
        boxObject->transform().SetRotation(Quat::Euler({0.0f, c.yaw, 0.0f}));
        auto* box = boxObject->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(!c.sphereIsTrigger);
        EventLog* log = boxObject->AddComponent<EventLog>();
        GameObject* mover = local.CreateGameObject("mover");
        mover->transform().SetPosition({-4, 0.3f, 0.2f});
        auto* sphere = mover->AddComponent<SphereCollider>();
        sphere->SetRadius(kRadius);
        sphere->SetTrigger(c.sphereIsTrigger);
        if (c.sphereOnBody) mover->AddComponent<Rigidbody>()->isKinematic = true;
        local.Step(0.02f);
        bool inside = false;
        int enters = 0, exits = 0;
        // The centre goes from x = -4 to 4 in steps of 0.05.
        for (int i = 0; i <= 160; ++i) {
            const Vector3 at{-4.0f + 0.05f * static_cast<float>(i), 0.3f, 0.2f};
            mover->transform().SetPosition(at);
            const size_t seen = log->events.size();
            local.Step(0.02f);
            // Walks through every entry the step added, so an enter and an exit in the same step
            // are both counted and the last one decides the state.
            for (size_t e = seen; e < log->events.size(); ++e) {
                inside = log->events[e] == "enter:mover";
                (inside ? enters : exits) += 1;
            }
            // The box's edges are rounded by Bullet's margin (4 cm), and a face's exit may come a
            // step or two (5 cm each) late, hence the band.
            const float gap = glm::length(at - box->ClosestPoint(at)) - kRadius;
            // For the unturned box, x = -1.4 gives a gap of 0.5 - 0.1 - 0.5 = -0.1, which must be
            // inside. On the way out x = 1.6 gives 0.1 and is left unchecked, while 1.65 gives
            // 0.15 and must be outside.
            if (gap < -0.06f) {
                EXPECT_TRUE(inside) << "x " << at.x << ", gap " << gap;
            } else if (gap > 0.11f) {
                EXPECT_FALSE(inside) << "x " << at.x << ", gap " << gap;
            }
        }
        // One enter and one exit over the whole sweep also rule out flickering within the
        // unchecked band.
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 1);
        Scene::SetCurrent(&scene);
    }
}

}  // namespace

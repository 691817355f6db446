#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

// The step looks only at the colliders and bodies that a setter, a moved transform or their
// body's move points at; these cases change a body's colliders in each of those ways and check
// that the very next step sees it.
namespace {

using namespace physics_test;
using Events = std::vector<std::string>;
using PhysicsStepSyncTest = PhysicsScene;

constexpr int kWallLayer = 26;
constexpr int kOtherLayer = 27;
constexpr int kUnrelatedLayer = 5;

// How a kinematic carrier reaches the wall, and where its trigger rides.
struct MoveCase {
    const char* name;
    bool movePosition;     // Rigidbody::MovePosition, else the transform is set
    bool triggerOnChild;   // the trigger on a child object, else on the body's own object
};

TEST_F(PhysicsStepSyncTest, AKinematicBodysTriggerMeetsTheWallInTheStepThatCarriesItThere) {
    const MoveCase cases[] = {
        {"transform, own object", false, false},
        {"transform, child", false, true},
        {"MovePosition, own object", true, false},
        {"MovePosition, child", true, true},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local{"moves"};
        Scene::SetCurrent(&local);
        GameObject* wall = local.CreateGameObject("wall");
        wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        wall->transform().SetLocalPosition({10, 0, 0});
        EventLog* wallLog = wall->AddComponent<EventLog>();
        GameObject* carrier = local.CreateGameObject("carrier");
        carrier->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* holder = c.triggerOnChild ? local.CreateGameObject("eye", &carrier->transform()) : carrier;
        if (c.triggerOnChild) holder->transform().SetLocalPosition({0, 0.5f, 0});
        auto* trigger = holder->AddComponent<SphereCollider>();
        trigger->SetRadius(0.5f);
        trigger->SetTrigger(true);
        for (int i = 0; i < 3; ++i) local.Step(0.02f);
        ASSERT_TRUE(wallLog->events.empty());

        if (c.movePosition)
            carrier->GetComponent<Rigidbody>()->MovePosition({10, 0, 0});
        else
            carrier->transform().SetPosition({10, 0, 0});
        local.Step(0.02f);
        EXPECT_EQ(wallLog->events, (Events{"enter:" + holder->name}));
        EXPECT_EQ(holder->transform().position().x, 10.0f);

        // And back out again, a step later.
        if (c.movePosition)
            carrier->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
        else
            carrier->transform().SetPosition({0, 0, 0});
        local.Step(0.02f);
        EXPECT_EQ(wallLog->events, (Events{"enter:" + holder->name, "exit:" + holder->name}));
        Scene::SetCurrent(&scene);
    }
}

// A change made to a body's trigger between steps, with or without a query in between that
// cannot see it (its sync leaves the collider for a later one) or that can.
struct ChangeCase {
    const char* name;
    std::function<void(SphereCollider&)> change;
    bool leaves;  // the change takes the trigger off the wall
};

TEST_F(PhysicsStepSyncTest, ChangesToABodysTriggerReachTheNextStep) {
    Physics::IgnoreLayerCollision(kWallLayer, kOtherLayer);
    const ChangeCase cases[] = {
        {"layer the wall ignores", [](SphereCollider& t) { t.gameObject().SetLayer(kOtherLayer); }, true},
        {"wall layer excluded", [](SphereCollider& t) { t.SetExcludeLayers(LayerMask::Bit(kWallLayer)); }, true},
        {"made solid", [](SphereCollider& t) { t.SetTrigger(false); }, true},
        {"shrunk", [](SphereCollider& t) { t.SetRadius(0.1f); }, true},
        {"centre moved off", [](SphereCollider& t) { t.SetCenter({1.5f, 0, 0}); }, true},
        {"made solid and back",
         [](SphereCollider& t) {
             t.SetTrigger(false);
             t.SetTrigger(true);
         },
         false},
        {"re-layered and back",
         [](SphereCollider& t) {
             t.gameObject().SetLayer(kOtherLayer);
             t.gameObject().SetLayer(0);
         },
         false},
        {"shrunk and regrown",
         [](SphereCollider& t) {
             t.SetRadius(0.1f);
             t.SetRadius(0.5f);
         },
         false},
    };
    enum class Query { None, Unrelated, Everything };
    for (const ChangeCase& c : cases) {
        for (Query query : {Query::None, Query::Unrelated, Query::Everything}) {
            SCOPED_TRACE(std::string(c.name) + ", query " + std::to_string(static_cast<int>(query)));
            Scene local{"changes"};
            Scene::SetCurrent(&local);
            GameObject* wall = local.CreateGameObject("wall");
            wall->SetLayer(kWallLayer);
            wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
            EventLog* wallLog = wall->AddComponent<EventLog>();
            GameObject* carrier = local.CreateGameObject("carrier");
            carrier->transform().SetLocalPosition({1.2f, 0, 0});
            carrier->AddComponent<Rigidbody>()->isKinematic = true;
            auto* trigger = carrier->AddComponent<SphereCollider>();
            trigger->SetRadius(0.5f);
            trigger->SetTrigger(true);
            for (int i = 0; i < 2; ++i) local.Step(0.02f);
            ASSERT_EQ(wallLog->events, (Events{"enter:carrier"}));

            c.change(*trigger);
            RaycastHit hit;
            if (query == Query::Unrelated)
                EXPECT_FALSE(Physics::Raycast({1.2f, 5, 0}, {0, -1, 0}, hit, 10.0f, LayerMask::Bit(kUnrelatedLayer)));
            else if (query == Query::Everything)
                Physics::Raycast({1.2f, 5, 0}, {0, -1, 0}, hit, 10.0f);
            local.Step(0.02f);
            EXPECT_EQ(wallLog->events, c.leaves ? (Events{"enter:carrier", "exit:carrier"}) : (Events{"enter:carrier"}));
            // Still true a few steps on: nothing was left half-synced.
            for (int i = 0; i < 3; ++i) local.Step(0.02f);
            EXPECT_EQ(wallLog->events.size(), c.leaves ? 2u : 1u);
            Scene::SetCurrent(&scene);
        }
    }
    Physics::IgnoreLayerCollision(kWallLayer, kOtherLayer, false);
}

// A solid part of a kinematic body changed between steps: queries of its new layer find it at
// once, a dynamic body lands on it only while their layers collide.
TEST_F(PhysicsStepSyncTest, ABodysSolidReLayeredBetweenStepsIsSeenByQueriesAndContacts) {
    Physics::IgnoreLayerCollision(kOtherLayer, kWallLayer);
    GameObject* platform = Object("platform", {0, 0, 0}, kWallLayer);
    platform->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    platform->AddComponent<Rigidbody>()->isKinematic = true;
    auto* crate = Box("crate", {0, 2, 0}, {1, 1, 1}, kOtherLayer);
    Body(crate, false);
    Steps(2);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Bit(kWallLayer)));

    platform->SetLayer(0);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Bit(kWallLayer)));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, LayerMask::Bit(0)));
    EXPECT_EQ(hit.collider->gameObject().name, "platform");
    Steps(40);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);  // resting on the platform

    platform->SetLayer(kWallLayer);
    Steps(40);
    EXPECT_LT(crate->transform().position().y, 0.0f);  // fell through
    Physics::IgnoreLayerCollision(kOtherLayer, kWallLayer, false);
}

// Bullet derives a kinematic body's velocity from its last two poses before each step; a body at
// rest keeps the velocity of rest, however long it rests, and one that moves again gets its new
// one. What a dynamic ball meets shows it: the relative velocity of its first contact.
TEST_F(PhysicsStepSyncTest, AKinematicBodysVelocityFollowsItsMovesAndRests) {
    for (int rest : {1, 2, 6}) {
        SCOPED_TRACE("rest " + std::to_string(rest));
        Scene local{"platform"};
        Scene::SetCurrent(&local);
        GameObject* platform = local.CreateGameObject("platform");
        platform->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
        auto* rb = platform->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        EventLog* log = platform->AddComponent<EventLog>();
        auto drive = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                rb->MovePosition(platform->transform().position() + Vector3{0.1f, 0, 0});  // 5 m/s
                local.Step(0.02f);
            }
        };
        auto drop = [&](const char* name, float x) {
            GameObject* ball = local.CreateGameObject(name);
            ball->transform().SetPosition({x, 0.85f, 0});
            ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
            ball->AddComponent<Rigidbody>();
        };
        drive(5);
        for (int i = 0; i < rest; ++i) local.Step(0.02f);
        drop("still", 0.5f);
        for (int i = 0; i < 30 && log->collisions.empty(); ++i) local.Step(0.02f);
        ASSERT_EQ(log->collisions.size(), 1u);
        EXPECT_NEAR(log->collisions[0].relativeVelocity.x, 0.0f, 1e-4f);
        EXPECT_LT(log->collisions[0].relativeVelocity.y, 0.0f);

        for (int i = 0; i < 10; ++i) local.Step(0.02f);  // resting a while longer
        drive(1);
        drop("moving", 2.0f);
        for (int i = 0; i < 30 && log->collisions.size() == 1; ++i) drive(1);
        ASSERT_EQ(log->collisions.size(), 2u);
        EXPECT_EQ(log->collisions[1].gameObject->name, "moving");
        EXPECT_NEAR(log->collisions[1].relativeVelocity.x, -5.0f, 0.05f);
        Scene::SetCurrent(&scene);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace {

using namespace physics_test;
using PhysicsQueryTest = PhysicsScene;

TEST_F(PhysicsQueryTest, RayHitsOrMissesByMaskAndLength) {
    Box("wall", {0, 0, 5}, {2, 2, 1}, 8);
    struct Case {
        const char* name;
        uint32_t mask;
        float maxDistance;
        bool hit;
    };
    const Case cases[] = {
        {"everything", LayerMask::kEverything, Mathf::Infinity, true},
        {"its own layer", LayerMask::Bit(8), Mathf::Infinity, true},
        {"its layer among others", LayerMask::Bit(3) | LayerMask::Bit(8), 100.0f, true},
        {"another layer", LayerMask::Bit(9), Mathf::Infinity, false},
        {"no layer", 0u, Mathf::Infinity, false},
        {"stops short of the face at 4.5", LayerMask::kEverything, 4.49f, false},
        {"reaches the face at 4.5", LayerMask::kEverything, 4.51f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask), c.hit);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        EXPECT_EQ(hit.collider->gameObject().name, "wall");
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(PhysicsQueryTest, RayReportsTheNearestOfTwoBoxes) {
    Box("far", {0, 0, 10}, {1, 1, 1});  // made first, so creation order does not decide
    Box("near", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "near");
    EXPECT_EQ(all[1].collider->gameObject().name, "far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);

    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderSkipsItButHitsTheNext) {
    Box("around", {0, 0, 0}, {2, 2, 2});
    Box("ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ahead");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsQueryTest, TriggerCollidersFollowTheQueryInteraction) {
    Box("trigger", {0, 0, 5}, {1, 1, 1}, 0, true);
    struct Case {
        const char* name;
        bool global;
        QueryTriggerInteraction q;
        bool found;
    };
    const Case cases[] = {
        {"global default", true, QueryTriggerInteraction::UseGlobal, true},
        {"global off", false, QueryTriggerInteraction::UseGlobal, false},
        {"ignore overrides global on", true, QueryTriggerInteraction::Ignore, false},
        {"collide overrides global off", false, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::queriesHitTriggers = c.global;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, LayerMask::kEverything, c.q), c.found);
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, LayerMask::kEverything, c.q).size(), c.found ? 1u : 0u);
        RaycastHit hit;
        EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 20.0f, LayerMask::kEverything, c.q), c.found);
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereIsExactAndInCreationOrder) {
    // Sphere of radius 2 at the origin. Every shape's AABB reaches into it.
    auto* third = Sphere("third", {0, 0, 2.5f}, 1.0f);         // 1.5 away: inside
    auto* corner = Box("corner", {2.2f, 2.2f, 0}, {2, 2, 2});  // corner 1.2*sqrt2 = 1.70 away: inside
    auto* first = Capsule("first", {0, -1.0f, 0});             // around the centre
    Box("diamond", {2.9f, 0, 0}, {2, 2, 2})->transform().SetEulerAngles({0, 0, 45});  // edge at 2.9 - 1.41 = 1.49
    auto* edge = Box("edge", {0, 2.6f, -2.6f}, {2, 2, 2});  // edge at (0, 1.6, -1.6): 2.26 away: out
    Sphere("beyond", {-2.6f, -2.6f, 0}, 1.5f);              // 3.68 - 1.5 = 2.18 away: out
    const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"third", "corner", "first", "diamond"}));
    EXPECT_LT(third->creationId(), corner->creationId());
    EXPECT_LT(corner->creationId(), first->creationId());
    EXPECT_TRUE(edge->bounds().Intersects(Bounds{{0, 0, 0}, {2, 2, 2}}));

    std::vector<Collider*> reused{first};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, reused, LayerMask::Bit(0)), 4);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Bit(5)).size(), 0u);
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsAndComponentsAsTheyAreNow) {
    auto* box = Box("box", {0, 0, 5}, {1, 1, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Moved by its transform between steps, as a tween would.
    box->transform().SetLocalPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    // Resized, made, deactivated and re-layered without a step in between.
    box->SetSize({8, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Box("late", {-20, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({-20, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(true);
    box->gameObject().SetLayer(9);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, LayerMask::Bit(0)));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f, LayerMask::Bit(0)).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f, LayerMask::Bit(9)).size(), 1u);
}

TEST_F(PhysicsQueryTest, HitsOnABodysChildColliderNameTheBody) {
    GameObject* root = Object("root", {0, 0, 5});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* child = scene.CreateGameObject("child", &root->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_EQ(&hit.collider->gameObject(), child);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &root->transform());
    // The body moves; its child collider is found where it now is.
    root->transform().SetLocalPosition({4, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueryTest, QueriesFollowEveryTransformAboveACollider) {
    // A wall two levels under a level root, queried between moves with no step or sync call.
    GameObject* root = Object("root", {0, 0, 0});
    GameObject* group = scene.CreateGameObject("group", &root->transform());
    GameObject* other = Object("other", {0, 0, 0});
    auto* wall = Box("wall", {0, 0, 5}, {1, 1, 1});
    wall->transform().SetParent(&group->transform(), false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The root moves, then turns about its up axis: the wall ends up on the -X side.
    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    root->transform().Rotate({0, -90, 0});
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}));
    // Moved to another parent keeping its local pose, then the old chain is destroyed.
    other->transform().SetLocalPosition({-20, 0, 0});
    wall->transform().SetParent(&other->transform(), false);
    scene.Destroy(root);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}));
    EXPECT_TRUE(Physics::Raycast({-20, 0, 0}, {0, 0, 1}));
    // The new parent moves twice between two queries: the last pose counts.
    other->transform().SetLocalPosition({-30, 0, 0});
    other->transform().SetLocalPosition({-40, 0, 0});
    EXPECT_FALSE(Physics::Raycast({-30, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({-40, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueryTest, AMoverIsSeenAtItsNewPlaceAfterQueriesThatCouldNotHitIt) {
    // Movers like the game's: a kinematic body with a solid part, a kinematic body carrying only a
    // trigger (a held object), a trigger on a body's child (a character's sensor), a lone trigger.
    // Each moves between queries that cannot hit it (another layer, triggers ignored), then one
    // that can; a layer change and a step come between as well.
    constexpr int kWalls = 6, kMovers = 8;
    Box("wall", {0, 0, 40}, {1, 1, 1}, kWalls);
    struct Case {
        const char* name;
        bool body, solid, onChild;
    };
    const Case cases[] = {
        {"solid on a kinematic body", true, true, false},
        {"trigger on a kinematic body's object", true, false, false},
        {"trigger on a kinematic body's child", true, false, true},
        {"trigger with no body", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Object(c.name, {0, 0, 5}, kMovers);
        if (c.body) root->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* holder = root;
        if (c.onChild) {
            holder = scene.CreateGameObject("sensor", &root->transform());
            holder->SetLayer(kMovers);
        }
        auto* shape = holder->AddComponent<SphereCollider>();
        shape->SetRadius(0.5f);
        shape->SetTrigger(!c.solid);
        const uint32_t movers = LayerMask::Bit(kMovers), walls = LayerMask::Bit(kWalls);
        auto seenAt = [&](float x) {
            return Physics::Raycast({x, 0, 0}, {0, 0, 1}, 20.0f, movers, QueryTriggerInteraction::Collide) &&
                   Physics::OverlapSphere({x, 0, 5}, 0.1f, movers, QueryTriggerInteraction::Collide).size() == 1u;
        };
        ASSERT_TRUE(seenAt(0.0f));
        for (int i = 1; i <= 3; ++i) {
            // Moved twice; in between, queries of the walls and of solids only.
            root->transform().SetLocalPosition({10.0f * static_cast<float>(i) - 5.0f, 0, 5});
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
            EXPECT_EQ(Physics::Raycast({10.0f * static_cast<float>(i) - 5.0f, 0, 0}, {0, 0, 1}, 20.0f, movers,
                                       QueryTriggerInteraction::Ignore),
                      c.solid);
            root->transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 5});
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
            if (i == 2) Steps(1);
            EXPECT_FALSE(seenAt(0.0f)) << i;
            EXPECT_FALSE(seenAt(10.0f * static_cast<float>(i - 1))) << i;
            EXPECT_TRUE(seenAt(10.0f * static_cast<float>(i))) << i;
        }
        // Moved while on a layer no query asks for, then put on the one they ask for.
        holder->SetLayer(9);
        root->transform().SetLocalPosition({-10, 0, 5});
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
        EXPECT_FALSE(seenAt(-10.0f));
        holder->SetLayer(kMovers);
        EXPECT_TRUE(seenAt(-10.0f));
        EXPECT_FALSE(seenAt(30.0f));
        scene.Destroy(root);
        Steps(1);
    }
}

TEST_F(PhysicsQueryTest, OneChangeBetweenQueriesOfAStillFrameIsSeenByTheNextQuery) {
    // A frame where nothing steps or moves (the clock stopped): queries of several reaches run
    // and leave the world in step, then one thing changes and the next query must see it.
    constexpr int kWalls = 6, kMovers = 8, kOther = 9;
    const uint32_t walls = LayerMask::Bit(kWalls), movers = LayerMask::Bit(kMovers), other = LayerMask::Bit(kOther);
    struct World {
        BoxCollider* wall;
        SphereCollider* mover;
        Rigidbody* body;
        SphereCollider* spare;
    };
    auto count = [](const Vector3& at, uint32_t mask, QueryTriggerInteraction q = QueryTriggerInteraction::Collide) {
        return Physics::OverlapSphere(at, 0.1f, mask, q).size();
    };
    struct Case {
        const char* name;
        std::function<void(World&)> change;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a body moved", [](World& w) { w.mover->transform().SetLocalPosition({10, 0, 5}); },
         [&] {
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             EXPECT_EQ(count({10, 0, 5}, movers), 1u);
         }},
        {"a body moved, then a query of the walls only left it for later",
         [&](World& w) {
             w.mover->transform().SetLocalPosition({10, 0, 5});
             EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             EXPECT_EQ(count({0, 0, 40}, walls), 1u);
         },
         [&] {
             EXPECT_EQ(count({10, 0, 5}, movers), 1u);
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, movers));
         }},
        {"a body's object switched layer", [](World& w) { w.mover->gameObject().SetLayer(kOther); },
         [&] {
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             EXPECT_EQ(count({0, 0, 5}, other), 1u);
         }},
        {"a body's collider became a trigger", [](World& w) { w.mover->SetTrigger(true); },
         [&] {
             EXPECT_EQ(count({0, 0, 5}, movers, QueryTriggerInteraction::Ignore), 0u);
             EXPECT_EQ(count({0, 0, 5}, movers), 1u);
         }},
        {"a body's collider grew", [](World& w) { w.mover->SetRadius(3.0f); },
         [&] { EXPECT_EQ(count({2.5f, 0, 5}, movers), 1u); }},
        {"a body's collider shifted its centre", [](World& w) { w.mover->SetCenter({0, 0, -3}); },
         [&] {
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             EXPECT_EQ(count({0, 0, 2}, movers), 1u);
         }},
        {"a collider was enabled", [](World& w) { w.spare->SetEnabled(true); },
         [&] { EXPECT_EQ(count({20, 0, 5}, movers), 1u); }},
        {"a body was made non-kinematic", [](World& w) { w.body->isKinematic = false; },
         [&] { EXPECT_EQ(count({0, 0, 5}, movers), 1u); }},
        {"a wall moved", [](World& w) { w.wall->transform().SetLocalPosition({0, 0, 30}); },
         [&] {
             RaycastHit hit;
             ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f, walls));
             EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
         }},
        {"a wall was deactivated", [](World& w) { w.wall->gameObject().SetActive(false); },
         [&] { EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.wall = Box("wall", {0, 0, 40}, {1, 1, 1}, kWalls);
        w.mover = Sphere("mover", {0, 0, 5}, 0.5f, kMovers);
        w.body = Body(w.mover, true);
        w.spare = Sphere("spare", {20, 0, 5}, 0.5f, kMovers);
        w.spare->SetEnabled(false);
        Steps(1);
        // The still frame: queries of each reach, twice over.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
            ASSERT_EQ(count({0, 0, 5}, movers), 1u);
            ASSERT_EQ(count({0, 0, 5}, movers, QueryTriggerInteraction::Ignore), 1u);
            ASSERT_EQ(count({20, 0, 5}, movers), 0u);
        }
        c.change(w);
        c.check();
        // Settled again afterwards: the same answers twice.
        const size_t first = count({0, 0, 5}, movers) + count({10, 0, 5}, movers);
        EXPECT_EQ(count({0, 0, 5}, movers) + count({10, 0, 5}, movers), first);
        for (Collider* gone : std::vector<Collider*>{w.wall, w.mover, w.spare}) scene.Destroy(&gone->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsQueryTest, SphereCastFindsWhatARayWouldSlipPast) {
    Capsule("post", {0.8f, 0, 5});  // radius 0.5: a ray at x = 0 passes 0.3 beside it
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.4f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "post");
    // The sphere's centre stops where it is 0.9 from the post's axis: 0.8 across, so 0.412 along.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.81f - 0.64f), 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - Vector3{0.8f, 1, 5}), 0.5f, 1e-4f);
}

}  // namespace

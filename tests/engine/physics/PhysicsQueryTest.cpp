/*
 * Checks that rays, linecasts, sphere casts and overlap tests give exact answers, and that they
 * answer for the world as it stands at the call, with no step needed after a change. The first
 * tests fix the geometry, filtering and order of results; the later ones change transforms,
 * shapes, layers or activity between queries and look at both the old and the new place. The
 * table-driven tests that alter the world build it afresh for each case, apply one change, check,
 * then destroy it and step. One test reads the per-layer change counts of PhysicsWorld instead of
 * querying.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace {

using namespace physics_test;
using PhysicsQueryTest = PhysicsScene;

TEST_F(PhysicsQueryTest, RayHitsOrMissesByMaskAndLength) {
    // Centred at z = 5 with depth 1, so the near face is at 4.5. The length cases stop 0.01 before
    // and 0.01 beyond it.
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
        // The overload that reports no details has to agree with the one that does.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), c.hit);
        // After a miss the hit's contents are not looked at.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
        // The normal points back towards the ray's origin.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        EXPECT_EQ(hit.collider->gameObject().name, "wall");
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(PhysicsQueryTest, RayReportsTheNearestOfTwoBoxes) {
    Box("far", {0, 0, 10}, {1, 1, 1});  // made first, so creation order does not decide
    Box("near", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 4.5 and not 2.25: it is
    // measured in world units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // Both boxes are returned nearest first, although the far one was created first.
    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "near");
    EXPECT_EQ(all[1].collider->gameObject().name, "far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);

    // The segment ends at the given point: 4.6 gets past the near face at 4.5, and 4.4 stops short
    // of it.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
    // Cast from the other end, the far box comes first.
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderSkipsItButHitsTheNext) {
    Box("around", {0, 0, 0}, {2, 2, 2});
    Box("ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ahead");
    // Going backwards the ray leaves the surrounding box through its face at z = -1, and that face
    // must not count as a hit either.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsQueryTest, TriggerCollidersFollowTheQueryInteraction) {
    Box("trigger", {0, 0, 5}, {1, 1, 1}, 0, true);
    struct Case {
        const char* name;
        // The value given to the static Physics::queriesHitTriggers. It decides only where the
        // query asks for UseGlobal.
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
        // The sphere is centred on the box, so it always reaches it and only the trigger setting
        // decides. The ray and the sphere cast put the same question, so all three kinds of query
        // must follow the setting.
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, LayerMask::kEverything, c.q).size(), c.found ? 1u : 0u);
        RaycastHit hit;
        EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 20.0f, LayerMask::kEverything, c.q), c.found);
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereIsExactAndInCreationOrder) {
    // Sphere of radius 2 at the origin. Every shape's AABB reaches into it.
    auto* third = Sphere("third", {0, 0, 2.5f}, 1.0f);         // 1.5 away: inside
    auto* corner = Box("corner", {2.2f, 2.2f, 0}, {2, 2, 2});  // corner 1.2*sqrt2 = 1.70 away: inside
    // The capsule's position is its foot, 1 below its centre, so this one is centred on the
    // origin.
    auto* first = Capsule("first", {0, -1.0f, 0});             // around the centre
    Box("diamond", {2.9f, 0, 0}, {2, 2, 2})->transform().SetEulerAngles({0, 0, 45});  // edge at 2.9 - 1.41 = 1.49
    auto* edge = Box("edge", {0, 2.6f, -2.6f}, {2, 2, 2});  // edge at (0, 1.6, -1.6): 2.26 away: out
    Sphere("beyond", {-2.6f, -2.6f, 0}, 1.5f);              // 3.68 - 1.5 = 2.18 away: out
    const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject().name);
    // Creation order, not distance: the capsule encloses the query's centre and still comes third.
    EXPECT_EQ(names, (std::vector<std::string>{"third", "corner", "first", "diamond"}));
    EXPECT_LT(third->creationId(), corner->creationId());
    EXPECT_LT(corner->creationId(), first->creationId());
    // The bounds of this box do meet the region, yet it is missing from the result, so the real
    // shape decides and not its bounding box.
    EXPECT_TRUE(edge->bounds().Intersects(Bounds{{0, 0, 0}, {2, 2, 2}}));

    // The list starts with an entry in it, and the returned 4 must not include that one.
    std::vector<Collider*> reused{first};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, reused, LayerMask::Bit(0)), 4);
    // Everything here is on layer 0, so a mask for another layer finds nothing.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Bit(5)).size(), 0u);
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsAndComponentsAsTheyAreNow) {
    auto* box = Box("box", {0, 0, 5}, {1, 1, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Moved by its transform between steps, as a tween would.
    box->transform().SetLocalPosition({3, 0, 5});
    // Both places are asked: a stale position would still hit at x = 0 and miss at x = 3.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    // Resized, made, deactivated and re-layered without a step in between.
    box->SetSize({8, 1, 1});
    // Width 8 around x = 3 spans -1 to 7, so the ray at x = 0 meets it again without another move.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Box("late", {-20, 0, 5}, {1, 1, 1});
    // This box has never been through a step.
    EXPECT_TRUE(Physics::Raycast({-20, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject().SetActive(true);
    box->gameObject().SetLayer(9);
    // The object was activated and moved to layer 9 with no query in between, and both changes
    // must count. The old layer's mask finds nothing, the new one's finds the box.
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
    // The child sits at world z = 5 + 1 = 6 with radius 0.5, so its near side is at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_EQ(&hit.collider->gameObject(), child);
    // The collider reported is the child's, while the rigidbody and the transform are those of the
    // body above it.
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
    // With false the local pose is kept, so the wall follows whatever its new parent does. All the
    // parents stand at the origin here, so the wall stays at z = 5.
    wall->transform().SetParent(&group->transform(), false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The root moves, then turns about its up axis: the wall ends up on the -X side.
    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    // Turning by -90 degrees about y carries the wall's local offset of 5 along +Z over to -X, so
    // it ends up at (5, 0, 0). A ray from x = 10 must now look along -X to find it.
    root->transform().Rotate({0, -90, 0});
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}));
    // Moved to another parent keeping its local pose, then the old chain is destroyed.
    other->transform().SetLocalPosition({-20, 0, 0});
    // The local pose (0, 0, 5) now counts from the other parent, without the old root's turn,
    // which puts the wall at (-20, 0, 5). It has to leave the old chain first, or it would be
    // destroyed along with it.
    wall->transform().SetParent(&other->transform(), false);
    scene.Destroy(root);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}));
    EXPECT_TRUE(Physics::Raycast({-20, 0, 0}, {0, 0, 1}));
    // The new parent moves twice between two queries: the last pose counts.
    other->transform().SetLocalPosition({-30, 0, 0});
    other->transform().SetLocalPosition({-40, 0, 0});
    // The place in between was never queried and must not linger.
    EXPECT_FALSE(Physics::Raycast({-30, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({-40, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueryTest, AMoverIsSeenAtItsNewPlaceAfterQueriesThatCouldNotHitIt) {
    // Movers like the game's: a kinematic body with a solid part, a kinematic body carrying only a
    // trigger (a held object), a trigger on a body's child (a character's sensor), a lone trigger.
    // Each moves between queries that cannot hit it (another layer, triggers ignored), then one
    // that can; a layer change and a step come between as well.
    constexpr int kWalls = 6, kMovers = 8;
    // Its near face at z = 39.5 is within the 50 units the wall rays may travel, so they hit
    // whatever the mover does.
    Box("wall", {0, 0, 40}, {1, 1, 1}, kWalls);
    struct Case {
        const char* name;
        // In order: there is a kinematic body on the root, the shape is not a trigger, and the
        // shape sits on a child object instead of the root.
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
        // True only when a ray and an overlap test both find the mover at this x. Both ask for
        // triggers explicitly, since three of the four movers are triggers.
        auto seenAt = [&](float x) {
            return Physics::Raycast({x, 0, 0}, {0, 0, 1}, 20.0f, movers, QueryTriggerInteraction::Collide) &&
                   Physics::OverlapSphere({x, 0, 5}, 0.1f, movers, QueryTriggerInteraction::Collide).size() == 1u;
        };
        ASSERT_TRUE(seenAt(0.0f));
        for (int i = 1; i <= 3; ++i) {
            // Moved twice; in between, queries of the walls and of solids only.
            root->transform().SetLocalPosition({10.0f * static_cast<float>(i) - 5.0f, 0, 5});
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
            // Asked at the mover's present place but with triggers ignored, so only the solid
            // mover may be found. For the others this is a query that cannot hit them, made while
            // their move is still fresh.
            EXPECT_EQ(Physics::Raycast({10.0f * static_cast<float>(i) - 5.0f, 0, 0}, {0, 0, 1}, 20.0f, movers,
                                       QueryTriggerInteraction::Ignore),
                      c.solid);
            // The second move of the round. With i = 2 the mover goes to x = 15, then 20, and
            // afterwards must be gone from 0 and 10 and be found at 20.
            root->transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 5});
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
            // In the middle round a step comes between the move and the query; the other two
            // rounds go without.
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
        // Nothing moves here: the layer change alone must bring the mover into view, and at the
        // place it went to while no query asked for its layer. The last place of the loop, x = 30,
        // must be empty.
        EXPECT_TRUE(seenAt(-10.0f));
        EXPECT_FALSE(seenAt(30.0f));
        scene.Destroy(root);
        Steps(1);
    }
}

TEST_F(PhysicsQueryTest, OneChangeBetweenQueriesOfAStillFrameIsSeenByTheNextQuery) {
    // A frame where nothing steps or moves (the clock stopped): queries of several reaches run
    // and leave the world in step, then one thing changes and the next query must see it. The
    // resting colliders (the wall, the post, the zone) are the ones the world syncs only when told.
    constexpr int kWalls = 6, kMovers = 8, kOther = 9;
    const uint32_t walls = LayerMask::Bit(kWalls), movers = LayerMask::Bit(kMovers), other = LayerMask::Bit(kOther);
    struct World {
        BoxCollider* wall;      // walls, face at z 39.5 on the ray from the origin along z
        CapsuleCollider* post;  // walls, upright at (-10, 0, 20): radius 0.5, height 2
        BoxCollider* zone;      // a trigger on the other layer around the mover
        // Shows whether an excluded layer ends the overlap with the mover.
        EventLog* zoneLog;
        SphereCollider* mover;  // on a kinematic body
        Rigidbody* body;
        SphereCollider* spare;          // disabled
        SphereCollider* shelved;        // walls, on an inactive object at (-30, 0, 20)
        std::vector<GameObject*> made;  // copies the case made
    };
    // A probe of radius 0.1, close to asking what lies at a point. Triggers count unless the
    // caller says otherwise.
    auto count = [](const Vector3& at, uint32_t mask, QueryTriggerInteraction q = QueryTriggerInteraction::Collide) {
        return Physics::OverlapSphere(at, 0.1f, mask, q).size();
    };
    // Expects the wall to be the first thing on the ray, at the given distance; a mask of 0 stands
    // for the walls' layer. At z = 40 with depth 1 the face is at 39.5. Growing the depth to 21
    // gives 40 - 10.5 = 29.5, and shifting the centre by -10 instead gives 30 - 0.5 = 29.5 as
    // well.
    auto wallAt = [walls](float expected, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                          uint32_t mask = 0) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f, mask ? mask : walls, q));
        EXPECT_EQ(hit.collider->gameObject().name, "wall");
        EXPECT_NEAR(hit.distance, expected, 1e-4f);
    };
    struct Case {
        const char* name;
        // Makes the change, sometimes with queries in the middle of it. No step runs between this
        // and the check, so the check sees what the next query sees.
        std::function<void(World&)> change;
        std::function<void(World&)> check;
    };
    const Case cases[] = {
        {"a body moved", [](World& w) { w.mover->transform().SetLocalPosition({10, 0, 5}); },
         [&](World&) {
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             EXPECT_EQ(count({10, 0, 5}, movers), 1u);
         }},
        {"a body moved, then a query of the walls only left it for later",
         [&](World& w) {
             w.mover->transform().SetLocalPosition({10, 0, 5});
             // These queries cannot return the mover, so its move may be left pending, but it must
             // not be lost before the check asks for it.
             EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             EXPECT_EQ(count({0, 0, 40}, walls), 1u);
         },
         [&](World&) {
             EXPECT_EQ(count({10, 0, 5}, movers), 1u);
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, movers));
         }},
        {"a body's object switched layer", [](World& w) { w.mover->gameObject().SetLayer(kOther); },
         [&](World&) {
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             // The zone is a trigger on this same layer and place. Ignoring triggers leaves it
             // out, so the one result is the mover.
             EXPECT_EQ(count({0, 0, 5}, other, QueryTriggerInteraction::Ignore), 1u);
         }},
        {"a body's collider became a trigger", [](World& w) { w.mover->SetTrigger(true); },
         [&](World&) {
             // Now a trigger, the mover is hidden when triggers are ignored and still found when
             // they are asked for.
             EXPECT_EQ(count({0, 0, 5}, movers, QueryTriggerInteraction::Ignore), 0u);
             EXPECT_EQ(count({0, 0, 5}, movers), 1u);
         }},
        {"a body's collider grew", [](World& w) { w.mover->SetRadius(3.0f); },
         [&](World&) { EXPECT_EQ(count({2.5f, 0, 5}, movers), 1u); }},
        {"a body's collider shifted its centre", [](World& w) { w.mover->SetCenter({0, 0, -3}); },
         [&](World&) {
             // The centre moves by -3 along z, from 5 to 2. With radius 0.5 the shape no longer
             // reaches its old place.
             EXPECT_EQ(count({0, 0, 5}, movers), 0u);
             EXPECT_EQ(count({0, 0, 2}, movers), 1u);
         }},
        {"a collider was enabled", [](World& w) { w.spare->SetEnabled(true); },
         [&](World&) { EXPECT_EQ(count({20, 0, 5}, movers), 1u); }},
        {"a body was made non-kinematic", [](World& w) { w.body->isKinematic = false; },
         [&](World&) { EXPECT_EQ(count({0, 0, 5}, movers), 1u); }},
        {"a wall moved", [](World& w) { w.wall->transform().SetLocalPosition({0, 0, 30}); },
         [&](World&) { wallAt(29.5f); }},
        {"a wall was deactivated", [](World& w) { w.wall->gameObject().SetActive(false); },
         [&](World&) { EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls)); }},
        {"a wall switched layer", [](World& w) { w.wall->gameObject().SetLayer(kOther); },
         [&](World&) {
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             wallAt(39.5f, QueryTriggerInteraction::Ignore, other);  // the zone is a trigger there too
         }},
        {"a wall became a trigger", [](World& w) { w.wall->SetTrigger(true); },
         [&](World&) {
             // The two checks together show that the wall is still there and that only its kind
             // has changed.
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls, QueryTriggerInteraction::Ignore));
             wallAt(39.5f, QueryTriggerInteraction::Collide);
         }},
        {"a wall grew", [](World& w) { w.wall->SetSize({1, 1, 21}); }, [&](World&) { wallAt(29.5f); }},
        {"a wall shifted its centre", [](World& w) { w.wall->SetCenter({0, 0, -10}); },
         [&](World&) { wallAt(29.5f); }},
        {"a post grew fatter", [](World& w) { w.post->SetRadius(2.0f); },
         [&](World&) { EXPECT_EQ(count({-11.5f, 0, 20}, walls), 1u); }},
        {"a post grew taller", [](World& w) { w.post->SetHeight(10.0f); },
         [&](World&) { EXPECT_EQ(count({-10, 4.5f, 20}, walls), 1u); }},
        {"a post was laid along z", [](World& w) { w.post->SetDirection(2); },
         [&](World&) {
             // Upright, the capsule reached 1 up and 0.5 sideways; lying along z it is the other
             // way round. The probe at 0.8 above the centre now misses, and the one at 0.8 along z
             // hits.
             EXPECT_EQ(count({-10, 0.8f, 20}, walls), 0u);
             EXPECT_EQ(count({-10, 0, 20.8f}, walls), 1u);
         }},
        {"a trigger excluded the body's layer",
         [&](World& w) {
             // Exclusion governs which pairs produce events, not what a query may find, so the
             // zone must still be returned.
             w.zone->SetExcludeLayers(movers);
             EXPECT_EQ(count({0, 0, 5}, other), 1u);  // queries are not affected
         },
         [&](World& w) {
             EXPECT_EQ(count({0, 0, 5}, other), 1u);
             // The exit reaches the log with a step, unlike the changes that queries see at once.
             Steps(1);
             EXPECT_EQ(w.zoneLog->events, (std::vector<std::string>{"enter:mover", "exit:mover"}));
         }},
        {"a wall changed while deactivated, then activated",
         [&](World& w) {
             w.wall->gameObject().SetActive(false);
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             // The changes are made after a query has seen the wall gone, so they must be taken up
             // on activation. Depth 11 and a centre shifted by -5 put the near face at 40 - 5 -
             // 5.5 = 29.5.
             w.wall->SetSize({1, 1, 11});
             w.wall->SetCenter({0, 0, -5});
             w.wall->gameObject().SetLayer(kOther);
             w.wall->gameObject().SetActive(true);
         },
         [&](World&) {
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             wallAt(29.5f, QueryTriggerInteraction::Ignore, other);
         }},
        {"a post changed, then copied",
         [&](World& w) {
             w.post->SetRadius(2.0f);
             w.made.push_back(scene.Instantiate(w.post->gameObject(), {-50, 0, 20}, Quat::identity));
         },
         [&](World&) {
             EXPECT_EQ(count({-11.5f, 0, 20}, walls), 1u);
             // The copy must carry the new radius: at 0.5 it would end at x = -50.5 and the probe
             // at -51.5 would miss it.
             EXPECT_EQ(count({-51.5f, 0, 20}, walls), 1u);
         }},
        {"an inactive template changed, copied and the copy activated",
         [&](World& w) {
             w.shelved->SetRadius(2.0f);
             w.shelved->SetCenter({0, 1, 0});
             w.shelved->SetTrigger(true);
             w.shelved->gameObject().SetLayer(kOther);
             GameObject* copy = scene.Instantiate(w.shelved->gameObject(), {-50, 0, 20}, Quat::identity);
             w.made.push_back(copy);
             // The template is inactive, so the copy has to be activated before queries can find
             // it.
             copy->SetActive(true);
         },
         [&](World&) {
             // The probe lies 1.5 from the copy's shifted centre at (-50, 1, 20). It hits only if
             // radius, centre and layer were all copied.
             EXPECT_EQ(count({-51.5f, 1, 20}, other), 1u);
             // The trigger flag has been copied too.
             EXPECT_EQ(count({-51.5f, 1, 20}, other, QueryTriggerInteraction::Ignore), 0u);
             // One result over both layers: the copy is not also found under the template's old
             // layer.
             EXPECT_EQ(count({-50, 0, 20}, walls | other), 1u);
             EXPECT_EQ(count({-31.5f, 1, 20}, walls | other), 0u);  // the template stays out of the world
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.wall = Box("wall", {0, 0, 40}, {1, 1, 1}, kWalls);
        w.post = Capsule("post", {-10, -1, 20}, kWalls);  // centred on (-10, 0, 20)
        w.zone = Box("zone", {0, 0, 5}, {1, 1, 1}, kOther, true);
        w.zoneLog = Log(w.zone);
        w.mover = Sphere("mover", {0, 0, 5}, 0.5f, kMovers);
        w.body = Body(w.mover, true);
        w.spare = Sphere("spare", {20, 0, 5}, 0.5f, kMovers);
        // Disabled from the start, for the case that enables it.
        w.spare->SetEnabled(false);
        w.shelved = Sphere("shelved", {-30, 0, 20}, 0.5f, kWalls);
        w.shelved->gameObject().SetActive(false);
        Steps(1);
        // The mover starts inside the zone, so an overlap is open that the exclusion case can end.
        ASSERT_EQ(w.zoneLog->events, (std::vector<std::string>{"enter:mover"}));
        // The still frame: queries of each reach, twice over.
        for (int i = 0; i < 2; ++i) {
            // The second round repeats the queries with nothing changed in between. A change that
            // only a step or a move would bring up is the one the check after this loop would
            // catch.
            wallAt(39.5f);
            ASSERT_EQ(count({0, 0, 5}, movers), 1u);
            ASSERT_EQ(count({0, 0, 5}, movers, QueryTriggerInteraction::Ignore), 1u);
            ASSERT_EQ(count({20, 0, 5}, movers), 0u);
            ASSERT_EQ(count({-10, 0, 20}, walls), 1u);
            ASSERT_EQ(count({0, 0, 5}, other), 1u);
        }
        c.change(w);
        c.check(w);
        // Settled again afterwards: the same answers twice.
        auto answers = [&] {
            // Four probes summed into one number, taken twice. The world is no longer changing, so
            // the second answer must equal the first.
            return count({0, 0, 5}, movers) + count({10, 0, 5}, movers) + count({-10, 0, 20}, walls) +
                   count({0, 0, 40}, walls | other);
        };
        const size_t first = answers();
        EXPECT_EQ(answers(), first);
        // The disabled and inactive objects are destroyed as well, so that nothing is left over
        // for the next case.
        for (Collider* gone : std::vector<Collider*>{w.wall, w.post, w.zone, w.mover, w.spare, w.shelved})
            scene.Destroy(&gone->gameObject());
        for (GameObject* go : w.made) scene.Destroy(go);
        Steps(1);
    }
}

// A reader of static geometry (a vision cone's candidate walls) keeps what it built while the
// count of the walls' layer stays the same: every change a query of that layer could see moves
// it, and nothing on other layers does.
TEST_F(PhysicsQueryTest, ALayersChangeCountMovesWithEveryChangeOnThatLayerOnly) {
    constexpr int kWalls = 6, kMovers = 8, kOther = 9;
    const uint32_t walls = LayerMask::Bit(kWalls), movers = LayerMask::Bit(kMovers), other = LayerMask::Bit(kOther);
    struct World {
        BoxCollider* wall;
        BoxCollider* spare;  // walls, disabled
        // Moving this parent moves a wall whose own local pose stays the same.
        GameObject* room;    // parent of a wall
        SphereCollider* mover;
        SphereCollider* stranger;  // the other layer
        std::vector<GameObject*> made;
    };
    struct Case {
        const char* name;
        std::function<void(World&)> change;
        bool wallsCount;  // the walls' count moves
        bool otherCount;  // the count of the walls and the other layer together moves
    };
    const Case cases[] = {
        {"nothing but queries and steps",
         [&](World&) {
             // Neither asking nor stepping a world at rest may move a count, or a reader would
             // rebuild for nothing.
             EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, walls));
             Steps(2);
         },
         false, false},
        {"a mover moved, grew and switched to the other layer",
         [](World& w) {
             // The mover leaves its own layer for the other one. The walls' count must ignore all
             // three changes, while the combined count must see it arrive.
             w.mover->transform().SetLocalPosition({3, 0, 5});
             w.mover->SetRadius(2.0f);
             w.mover->gameObject().SetLayer(kOther);
         },
         false, true},
        {"a wall set to what it already is",
         [](World& w) {
             // Each setter is given the value already held, and that must not count as a change.
             w.wall->transform().SetLocalPosition({0, 0, 40});
             w.wall->SetSize({1, 1, 1});
             w.wall->SetTrigger(false);
             w.wall->gameObject().SetLayer(kWalls);
         },
         false, false},
        {"a stranger on the other layer moved", [](World& w) { w.stranger->transform().SetLocalPosition({9, 9, 9}); },
         false, true},
        {"a wall moved", [](World& w) { w.wall->transform().SetLocalPosition({0, 0, 30}); }, true, true},
        {"a wall turned", [](World& w) { w.wall->transform().SetEulerAngles({0, 45, 0}); }, true, true},
        {"a wall's parent moved", [](World& w) { w.room->transform().SetLocalPosition({-5, 0, 0}); }, true, true},
        {"a wall grew", [](World& w) { w.wall->SetSize({2, 2, 2}); }, true, true},
        {"a wall shifted its centre", [](World& w) { w.wall->SetCenter({0, 1, 0}); }, true, true},
        {"a wall became a trigger", [](World& w) { w.wall->SetTrigger(true); }, true, true},
        {"a wall excluded a layer", [=](World& w) { w.wall->SetExcludeLayers(movers); }, true, true},
        {"a wall switched to the other layer", [](World& w) { w.wall->gameObject().SetLayer(kOther); }, true, true},
        {"a mover switched to the walls' layer", [](World& w) { w.mover->gameObject().SetLayer(kWalls); }, true, true},
        {"a wall was disabled", [](World& w) { w.wall->SetEnabled(false); }, true, true},
        {"a disabled wall was enabled", [](World& w) { w.spare->SetEnabled(true); }, true, true},
        {"a wall was deactivated", [](World& w) { w.wall->gameObject().SetActive(false); }, true, true},
        {"a wall was destroyed",
         [&](World& w) {
             scene.Destroy(&w.wall->gameObject());
             Steps(1);
             // The object is gone after the step, so the pointer is cleared and the clean-up below
             // leaves it out.
             w.wall = nullptr;
         },
         true, true},
        {"a wall was copied",
         [&](World& w) { w.made.push_back(scene.Instantiate(w.wall->gameObject(), {5, 0, 40}, Quat::identity)); },
         true, true},
        {"a wall of a dynamic body fell",
         [&](World& w) {
             // A Rigidbody that is not made kinematic, so the wall falls under the simulation. The
             // step that follows takes in the new component before the count is noted.
             w.wall->gameObject().AddComponent<Rigidbody>();
             Steps(1);
             PhysicsWorld& world = scene.System<PhysicsWorld>();
             const uint64_t placed = world.LayerChanges(walls);
             Steps(1);  // falling only
             // Between the two readings nothing but the simulation moved the wall, so a pose
             // written by a step counts like one set by hand.
             EXPECT_NE(world.LayerChanges(walls), placed);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.wall = Box("wall", {0, 0, 40}, {1, 1, 1}, kWalls);
        w.spare = Box("spare", {0, 0, 60}, {1, 1, 1}, kWalls);
        w.spare->SetEnabled(false);
        w.room = Object("room", {0, 0, 0});
        Box("side", {10, 0, 0}, {1, 1, 1}, kWalls)->transform().SetParent(&w.room->transform());
        w.mover = Sphere("mover", {0, 0, 5}, 0.5f, kMovers);
        Body(w.mover, true);
        w.stranger = Sphere("stranger", {0, 5, 5}, 0.5f, kOther);
        Steps(1);
        PhysicsWorld& world = scene.System<PhysicsWorld>();
        // Both counts are taken after the first step, so that creating the objects does not show
        // up as a change.
        const uint64_t wallsBefore = world.LayerChanges(walls);
        const uint64_t bothBefore = world.LayerChanges(walls | other);
        EXPECT_EQ(world.LayerChanges(walls), wallsBefore);
        c.change(w);
        const uint64_t wallsAfter = world.LayerChanges(walls);
        // Only whether the count differs is compared, not by how much. A change to a wall moves
        // both counts, since the second mask includes the walls' layer as well.
        EXPECT_EQ(wallsAfter != wallsBefore, c.wallsCount);
        EXPECT_EQ(world.LayerChanges(walls | other) != bothBefore, c.otherCount);
        // Asked again with nothing changed in between: the same count.
        EXPECT_EQ(world.LayerChanges(walls), wallsAfter);
        std::vector<GameObject*> gone{w.room, &w.spare->gameObject(), &w.mover->gameObject(),
                                      &w.stranger->gameObject()};
        // Null in the case that has already destroyed the wall.
        if (w.wall) gone.push_back(&w.wall->gameObject());
        gone.insert(gone.end(), w.made.begin(), w.made.end());
        for (GameObject* go : gone) scene.Destroy(go);
        Steps(1);
    }
}

TEST_F(PhysicsQueryTest, SphereCastFindsWhatARayWouldSlipPast) {
    Capsule("post", {0.8f, 0, 5});  // radius 0.5: a ray at x = 0 passes 0.3 beside it
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}));
    // The sphere's radius of 0.4 is more than the 0.3 by which the ray passes the post.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.4f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "post");
    // The sphere's centre stops where it is 0.9 from the post's axis: 0.8 across, so 0.412 along.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.81f - 0.64f), 1e-4f);
    // The contact lies on the post's surface, 0.5 from its axis, and at the height of the cast.
    EXPECT_NEAR(glm::length(hit.point - Vector3{0.8f, 1, 5}), 0.5f, 1e-4f);
}

}  // namespace

/*
 * Checks the shape queries (raycast, sphere overlap, sphere cast) against distances, contact
 * points and normals worked out by hand. The first three tests fill in ColliderShape values
 * directly through small builders, so no scene or physics step is involved. The last test goes
 * through real colliders on scene objects and checks that their bounds and closest points follow
 * the transform's scale, rotation and parent. Many cases come in pairs just either side of a
 * limit, so a loose bounding-box answer or a small offset fails them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/ColliderShape.h"
#include "PhysicsTestScene.h"

using namespace engine;

namespace {

ColliderShape BoxShape(const Vector3& c, const Vector3& he, const Quaternion& r = Quat::identity) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = c;
    s.halfExtents = he;
    s.rotation = r;
    return s;
}
ColliderShape SphereShape(const Vector3& c, float r) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}
// halfSegment runs from the centre to a cap's centre and leaves out the cap, so the capsule
// reaches halfSegment + r along its axis. With both at 0.5, a ray coming down the axis from y = 10
// hits at distance 9. Axis 0 is X and 1 is Y.
ColliderShape CapsuleShape(const Vector3& c, float r, float halfSegment, int axis) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = c;
    s.radius = r;
    s.halfSegment = halfSegment;
    s.axis = axis;
    return s;
}

// A failure is reported at these lines and not at the caller, so callers in a loop need a
// SCOPED_TRACE to tell which case failed.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct RayCase {
    std::string name;
    ColliderShape shape;
    Vector3 origin, dir;
    float maxDistance;
    bool hit;
    // Read only when hit is true, as is normal; the misses hold fillers. For the grazed sphere,
    // centre (3, 0.6) and radius 1, the ray enters sqrt(1 - 0.36) = 0.8 before the centre, so at 3
    // - 0.8 = 2.2.
    float distance;
    Vector3 normal;
};

TEST(ColliderShapeTest, RaycastReportsTheExactEnteringSurface) {
    const float s2 = std::sqrt(2.0f);
    // clang-format off
    const RayCase cases[] = {
        {"box face", BoxShape({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 100, true, 4.0f, {0, 0, -1}},
        {"box seen from above", BoxShape({0, 0, 0}, {2, 0.5f, 2}), {1, 10, 1}, {0, -1, 0}, 100, true, 9.5f, {0, 1, 0}},
        // Rotated 45 degrees about Y the box shows an edge to the ray, sqrt(2) from its centre; 0.3
        // to the side the ray meets the face turned towards +X, 0.3 further on.
        {"rotated box", BoxShape({0, 0, 5}, {1, 1, 1}, Quat::Euler(0, 45, 0)), {0.3f, 0, 0}, {0, 0, 1}, 100, true,
         5.0f - s2 + 0.3f, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        {"box just out of reach", BoxShape({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 3.99f, false, 0, {}},
        {"box just in reach", BoxShape({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 4.01f, true, 4.0f, {0, 0, -1}},
        {"ray passing beside a box", BoxShape({0, 0, 5}, {1, 1, 1}), {1.01f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"ray pointing away", BoxShape({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, -1}, 100, false, 0, {}},
        {"starting inside a box", BoxShape({0, 0, 0}, {1, 1, 1}), {0.5f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"sphere", SphereShape({3, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, 100, true, 2.0f, {-1, 0, 0}},
        {"sphere grazed off centre", SphereShape({3, 0.6f, 0}, 1), {0, 0, 0}, {1, 0, 0}, 100, true, 2.2f,
         {-0.8f, -0.6f, 0}},
        {"starting inside a sphere", SphereShape({0, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"capsule side", CapsuleShape({0, 0, 5}, 0.5f, 0.5f, 1), {0, 0.3f, 0}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"capsule cap", CapsuleShape({0, 0, 0}, 0.5f, 0.5f, 1), {0, 10, 0}, {0, -1, 0}, 100, true, 9.0f, {0, 1, 0}},
        {"capsule along X, from its end", CapsuleShape({0, 0, 0}, 0.5f, 1.0f, 0), {-5, 0, 0}, {1, 0, 0}, 100, true,
         3.5f, {-1, 0, 0}},
        {"ray along a capsule's axis, beside it", CapsuleShape({0, 0, 0}, 0.5f, 1.0f, 1), {0.6f, 5, 0}, {0, -1, 0},
         100, false, 0, {}},
        {"starting inside a capsule", CapsuleShape({0, 0, 0}, 0.5f, 1.0f, 1), {0, 1.2f, 0}, {0, 1, 0}, 100, false, 0,
         {}},
    };
    // clang-format on
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        Vector3 normal{0.0f};
        // The direction is normalized so that the distance and maxDistance are both in world
        // units. A wrong hit flag ends the whole test, as the values checked below would mean
        // nothing.
        ASSERT_EQ(c.shape.Raycast(c.origin, glm::normalize(c.dir), c.maxDistance, distance, normal), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        ExpectNear(normal, c.normal);
    }
}

TEST(ColliderShapeTest, OverlapIsExactNearABoxEdge) {
    // A unit-half box; the sphere centre sits diagonally off its +X+Y edge, sqrt(0.5) away.
    const ColliderShape box = BoxShape({0, 0, 0}, {1, 1, 1});
    const Vector3 c{1.5f, 1.5f, 0.0f};
    EXPECT_FALSE(box.OverlapsSphere(c, 0.70f));  // the AABBs overlap, the shapes do not
    EXPECT_TRUE(box.OverlapsSphere(c, 0.71f));
    // The segment spans y = -1 to 1, so the point of it nearest to the sphere below is its upper
    // end (0, 1, 0), which makes this a test of the round cap.
    const ColliderShape capsule = CapsuleShape({0, 0, 0}, 0.5f, 1.0f, 1);
    EXPECT_FALSE(capsule.OverlapsSphere({0.8f, 1.8f, 0}, 0.49f));  // |(0.8, 0.8)| - 0.5 = 0.631
    EXPECT_TRUE(capsule.OverlapsSphere({0.8f, 1.8f, 0}, 0.64f));
}

TEST(ColliderShapeTest, SphereCastAgainstABoxMeetsFacesAndEdges) {
    const ColliderShape box = BoxShape({0, 0, 0}, {1, 1, 1});
    float t;
    Vector3 point, normal;
    ASSERT_TRUE(box.SphereCast({-5, 0, 0}, 0.5f, {1, 0, 0}, 100, t, point, normal));
    // The sphere's centre stops one radius short of the face at x = -1, at x = -1.5, having
    // travelled 3.5 from -5. The reported point lies on the box, not at the sphere's centre.
    EXPECT_NEAR(t, 3.5f, 1e-4f);
    ExpectNear(point, {-1, 0, 0});
    ExpectNear(normal, {-1, 0, 0});
    // Passing 0.3 above the top face, the sphere first touches the edge at x = -1, y = 1, once
    // its centre is 0.5 from it: 0.4 before the edge along X.
    ASSERT_TRUE(box.SphereCast({-5, 1.3f, 0}, 0.5f, {1, 0, 0}, 100, t, point, normal));
    EXPECT_NEAR(t, 3.6f, 1e-4f);
    ExpectNear(point, {-1, 1, 0});
    // At contact the centre is at (-1.4, 1.3), which is (-0.4, 0.3) from the edge; divided by the
    // radius 0.5 this gives the normal. A box grown by the radius without rounded edges would stop
    // the sphere at 3.5 instead.
    ExpectNear(normal, {-0.8f, 0.6f, 0});
    // The centre passes 0.51 above the top face, 0.01 more than the radius.
    EXPECT_FALSE(box.SphereCast({-5, 1.51f, 0}, 0.5f, {1, 0, 0}, 100, t, point, normal));
    // Already touching at the start: not reported.
    EXPECT_FALSE(box.SphereCast({-1.4f, 0, 0}, 0.5f, {1, 0, 0}, 100, t, point, normal));
}

using physics_test::PhysicsScene;
using ColliderScaleTest = PhysicsScene;

TEST_F(ColliderScaleTest, ShapesTakeTheObjectsScaleAndRotation) {
    auto* box = Box("box", {1, 2, 3}, {1, 2, 3});
    box->transform().SetLocalScale({2, 2, 2});
    box->transform().SetEulerAngles({0, 90, 0});
    box->SetCenter({0.5f, 0, 0});  // local +X becomes world -Z, doubled by the scale
    const Bounds b = box->bounds();
    // The offset 0.5 doubles to 1 along -Z, moving the centre from z = 3 to 2.
    ExpectNear(b.center, {1, 2, 2});
    // Half sizes (0.5, 1, 1.5) double to (1, 2, 3), and the quarter turn about Y swaps X and Z.
    ExpectNear(b.extents, {3, 2, 1});

    auto* capsule = Object("capsule", {0, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    capsule->transform().SetLocalScale({3, 1, 2});  // length x3, radius x max(1, 2)
    ExpectNear(capsule->bounds().extents, {3, 1, 1});

    auto* sphere = Sphere("sphere", {0, 0, 0}, 0.5f);
    GameObject* parent = Object("parent", {0, 0, 0});
    parent->transform().SetLocalScale({1, 4, 1});
    // Passing false keeps the local transform, so the parent's scale applies to the sphere. A
    // sphere stays round and takes the largest axis: 0.5 x 4 = 2 in every direction.
    sphere->transform().SetParent(&parent->transform(), false);
    ExpectNear(sphere->bounds().extents, {2, 2, 2});
    ExpectNear(sphere->ClosestPoint({10, 0, 0}), {2, 0, 0});
    // A point inside the sphere comes back unchanged instead of being pushed to the surface.
    ExpectNear(sphere->ClosestPoint({0.5f, 0.5f, 0}), {0.5f, 0.5f, 0});
}

}  // namespace

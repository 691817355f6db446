/*
 * Answers exact geometric questions about one box, sphere or capsule in world space: bounds,
 * closest point, containment, sphere overlap, ray entry and swept spheres. The public methods
 * switch on the kind and leave the ray work to small helpers, which expect a unit direction and an
 * origin outside the shape; Raycast and SphereCast establish the latter first. Boxes are handled
 * by turning the query into the box's own frame, capsules as a segment with a radius. A sphere
 * cast becomes a ray cast against the shape grown by the sphere's radius. The public ray and sweep
 * methods write their results only when they return true.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kParallel = ColliderShape::kParallel;

// An index outside 0..2 falls back to Y, so a bad axis still gives a unit vector and no
// out-of-range write.
Vector3 UnitAxis(int axis) {
    Vector3 v{0.0f};
    v[axis < 0 || axis > 2 ? 1 : axis] = 1.0f;
    return v;
}

// Projects p onto the line and clamps the parameter to the segment: with a = 0, b = (2,0,0) and p
// = (3,1,0), t is 6/4, clamped to 1, which gives b. A segment of no length returns a instead of
// dividing by zero.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entering hit of a ray whose origin lies outside the sphere.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // Solves |oc + t*d| = r. Because d is a unit vector the quadratic's leading factor is 1. From
    // 5 m away, aimed at the centre of a sphere of radius 1: b = -5, cc = 24, h = 1, so t = 4.
    const Vector3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    const float h = b * b - cc;
    if (h < 0.0f) return false;
    // The smaller root is the entry for an origin outside; when it is negative the sphere lies
    // behind the ray.
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

// Entering hit of a ray whose origin lies outside the capsule (segment a-b, radius r). The capsule
// is the union of a cylinder and two spheres, and a ray from outside enters the union where it
// first enters one of them.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t,
                Vector3& normal) {
    bool hit = false;
    float best = Mathf::Infinity;
    const Vector3 ba = b - a;
    const Vector3 oa = o - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 0.0f) {
        const float bard = glm::dot(ba, d);
        const float baoa = glm::dot(ba, oa);
        // qa is baba times the squared sine of the angle between ray and axis. Near zero the ray
        // runs along the axis and can enter only through an end sphere, so the cylinder test and
        // its division are skipped.
        const float qa = baba - bard * bard;
        if (qa > kParallel * baba) {
            const float qb = baba * glm::dot(d, oa) - baoa * bard;
            const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                const float tc = (-qb - std::sqrt(h)) / qa;
                // Position of the hit along the axis, scaled by baba: 0 is at a, baba at b.
                // Outside that range the ray met the endless cylinder beyond the capsule's ends,
                // and the spheres below decide.
                const float y = baoa + tc * bard;
                if (tc >= 0.0f && y > 0.0f && y < baba) {
                    best = tc;
                    hit = true;
                    const Vector3 p = o + d * tc;
                    normal = (p - (a + ba * (y / baba))) / r;
                }
            }
        }
    }
    // The end spheres are tested even after a side hit, and the smallest distance wins. When a and
    // b coincide this loop alone does the work.
    for (const Vector3& c : {a, b}) {
        float ts;
        if (RaySphere(o, d, c, r, ts) && ts < best) {
            best = ts;
            hit = true;
            normal = (o + d * ts - c) / r;
        }
    }
    // Without a hit this is infinity, so the return value has to be checked first.
    t = best;
    return hit;
}

// Entering hit of a ray (box-local frame) whose origin lies outside the box.
bool RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& he, float& t, Vector3& normal) {
    int enterAxis = -1;
    if (!ColliderShape::EnterBox(o, -he - o, he - o, he, d, t, enterAxis)) return false;
    normal = Vector3{0.0f};
    // The normal faces against the ray: one travelling towards +x enters through the -x face.
    normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

}  // namespace

Vector3 ColliderShape::AxisDirection() const { return rotation * UnitAxis(axis); }

Bounds ColliderShape::bounds() const {
    Bounds b;
    b.center = center;
    switch (kind) {
        case Kind::Box: {
            // Each world extent is the sum of the three box axes' absolute projections, and
            // m[column][row] makes m[0] the box's X axis. A cube with half extents 1 turned 45
            // degrees about Y gets x = 0.707 + 0.707 = 1.414.
            const glm::mat3 m = glm::mat3_cast(rotation);
            for (int i = 0; i < 3; ++i)
                b.extents[i] = std::fabs(m[0][i]) * halfExtents.x + std::fabs(m[1][i]) * halfExtents.y +
                               std::fabs(m[2][i]) * halfExtents.z;
            break;
        }
        case Kind::Sphere: b.extents = Vector3{radius}; break;
        case Kind::Capsule: b.extents = glm::abs(AxisDirection()) * halfSegment + Vector3{radius}; break;
    }
    return b;
}

Vector3 ColliderShape::ClosestPoint(const Vector3& p) const {
    switch (kind) {
        case Kind::Box: {
            const Vector3 local = glm::inverse(rotation) * (p - center);
            const Vector3 clamped = glm::clamp(local, -halfExtents, halfExtents);
            // Clamping leaves an inside point bit for bit unchanged, so the exact comparison works
            // and p comes back without the rounding of a trip through the box's frame.
            if (clamped == local) return p;
            return center + rotation * clamped;
        }
        case Kind::Sphere: {
            const Vector3 d = p - center;
            const float len2 = glm::dot(d, d);
            // This also keeps a point at the centre, where len2 is 0, away from the division
            // below.
            if (len2 <= radius * radius) return p;
            return center + d * (radius / std::sqrt(len2));
        }
        case Kind::Capsule: {
            const Vector3 axisDir = AxisDirection() * halfSegment;
            const Vector3 q = ClosestOnSegment(center - axisDir, center + axisDir, p);
            const Vector3 d = p - q;
            const float len2 = glm::dot(d, d);
            if (len2 <= radius * radius) return p;
            return q + d * (radius / std::sqrt(len2));
        }
    }
    return p;
}

// Points on the surface count as inside, so a ray starting exactly there does not hit the shape.
bool ColliderShape::Contains(const Vector3& p) const {
    switch (kind) {
        case Kind::Box: {
            const Vector3 local = glm::abs(glm::inverse(rotation) * (p - center));
            return local.x <= halfExtents.x && local.y <= halfExtents.y && local.z <= halfExtents.z;
        }
        case Kind::Sphere: {
            const Vector3 d = p - center;
            return glm::dot(d, d) <= radius * radius;
        }
        case Kind::Capsule: {
            const Vector3 axisDir = AxisDirection() * halfSegment;
            const Vector3 d = p - ClosestOnSegment(center - axisDir, center + axisDir, p);
            return glm::dot(d, d) <= radius * radius;
        }
    }
    return false;
}

// A centre inside the shape is its own closest point, giving distance 0 and an overlap for any
// radius. Mere touching counts too.
bool ColliderShape::OverlapsSphere(const Vector3& c, float r) const {
    const Vector3 d = ClosestPoint(c) - c;
    return glm::dot(d, d) <= r * r;
}

bool ColliderShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                            Vector3& normal) const {
    return !Contains(origin) && RaycastFromOutside(origin, dir, maxDistance, distance, normal);
}

bool ColliderShape::RaycastFromOutside(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                                       Vector3& normal) const {
    float t = 0.0f;
    Vector3 n{0.0f};
    bool hit = false;
    switch (kind) {
        case Kind::Box: {
            // Rotation keeps lengths, so a distance found in the box's frame is also the world
            // distance.
            const Quaternion inv = glm::inverse(rotation);
            hit = RayBoxLocal(inv * (origin - center), inv * dir, halfExtents, t, n);
            n = rotation * n;
            break;
        }
        case Kind::Sphere:
            hit = RaySphere(origin, dir, center, radius, t);
            if (hit) n = (origin + dir * t - center) / radius;
            break;
        case Kind::Capsule: {
            const Vector3 axisDir = AxisDirection() * halfSegment;
            hit = RayCapsule(origin, dir, center - axisDir, center + axisDir, radius, t, n);
            break;
        }
    }
    // A hit at exactly maxDistance still counts.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

bool ColliderShape::SphereCast(const Vector3& origin, float r, const Vector3& dir, float maxDistance, float& distance,
                               Vector3& point, Vector3& normal) const {
    // Besides the rule for starting overlaps, this puts the origin outside the grown shape, as the
    // helpers below require.
    if (OverlapsSphere(origin, r)) return false;
    float t = Mathf::Infinity;
    Vector3 n{0.0f};
    bool hit = false;
    switch (kind) {
        case Kind::Sphere: hit = RaySphere(origin, dir, center, radius + r, t); break;
        case Kind::Capsule: {
            const Vector3 axisDir = AxisDirection() * halfSegment;
            hit = RayCapsule(origin, dir, center - axisDir, center + axisDir, radius + r, t, n);
            break;
        }
        case Kind::Box: {
            // The swept sphere's centre meets the box grown by r: six face rectangles pushed out
            // by r, and twelve edge capsules of radius r (whose end caps are the corners).
            const Quaternion inv = glm::inverse(rotation);
            const Vector3 o = inv * (origin - center);
            const Vector3 d = inv * dir;
            const Vector3& he = halfExtents;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < kParallel) continue;
                // The face the ray can enter, pushed out by r: with he 1, r 0.5 and movement
                // towards +x the plane is at -1.5.
                const float plane = (d[i] > 0.0f ? -1.0f : 1.0f) * (he[i] + r);
                const float tf = (plane - o[i]) / d[i];
                if (tf < 0.0f || tf >= t) continue;
                const Vector3 q = o + d * tf;
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                // Only the part above the original face is flat; past its border the grown box is
                // rounded and belongs to the edge capsules.
                if (std::fabs(q[j]) <= he[j] && std::fabs(q[k]) <= he[k]) {
                    t = tf;
                    hit = true;
                }
            }
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                // The two bits of corner pick the signs of the other two coordinates, giving four
                // edges along each of the three axes.
                for (int corner = 0; corner < 4; ++corner) {
                    Vector3 a{0.0f};
                    a[j] = (corner & 1) ? he[j] : -he[j];
                    a[k] = (corner & 2) ? he[k] : -he[k];
                    Vector3 b = a;
                    a[i] = -he[i];
                    b[i] = he[i];
                    float te;
                    Vector3 ne;
                    if (RayCapsule(o, d, a, b, r, te, ne) && te < t) {
                        t = te;
                        hit = true;
                    }
                }
            }
            break;
        }
    }
    if (!hit || t > maxDistance) return false;
    // From the sphere's centre at contact, the closest point on the shape is the contact point.
    // This serves all kinds alike, so the normals found above are not needed.
    const Vector3 c = origin + dir * t;
    point = ClosestPoint(c);
    const Vector3 away = c - point;
    const float len = glm::length(away);
    // With a tiny r the centre lies practically on the surface and gives no direction, so the
    // normal falls back to facing the sweep.
    normal = len > 1e-6f ? away / len : -dir;
    distance = t;
    return true;
}

}  // namespace engine

#pragma once
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A collider's geometry in world space, with the object's scale already applied. Queries use it
// for their exact tests (Bullet's broadphase only supplies candidates), so that a ray reports the
// true surface point and an overlap ignores shapes whose AABB alone overlaps.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;        // sphere, capsule
    float halfSegment = 0.0f;   // capsule: the sphere centres sit at +-halfSegment along `axis`
    int axis = 1;               // capsule: 0 X, 1 Y, 2 Z in the object's frame

    Vector3 AxisDirection() const;
    Bounds bounds() const;
    // The point itself when it lies inside or on the surface.
    Vector3 ClosestPoint(const Vector3& p) const;
    bool Contains(const Vector3& p) const;
    bool OverlapsSphere(const Vector3& c, float r) const;
    // `dir` must be unit length. A ray that starts inside the shape does not hit it, as in the
    // original engine: the first surface it would report is the one it is leaving.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const;
    // Raycast for an origin the caller knows lies outside the shape (Contains(origin) is false).
    bool RaycastFromOutside(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                            Vector3& normal) const;
    // A sphere of `r` swept from `origin`. One that already overlaps the shape at the start does
    // not hit it. `distance` is how far the centre travelled; `point` lies on the shape's surface.
    bool SphereCast(const Vector3& origin, float r, const Vector3& dir, float maxDistance, float& distance,
                    Vector3& point, Vector3& normal) const;

    // A direction component below this is parallel to its slab.
    static constexpr float kParallel = 1e-8f;
    // RaycastFromOutside's box test in the box's own frame: a ray from `local` (outside the box)
    // along `d` enters where the last of its slabs begins, at t across slab `axis`. lo is
    // -halfExtents - local and hi halfExtents - local, made once by a caller with many rays from one
    // origin. With kSkipHeight the y slab counts as passed: the caller knows that d.y is 0 and
    // local.y within the box.
    template <bool kSkipHeight = false>
    [[gnu::always_inline]] static inline bool EnterBox(const Vector3& local, const Vector3& lo, const Vector3& hi,
                                                       const Vector3& halfExtents, const Vector3& d, float& t,
                                                       int& axis) {
        return EnterSlabs<kSkipHeight>(
            local, halfExtents, d,
            [&](int i, float& t1, float& t2) {
                t1 = lo[i] / d[i];
                t2 = hi[i] / d[i];
            },
            t, axis);
    }
    // The same with the slabs' distances from the caller: quotients(i, t1, t2) sets lo[i] / d[i]
    // and hi[i] / d[i] for each axis i the ray is not parallel to.
    template <bool kSkipHeight, class Quotients>
    [[gnu::always_inline]] static inline bool EnterSlabs(const Vector3& local, const Vector3& halfExtents,
                                                         const Vector3& d, Quotients quotients, float& t, int& axis);
};

template <bool kSkipHeight, class Quotients>
bool ColliderShape::EnterSlabs(const Vector3& local, const Vector3& halfExtents, const Vector3& d, Quotients quotients,
                               float& t, int& axis) {
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; i += kSkipHeight ? 2 : 1) {
        if (std::fabs(d[i]) < kParallel) {
            if (local[i] < -halfExtents[i] || local[i] > halfExtents[i]) return false;
            continue;
        }
        float t1, t2;
        quotients(i, t1, t2);
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f) return false;
    t = tEnter;
    axis = enterAxis;
    return true;
}

}  // namespace engine

#include "characters/ai/ConeRaycaster.h"

#include <cmath>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace hideseek {

using engine::Vector3;

namespace {

// Whether the segment origin + dir * [0, length] meets the box [lo, hi] (slab test); inv holds
// 1 / dir per axis, made once per ray. A flat ray (no height change) from within the box's height
// lies inside the y slab whole, so only x and z can cut it.
template <bool kFlat>
bool SegmentMeetsBox(const Vector3& origin, const Vector3& dir, const Vector3& inv, float length, const Vector3& lo,
                     const Vector3& hi) {
    float tNear = 0.0f, tFar = length;
    for (int i = 0; i < 3; i += kFlat ? 2 : 1) {
        if (dir[i] == 0.0f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - origin[i]) * inv[i];
        float t2 = (hi[i] - origin[i]) * inv[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1;
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    return true;
}

}  // namespace

void ConeRaycaster::Begin(const Vector3& origin, float reach, uint32_t layerMask, engine::QueryTriggerInteraction q) {
    origin_ = origin;
    reach_ = reach;
    candidates_.clear();
    level_.clear();
    if (!(reach > 0.0f) || !std::isfinite(reach)) return;
    // Grown a little: a hit exactly at the reach must not be lost to the rounding of the
    // overlap's closest-point distance.
    const float sphere = reach * 1.001f + 1e-3f;
    engine::Physics::OverlapSphereNonAlloc(origin, sphere, overlap_, layerMask, q);
    auto within = [&](const Candidate& c, int axis) { return origin[axis] >= c.lo[axis] && origin[axis] <= c.hi[axis]; };
    for (engine::Collider* c : overlap_) {
        Candidate cand;
        cand.shape = c->WorldShape();
        const engine::Bounds b = cand.shape.bounds();
        const Vector3 grow = b.extents * 1e-4f + Vector3{1e-4f};
        cand.lo = b.center - b.extents - grow;
        cand.hi = b.center + b.extents + grow;
        // A ray that starts inside a shape never reports it (outside its grown box it is not inside).
        if (within(cand, 0) && within(cand, 1) && within(cand, 2) && cand.shape.Contains(origin)) continue;
        cand.collider = c;
        cand.id = c->creationId();
        candidates_.push_back(cand);
        if (within(cand, 1)) level_.push_back(cand);
    }
}

bool ConeRaycaster::Raycast(const Vector3& direction, float maxDistance, engine::RaycastHit& hit) const {
    return Cast(direction, maxDistance, &hit);
}

bool ConeRaycaster::Raycast(const Vector3& direction, float maxDistance) const {
    return Cast(direction, maxDistance, nullptr);
}

bool ConeRaycaster::Cast(const Vector3& direction, float maxDistance, engine::RaycastHit* hit) const {
    // The same unit direction Physics::Raycast makes, so the shape tests see the same floats.
    if (maxDistance > reach_) maxDistance = reach_;
    if (!(maxDistance > 0.0f)) return false;
    // The slab test rejects every other box for a ray with no height change.
    const bool flat = direction.y == 0.0f;
    const std::vector<Candidate>& boxes = flat ? level_ : candidates_;
    if (boxes.empty()) return false;  // nothing within reach: a miss, whatever the direction
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    const Vector3 dir = direction / len;
    const Vector3 inv{dir.x != 0.0f ? 1.0f / dir.x : 0.0f, dir.y != 0.0f ? 1.0f / dir.y : 0.0f,
                      dir.z != 0.0f ? 1.0f / dir.z : 0.0f};  // not read where dir is 0

    const Candidate* best = nullptr;
    float bestT = 0.0f;
    Vector3 bestNormal{0.0f};
    for (const Candidate& c : boxes) {
        const float limit = best ? bestT : maxDistance;
        if (!(flat ? SegmentMeetsBox<true>(origin_, dir, inv, limit, c.lo, c.hi)
                   : SegmentMeetsBox<false>(origin_, dir, inv, limit, c.lo, c.hi)))
            continue;
        float t;
        Vector3 n;
        // Begin left out the shapes that hold the origin.
        if (!c.shape.RaycastFromOutside(origin_, dir, limit, t, n)) continue;
        if (best && (t > bestT || (t == bestT && c.id > best->id))) continue;
        best = &c;
        bestT = t;
        bestNormal = n;
    }
    if (!best) return false;
    if (hit) {
        hit->point = origin_ + dir * bestT;
        hit->normal = bestNormal;
        hit->distance = bestT;
        hit->collider = best->collider;
        if (!best->rigidbodyFound) {  // looked up once per candidate, on its first hit
            best->rigidbody = best->collider->attachedRigidbody();
            best->rigidbodyFound = true;
        }
        hit->rigidbody = best->rigidbody;
        hit->transform = hit->rigidbody ? &hit->rigidbody->transform() : &best->collider->transform();
    }
    return true;
}

}  // namespace hideseek

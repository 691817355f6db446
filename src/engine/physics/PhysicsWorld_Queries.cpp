// Ray, sphere-cast and overlap queries: Bullet's broadphase supplies the candidates and
// ColliderShape decides exactly.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

using Impl = PhysicsWorld::Impl;

// UseGlobal is looked up at each call, so changing Physics::queriesHitTriggers takes effect from
// the next query on.
bool Resolve(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// Receives the broadphase candidates of one cast and tests their colliders exactly. With `all` set
// it appends the hits in visiting order; otherwise it keeps the nearest one in the best* fields,
// and best stays -1 when nothing was hit.
struct CastCallback : btBroadphaseRayCallback {
    const Impl* impl = nullptr;
    Vector3 origin{0.0f}, dir{0.0f};
    float radius = 0.0f;  // 0 for a ray
    float maxDistance = 0.0f;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<RaycastHit>* all = nullptr;  // every hit, or only the nearest below
    int best = -1;
    uint64_t bestId = 0;
    float bestDistance = 0.0f;
    Vector3 bestPoint{0.0f}, bestNormal{0.0f};

    // Fills the base-class fields that Bullet's ray-against-box test reads. `dir` must be set
    // before the call, since all three values derive from it.
    void Setup(const Vector3& from, const Vector3& to) {
        const Vector3 d = to - from;
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a large finite number: an infinite inverse times a zero offset
            // would put NaN into the box test.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The segment's length along dir; this is its true length only when dir is a unit vector.
        m_lambda_max = glm::dot(dir, d);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        impl->ForEachCollider(obj, [this](int ci) {
            const Impl::ColliderSlot& s = impl->colliders[static_cast<size_t>(ci)];
            if (!impl->Accepts(s, mask, triggers)) return;
            // In nearest mode the limit shrinks with each better hit: after a hit at 4 m on a 10 m
            // ray, later shapes are tested up to 4 m only. Collecting all hits keeps the full
            // range.
            const float limit = all || best < 0 ? maxDistance : bestDistance;
            float t;
            Vector3 point, normal;
            if (radius > 0.0f) {
                if (!s.world.SphereCast(origin, radius, dir, limit, t, point, normal)) return;
            } else {
                if (!s.world.Raycast(origin, dir, limit, t, normal)) return;
                // A sphere touches off the centre line, so SphereCast reports its own contact
                // point; a ray's lies on the line.
                point = origin + dir * t;
            }
            if (all) {
                RaycastHit hit;
                impl->FillHit(ci, point, normal, t, hit);
                all->push_back(hit);
                return;
            }
            // Equal distances go to the lower id, so the result does not depend on visiting order:
            // of ids 7 and 3 both reported at 2.0, 3 is kept either way.
            if (best >= 0 && (t > bestDistance || (t == bestDistance && s.id > bestId))) return;
            best = ci;
            bestId = s.id;
            bestDistance = t;
            bestPoint = point;
            bestNormal = normal;
        });
        return true;
    }
};

struct OverlapCallback : btBroadphaseAabbCallback {
    const Impl* impl = nullptr;
    Vector3 center{0.0f};
    float radius = 0.0f;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<Collider*>* out = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        impl->ForEachCollider(obj, [this](int ci) {
            const Impl::ColliderSlot& s = impl->colliders[static_cast<size_t>(ci)];
            // Accepts runs first because it is cheap and because it rejects slots with a null
            // collider, which the sort in OverlapSphere would dereference.
            if (impl->Accepts(s, mask, triggers) && s.world.OverlapsSphere(center, radius)) out->push_back(s.collider);
        });
        return true;
    }
};

}  // namespace

bool PhysicsWorld::Impl::Accepts(const ColliderSlot& s, uint32_t layerMask, bool hitTriggers) const {
    return s.collider && (layerMask & LayerMask::Bit(s.layer)) && (hitTriggers || !s.isTrigger);
}

void PhysicsWorld::Impl::FillHit(int ci, const Vector3& point, const Vector3& normal, float distance,
                                 RaycastHit& hit) const {
    const ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = s.collider;
    // A negative owner means the collider belongs to no body; the transform then falls back to the
    // collider's own.
    hit.rigidbody = s.owner >= 0 ? bodies[static_cast<size_t>(s.owner)].rb : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &s.collider->transform();
}

// Clips the ray against the padded bounds of the broadphase, axis by axis, and returns the
// distance at which it leaves them, capped at maxDistance, or -1 on a miss. From x = 0 along +x
// with bounds ending at x = 20 and radius 0, an infinite maxDistance gives 21 and a maxDistance of
// 10 gives 10.
float PhysicsWorld::Impl::RayLength(const Vector3& origin, const Vector3& dir, float maxDistance, float radius) const {
    // The broadphase wants a finite segment: end it where it leaves everything there is.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // The radius is included because a sphere can touch the bounds while its centre passes outside
    // them.
    const Vector3 pad{radius + 1.0f};
    const Vector3 bmin = ToGlm(lo) - pad, bmax = ToGlm(hi) + pad;
    float tNear = 0.0f, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes: the division below would blow up, and the ray is either
        // between them all the way or never.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < bmin[i] || origin[i] > bmax[i]) return -1.0f;
            continue;
        }
        float t1 = (bmin[i] - origin[i]) / dir[i];
        float t2 = (bmax[i] - origin[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        // tNear starts at 0, so bounds wholly behind the origin end here too: an exit at -3 is
        // less than 0.
        if (tNear > tFar) return -1.0f;
    }
    return tFar;
}

namespace {

// Sweeps a ray (radius 0) or a sphere from `origin` through the broadphase into `cb`, after
// bringing the world up to date; false when the sweep misses everything the world holds.
bool Sweep(Impl& im, CastCallback& cb, const Vector3& origin, const Vector3& direction, float maxDistance,
           float radius, uint32_t layerMask, QueryTriggerInteraction q) {
    // Must come before RayLength, which reads the broadphase bounds that this call brings up to
    // date.
    im.Sync(false, 0.0f, {layerMask, Resolve(q)});
    const float length = im.RayLength(origin, direction, maxDistance, radius);
    if (length < 0.0f) return false;
    cb.impl = &im;
    cb.origin = origin;
    cb.dir = direction;
    cb.radius = radius;
    // The exact tests get the caller's limit; the clipped length only shapes the broadphase
    // segment.
    cb.maxDistance = maxDistance;
    cb.mask = layerMask;
    cb.triggers = Resolve(q);
    const Vector3 to = origin + direction * length;
    cb.Setup(origin, to);
    // The last two arguments widen the ray to the box around the sphere, so shapes beside the
    // centre line become candidates as well.
    im.broadphase.rayTest(ToBt(origin), ToBt(to), cb, ToBt(Vector3{-radius}), ToBt(Vector3{radius}));
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
    CastCallback cb;
    if (!Sweep(*impl_, cb, origin, direction, maxDistance, 0.0f, layerMask, q) || cb.best < 0) return false;
    if (hit) impl_->FillHit(cb.best, cb.bestPoint, cb.bestNormal, cb.bestDistance, *hit);
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    // Cleared before the sweep, so a miss leaves an empty list and not the previous results.
    out.clear();
    CastCallback cb;
    cb.all = &out;
    if (!Sweep(*impl_, cb, origin, direction, maxDistance, 0.0f, layerMask, q)) return;
    // Candidates do not arrive by distance; the creation id settles ties so that equal hits keep a
    // repeatable order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationId() < b.collider->creationId();
    });
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit) {
    CastCallback cb;
    if (!Sweep(*impl_, cb, origin, direction, maxDistance, radius, layerMask, q) || cb.best < 0) return false;
    if (hit) impl_->FillHit(cb.best, cb.bestPoint, cb.bestNormal, cb.bestDistance, *hit);
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>& out) {
    out.clear();
    Impl& im = *impl_;
    im.Sync(false, 0.0f, {layerMask, Resolve(q)});
    OverlapCallback cb;
    cb.impl = &im;
    cb.center = center;
    cb.radius = radius;
    cb.mask = layerMask;
    cb.triggers = Resolve(q);
    cb.out = &out;
    // The box around the sphere also catches shapes near its corners; the callback's exact test
    // drops those.
    im.broadphase.aabbTest(ToBt(center - Vector3{radius}), ToBt(center + Vector3{radius}), cb);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->creationId() < b->creationId(); });
}

}  // namespace engine

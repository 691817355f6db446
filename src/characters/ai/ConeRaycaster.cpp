#include "characters/ai/ConeRaycaster.h"

#include <algorithm>
#include <cmath>
#include <utility>


#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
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

// Rays whose pseudo-angle lies this far outside a box's span are still tested against it: about
// a thousandth of a radian (0.06 degrees), far above the rounding of the angles and directions.
constexpr float kSpanMargin = 1e-3f;

}  // namespace

void ConeRaycaster::Begin(const Vector3& origin, float reach, uint32_t layerMask, engine::QueryTriggerInteraction q) {
    const bool sameInputs = begins_ > 0 && SameBits(origin, origin_) && SameBits(reach, reach_) && layerMask == mask_ &&
                            q == q_;
    ++begins_;
    same_ = false;
    origin_ = origin;
    reach_ = reach;
    mask_ = layerMask;
    q_ = q;
    previous_.swap(candidates_);
    candidates_.clear();
    level_.clear();
    levels_.clear();
    levelsReady_ = false;
    if (!(reach > 0.0f) || !std::isfinite(reach)) return;
    // Grown a little: a hit exactly at the reach must not be lost to the rounding of the
    // overlap's closest-point distance.
    const float sphere = reach * 1.001f + 1e-3f;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    engine::PhysicsWorld& world = scene->System<engine::PhysicsWorld>();
    const bool triggers = q == engine::QueryTriggerInteraction::Collide ||
                          (q == engine::QueryTriggerInteraction::UseGlobal && engine::Physics::queriesHitTriggers);
    const uint64_t changes = world.LayerChanges(layerMask);
    // Kept while the sphere lies inside the kept one (a thousandth of a metre to spare for rounding).
    const bool keep = wide_.world == world.serial() && wide_.changes == changes && wide_.mask == layerMask &&
                      wide_.triggers == triggers &&
                      glm::length(origin - wide_.origin) + sphere <= wide_.radius - 1e-3f;
    if (!keep) {
        ++overlaps_;
        wide_.candidates.clear();
        wide_.origin = origin;
        wide_.radius = sphere + kMargin;
        wide_.mask = layerMask;
        wide_.triggers = triggers;
        wide_.world = world.serial();
        wide_.changes = changes;
        engine::Physics::OverlapSphereNonAlloc(origin, wide_.radius, overlap_, layerMask, q);
        for (engine::Collider* c : overlap_) {
            Candidate cand;
            cand.shape = c->WorldShape();
            const engine::Bounds b = cand.shape.bounds();
            const Vector3 grow = b.extents * 1e-4f + Vector3{1e-4f};
            cand.lo = b.center - b.extents - grow;
            cand.hi = b.center + b.extents + grow;
            cand.collider = c;
            cand.id = c->creationId();
            wide_.candidates.push_back(cand);
        }
    }
    auto within = [&](const Candidate& c, int axis) { return origin[axis] >= c.lo[axis] && origin[axis] <= c.hi[axis]; };
    for (const Candidate& kept : wide_.candidates) {
        // Outside the sphere by its grown box: no ray within the reach can meet it.
        const Vector3 gap = glm::max(glm::max(kept.lo - origin, origin - kept.hi), Vector3{0.0f});
        if (glm::dot(gap, gap) > sphere * sphere) continue;
        // A ray that starts inside a shape never reports it (outside its grown box it is not inside).
        if (within(kept, 0) && within(kept, 1) && within(kept, 2) && kept.shape.Contains(origin)) continue;
        Candidate cand = kept;
        cand.rigidbody = nullptr;
        cand.rigidbodyFound = false;
        candidates_.push_back(cand);
        if (within(cand, 1)) level_.push_back(cand);
    }
    same_ = sameInputs && std::equal(candidates_.begin(), candidates_.end(), previous_.begin(), previous_.end(),
                                     [](const Candidate& a, const Candidate& b) {
                                         return a.id == b.id && a.shape.kind == b.shape.kind &&
                                                a.shape.axis == b.shape.axis &&
                                                SameBits(a.shape.center, b.shape.center) &&
                                                SameBits(a.shape.rotation, b.shape.rotation) &&
                                                SameBits(a.shape.halfExtents, b.shape.halfExtents) &&
                                                SameBits(a.shape.radius, b.shape.radius) &&
                                                SameBits(a.shape.halfSegment, b.shape.halfSegment);
                                     });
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

void ConeRaycaster::PrepareLevels() const {
    levelsReady_ = true;
    for (const Candidate& c : level_) {
        Level l;
        l.candidate = &c;
        l.id = c.id;
        l.x0 = c.lo.x - origin_.x;
        l.x1 = c.hi.x - origin_.x;
        l.z0 = c.lo.z - origin_.z;
        l.z1 = c.hi.z - origin_.z;
        l.around = l.x0 <= 0.0f && l.x1 >= 0.0f && l.z0 <= 0.0f && l.z1 >= 0.0f;
        const float dx = std::max({0.0f, l.x0, -l.x1}), dz = std::max({0.0f, l.z0, -l.z1});
        l.near = std::sqrt(dx * dx + dz * dz);
        const engine::ColliderShape& s = c.shape;
        if (s.kind == engine::ColliderShape::Kind::Box) {
            // As the shape test makes them for every ray.
            l.toBox = glm::inverse(s.rotation);
            l.local = l.toBox * (origin_ - s.center);
            l.halfExtents = s.halfExtents;
            l.lo = -s.halfExtents - l.local;
            l.hi = s.halfExtents - l.local;
            l.slabs = Float4{l.lo.x, l.hi.x, l.lo.z, l.hi.z};
            // A quaternion with no vector part turns nothing: the box-frame direction is the ray's own.
            const bool unturned = s.rotation.x == 0.0f && s.rotation.y == 0.0f && s.rotation.z == 0.0f &&
                                  (s.rotation.w == 1.0f || s.rotation.w == -1.0f);
            if (unturned) {
                // Its height slab is parallel to every horizontal ray: outside it, no ray meets the box.
                if (l.local.y < -s.halfExtents.y || l.local.y > s.halfExtents.y) continue;
                l.test = Level::Test::AxisBox;
            } else {
                l.test = Level::Test::Box;
            }
        }
        levels_.push_back(l);
    }
    std::sort(levels_.begin(), levels_.end(), [](const Level& a, const Level& b) { return a.near < b.near; });
}

template <class Test>
void ConeRaycaster::TestSpan(const Span& span, Test test) const {
    const Level& l = *span.level;
    for (int i = span.first; i <= span.last; ++i) {
        RayState& r = rayStates_[static_cast<size_t>(i)];
        // No hit of this box can come before one already found (or past the reach).
        if (l.near > r.limit) continue;
        float t;
        if (!test(r, t) || t > r.limit) continue;
        if (r.found && t == r.limit && l.id > r.id) continue;  // equal distances: the older collider
        r.found = true;
        r.limit = t;
        r.id = l.id;
    }
}

void ConeRaycaster::Sweep(const ConeDirections& table, float sinFacing, float cosFacing, float maxDistance,
                          std::vector<SweepRay>& out) const {
    const int rays = table.steps() + 1;
    out.resize(rays > 0 ? static_cast<size_t>(rays) : 0u);
    if (rays <= 0) return;
    const float reach = maxDistance > reach_ ? reach_ : maxDistance;

    // Which rays may meet each box: those within the angular span, seen from the origin, of the
    // part of its outline within the reach's square, in the facing's frame (u to the right, w
    // ahead). A box that may reach behind the origin (across the backward direction, where the
    // pseudo-angle jumps) or holds the origin in its outline is tested by every ray, as are all
    // boxes when the rays are not in order.
    spans_.clear();
    int firstRay = rays, lastRay = -1;
    if (reach > 0.0f) {
        if (!levelsReady_) PrepareLevels();
        const std::vector<float>& pseudo = table.pseudoAngles();
        const float square = reach + 1e-3f;
        for (const Level& l : levels_) {
            if (l.near > reach) break;  // nearest first: no later one is in reach either
            Span span{0, rays - 1, &l};
            if (table.ordered() && !l.around) {
                const float x0 = std::max(l.x0, -square), x1 = std::min(l.x1, square);
                const float z0 = std::max(l.z0, -square), z1 = std::min(l.z1, square);
                if (!(x0 <= x1 && z0 <= z1)) continue;
                float minU = engine::Mathf::Infinity, maxU = -engine::Mathf::Infinity, minW = engine::Mathf::Infinity;
                float lo = engine::Mathf::Infinity, hi = -engine::Mathf::Infinity;
                for (const float x : {x0, x1}) {
                    for (const float z : {z0, z1}) {
                        const float u = cosFacing * x - sinFacing * z, w = sinFacing * x + cosFacing * z;
                        minU = std::min(minU, u);
                        maxU = std::max(maxU, u);
                        minW = std::min(minW, w);
                        const float p = ConeDirections::PseudoAngle(u, w);
                        lo = std::min(lo, p);
                        hi = std::max(hi, p);
                    }
                }
                if ((minU > 0.0f || maxU < 0.0f || minW >= 0.0f) && lo <= hi) {
                    span.first = static_cast<int>(
                        std::lower_bound(pseudo.begin(), pseudo.end(), lo - kSpanMargin) - pseudo.begin());
                    span.last = static_cast<int>(
                                    std::upper_bound(pseudo.begin(), pseudo.end(), hi + kSpanMargin) - pseudo.begin()) -
                                1;
                }
            }
            if (span.first > span.last) continue;
            spans_.push_back(span);
            firstRay = std::min(firstRay, span.first);
            lastRay = std::max(lastRay, span.last);
        }
    }

    // The unit directions Raycast makes for the rays that meet a span, four at a time: their height
    // is 0, so the squared length is x * x + z * z and dir.y stays 0.
    rayStates_.resize(static_cast<size_t>((rays + 3) / 4 * 4));
    for (int i = firstRay / 4 * 4; i <= lastRay; i += 4) {
        Float4 x, z;
        table.Along4(i, sinFacing, cosFacing, x, z);
        const Float4 square = x * x + z * z;
        const Float4 len{std::sqrt(square[0]), std::sqrt(square[1]), std::sqrt(square[2]), std::sqrt(square[3])};
        const Float4 dx = x / len, dz = z / len;
        for (int k = 0; k < 4; ++k) {
            RayState& r = rayStates_[static_cast<size_t>(i + k)];
            r.found = false;
            r.limit = reach;
            if (len[k] > 1e-12f && std::isfinite(len[k])) {
                r.dir = {dx[k], 0.0f, dz[k]};
                r.across = Float4{dx[k], dx[k], dz[k], dz[k]};
            } else {
                r.limit = -1.0f;  // a miss: no box is nearer than that
            }
        }
    }
    // Nearest box first, each with the test of its kind.
    for (const Span& span : spans_) {
        const Level& l = *span.level;
        switch (l.test) {
            case Level::Test::AxisBox:
                // A box with no rotation: the ray's own direction is its direction in the box's
                // frame, and the four divisions of its two slabs are one.
                TestSpan(span, [&l](const RayState& r, float& t) {
                    const Float4 q = l.slabs / r.across;
                    int axis;
                    return engine::ColliderShape::EnterSlabs<true>(
                        l.local, l.halfExtents, r.dir,
                        [&q](int i, float& t1, float& t2) {
                            t1 = q[i];
                            t2 = q[i + 1];
                        },
                        t, axis);
                });
                break;
            case Level::Test::Box:
                TestSpan(span, [&l](const RayState& r, float& t) {
                    int axis;
                    return engine::ColliderShape::EnterBox(l.local, l.lo, l.hi, l.halfExtents, l.toBox * r.dir, t,
                                                           axis);
                });
                break;
            case Level::Test::Shape:
                TestSpan(span, [this, &l](const RayState& r, float& t) {
                    Vector3 n;
                    return l.candidate->shape.RaycastFromOutside(origin_, r.dir, r.limit, t, n);
                });
                break;
        }
    }
    auto miss = [&](int i) {
        SweepRay& ray = out[static_cast<size_t>(i)];
        ray.point = origin_ + table.Along(i, sinFacing, cosFacing) * maxDistance;
        ray.dst = maxDistance;
        ray.hit = false;
    };
    for (int i = 0; i < firstRay; ++i) miss(i);
    for (int i = firstRay; i <= lastRay; ++i) {
        const RayState& r = rayStates_[static_cast<size_t>(i)];
        if (!r.found) {
            miss(i);
            continue;
        }
        SweepRay& ray = out[static_cast<size_t>(i)];
        ray.point = origin_ + r.dir * r.limit;
        ray.dst = r.limit;
        ray.hit = true;
    }
    for (int i = std::max(lastRay + 1, firstRay); i < rays; ++i) miss(i);
}

}  // namespace hideseek

#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class Rigidbody;
}

namespace hideseek {

// Many short rays from one origin against one layer set, each with the result
// engine::Physics::Raycast gives for it (same collider, distance, point and normal), at a
// fraction of the cost: the vision cone casts about 180 rays per seeker per frame, and one
// broadphase ray test costs 2-3 us.
//
// Begin() takes the colliders a ray of at most `reach` from the origin can touch: exactly those
// that overlap the sphere of that radius (a hit point lies on the shape at its distance from the
// origin), found with one Physics::OverlapSphere. Each ray then runs the collider's own exact
// shape test on that short list, skipping shapes whose (slightly grown) bounding box the ray
// misses or meets only beyond the nearest hit so far, and keeps the nearest hit, equal distances
// going to the older collider as the physics query does; a horizontal ray looks only at the boxes
// that span the origin's height. The
// candidates are taken anew on each Begin, so moved, added or removed colliders are never stale.
class ConeRaycaster {
public:
    void Begin(const engine::Vector3& origin, float reach, uint32_t layerMask,
               engine::QueryTriggerInteraction q = engine::QueryTriggerInteraction::UseGlobal);
    // A ray from the origin given to Begin, cut at the reach.
    bool Raycast(const engine::Vector3& direction, float maxDistance, engine::RaycastHit& hit) const;
    bool Raycast(const engine::Vector3& direction, float maxDistance) const;
    size_t candidateCount() const { return candidates_.size(); }

private:
    struct Candidate {
        engine::ColliderShape shape;
        engine::Collider* collider = nullptr;
        mutable engine::Rigidbody* rigidbody = nullptr;  // attachedRigidbody(), once rigidbodyFound
        mutable bool rigidbodyFound = false;
        uint64_t id = 0;
        // The shape's world AABB, slightly grown so rounding never rejects a true hit.
        engine::Vector3 lo{0.0f}, hi{0.0f};
    };
    bool Cast(const engine::Vector3& direction, float maxDistance, engine::RaycastHit* hit) const;

    engine::Vector3 origin_{0.0f};
    float reach_ = 0.0f;
    std::vector<engine::Collider*> overlap_;
    std::vector<Candidate> candidates_;
    // The candidates whose boxes span the origin's height, in the same order: the only ones a
    // horizontal ray (the cone's) can meet.
    std::vector<Candidate> level_;
};

}  // namespace hideseek

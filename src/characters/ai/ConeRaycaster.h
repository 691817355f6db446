#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "characters/ai/ConeDirections.h"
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
// that span the origin's height. The overlap is taken for a sphere kMargin wider than the reach
// and kept while the physics world reports nothing of those layers changed
// (PhysicsWorld::LayerChanges) and the origin stays within the margin: each Begin then takes its
// candidates from that wider list, so moved, added or removed colliders are never stale. A
// shape out of reach in the list changes no ray's result: a ray's nearest hit, ties going to the
// older collider, does not depend on which other shapes were looked at.
//
// Sweep casts a whole sweep of the cone's rays at once. Each of those boxes is looked at only by
// the rays within its angular span seen from the origin (found once per sweep by bisection in the
// rays' pseudo-angles, with a margin), nearest box first, and not at all by a ray that has already
// hit something nearer than the box; a box's test from the origin takes the origin's place in the
// box's frame made once per Begin. The results are Raycast's, ray for ray, to the bit.
class ConeRaycaster {
public:
    // One ray of a sweep: where it ended and how far from the origin, and whether it hit.
    struct SweepRay {
        engine::Vector3 point{0.0f};
        float dst = 0.0f;
        bool hit = false;
    };

    void Begin(const engine::Vector3& origin, float reach, uint32_t layerMask,
               engine::QueryTriggerInteraction q = engine::QueryTriggerInteraction::UseGlobal);
    // A ray from the origin given to Begin, cut at the reach.
    bool Raycast(const engine::Vector3& direction, float maxDistance, engine::RaycastHit& hit) const;
    bool Raycast(const engine::Vector3& direction, float maxDistance) const;
    // Every ray of a sweep: ray i runs along table.Along(i, sinFacing, cosFacing) (horizontal, not
    // quite unit length) and gets what Raycast gives for that direction and maxDistance: the hit
    // point and distance, or for a miss the origin + the direction * maxDistance and maxDistance.
    void Sweep(const ConeDirections& table, float sinFacing, float cosFacing, float maxDistance,
               std::vector<SweepRay>& out) const;
    size_t candidateCount() const { return candidates_.size(); }
    // How many physics overlaps the Begins have taken (one per Begin that could not keep the last).
    uint64_t overlapCount() const { return overlaps_; }
    static constexpr float kMargin = 1.0f;  // metres the kept overlap reaches past a Begin's sphere
    // How many Begins this caster has had, and whether the last one found what the one before it
    // found: the same origin, reach, layers and candidates, each with the same shape to the bit.
    // Every ray and sweep then gives what it gave after that earlier Begin.
    uint64_t beginCount() const { return begins_; }
    // Whether two values hold the same bytes: floats bit for bit (-0 is not 0, a NaN equals itself).
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    bool sameAsPreviousBegin() const { return same_; }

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
    // A candidate of the horizontal rays with what its tests from the origin need, made once.
    struct Level {
        enum class Test {
            AxisBox,  // a box with no rotation whose height holds the origin: x and z decide
            Box,      // a rotated box
            Shape,    // another shape: its own test
        };
        const Candidate* candidate = nullptr;
        uint64_t id = 0;
        Test test = Test::Shape;
        float near = 0.0f;  // distance from the origin to the grown box: no hit is nearer
        // The grown box's outline seen from above, relative to the origin.
        float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
        bool around = false;  // the origin is within that outline: rays in every direction can meet it
        engine::Quaternion toBox{1.0f, 0.0f, 0.0f, 0.0f};  // inverse of the box's rotation
        engine::Vector3 local{0.0f};  // the origin in the box's frame
        engine::Vector3 lo{0.0f}, hi{0.0f};  // -halfExtents - local, halfExtents - local
        engine::Vector3 halfExtents{0.0f};
        Float4 slabs{};  // lo.x, hi.x, lo.z, hi.z
    };
    // The rays of a sweep that can meet a Level: first..last.
    struct Span {
        int first = 0, last = -1;
        const Level* level = nullptr;
    };
    bool Cast(const engine::Vector3& direction, float maxDistance, engine::RaycastHit* hit) const;
    void PrepareLevels() const;
    // A sweep's ray as its boxes are tested: limit is the reach, then the nearest hit's distance.
    struct RayState {
        Float4 across{};            // dir.x, dir.x, dir.z, dir.z: divides a box's slabs
        engine::Vector3 dir{0.0f};  // unit
        float limit = 0.0f;
        uint64_t id = 0;  // the nearest hit's collider
        bool found = false;
    };
    // Runs `test` (ray, t) -> hit for each ray of the span that the box can still matter to.
    template <class Test>
    void TestSpan(const Span& span, Test test) const;

    engine::Vector3 origin_{0.0f};
    float reach_ = 0.0f;
    uint32_t mask_ = 0;
    engine::QueryTriggerInteraction q_ = engine::QueryTriggerInteraction::UseGlobal;
    uint64_t begins_ = 0;
    bool same_ = false;
    std::vector<Candidate> previous_;  // the candidates of the Begin before the last
    std::vector<engine::Collider*> overlap_;
    // The last overlap (a sphere of wideRadius_ around wideOrigin_) as candidates, unfiltered, with
    // what tells whether it still holds: the world, its change count for the layers, the layers and
    // whether triggers counted.
    struct Wide {
        std::vector<Candidate> candidates;
        engine::Vector3 origin{0.0f};
        float radius = -1.0f;
        uint32_t mask = 0;
        bool triggers = false;
        uint64_t world = 0, changes = 0;
    } wide_;
    uint64_t overlaps_ = 0;
    std::vector<Candidate> candidates_;
    // The candidates whose boxes span the origin's height, in the same order: the only ones a
    // horizontal ray (the cone's) can meet.
    std::vector<Candidate> level_;
    // level_ as Levels, nearest first, made at the first Sweep after a Begin.
    mutable std::vector<Level> levels_;
    mutable bool levelsReady_ = false;
    mutable std::vector<Span> spans_;
    mutable std::vector<RayState> rayStates_;
};

}  // namespace hideseek

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Scene queries on Scene::Current()'s PhysicsWorld, and the settings shared by every world.
// Queries find colliders where their transforms put them now, also when moved since the last
// physics step (see PhysicsWorld::SyncTransforms for what a query re-reads). Queries allocate
// nothing except the vectors they return.
//
// Rays and casts that start inside a collider do not report that collider (Bullet's own ray
// test behaves the same for convex shapes: the sub-simplex cast finds no entering surface);
// they still hit the others. Direction need not be unit length; a zero direction finds nothing.
class Physics {
public:
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2
    // Whether queries with QueryTriggerInteraction::UseGlobal report trigger colliders.
    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, uint32_t layerMask = LayerMask::kEverything,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::kEverything,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first (equal distances in collider creation order).
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = LayerMask::kEverything,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A ray from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         uint32_t layerMask = LayerMask::kEverything,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = LayerMask::kEverything,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, uint32_t layerMask = LayerMask::kEverything,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shape (not just its bounding box) touches the sphere, in creation order
    // (Collider::creationId), so the first entry is the same on every run of the same scene.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = LayerMask::kEverything,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same into a caller-owned vector (cleared first); returns the count.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     uint32_t layerMask = LayerMask::kEverything,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The collision matrix, by layer number. Ignored pairs get neither contacts nor trigger
    // events, and an existing overlap of such a pair ends (trigger exit) at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Whether any layer of set A collides with any layer of set B (bit sets of layer numbers).
    static bool LayerSetsCollide(uint32_t layersA, uint32_t layersB);
    // Bumped by every change of the matrix; worlds re-filter their pairs when it moves.
    static uint32_t collisionMatrixVersion() { return matrixVersion_; }

    // Brings the current scene's world up to date with the transforms (queries do it by themselves).
    static void SyncTransforms();

private:
    static inline std::array<uint32_t, LayerMask::kCount> ignoreMasks_{};
    static inline uint32_t matrixVersion_ = 0;
};

}  // namespace engine

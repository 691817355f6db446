#pragma once
#include "engine/core/Mathf.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};    // world, on the collider's surface
    Vector3 normal{0.0f};   // world, unit, the surface normal at `point`
    float distance = 0.0f;  // m from the origin (for a sphere cast: how far the centre travelled)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
    Transform* transform = nullptr;  // the body's transform if any, else the collider's
};

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};      // world, midway between the two surfaces
    Vector3 normal{0.0f};     // world, unit, pointing from the other collider towards this one
    float separation = 0.0f;  // m, negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives, seen from the receiving side: everything names the other
// party. Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for a static collider
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // m/s, the other body's velocity minus this one's just before the contact was resolved, so a
    // box falling onto the floor gets an upward value.
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine

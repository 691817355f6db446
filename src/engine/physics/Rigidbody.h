#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {

class PhysicsWorld;

// How AddForce changes the velocity at the next physics step.
enum class ForceMode {
    Force,           // newtons over the step: dv = F / mass * dt
    Acceleration,    // m/s^2 over the step, mass ignored: dv = a * dt
    Impulse,         // newton-seconds at once: dv = J / mass
    VelocityChange,  // m/s at once, mass ignored
};

enum class CollisionDetectionMode {
    Discrete,
    Continuous,  // Bullet's swept-sphere CCD, for fast bodies that must not tunnel through walls
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Bit set of axes a body may not move along or turn about (world axes).
namespace RigidbodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1u << 1;
inline constexpr uint32_t FreezePositionY = 1u << 2;
inline constexpr uint32_t FreezePositionZ = 1u << 3;
inline constexpr uint32_t FreezeRotationX = 1u << 4;
inline constexpr uint32_t FreezeRotationY = 1u << 5;
inline constexpr uint32_t FreezeRotationZ = 1u << 6;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A body simulated by the scene's PhysicsWorld. Every enabled solid collider on this object and
// on its children (down to the next Rigidbody) is part of it; trigger colliders ride along.
// The fields are read at each physics step, so they may be changed at any time:
// - dynamic (isKinematic false): the world writes the pose to the transform and the velocities
//   to `velocity` / `angularVelocity` after every step; setting the transform teleports it.
// - kinematic: never moved by contacts or gravity; it follows its transform (moved by code, a
//   navigation agent or a tween) or MovePosition / MoveRotation, and pushes dynamic bodies.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;          // kg
    float drag = 0.0f;          // 1/s, linear velocity damping
    float angularDrag = 0.05f;  // 1/s
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;  // same as constraints holding FreezeRotation
    uint32_t constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    Vector3 velocity{0.0f};         // m/s, world space
    Vector3 angularVelocity{0.0f};  // rad/s, world space

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Kinematic: the body travels to the pose during the next step (pushing what is in the way).
    // Dynamic: a teleport at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Leave();

    Vector3 pendingVelocityChange_{0.0f};  // applied at the next step
    Vector3 pendingAcceleration_{0.0f};    // integrated over the next step
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    uint64_t creationId_ = NextId();
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    static uint64_t NextId();
};

}  // namespace engine

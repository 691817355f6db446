/*
 * Connects a body to its scene's PhysicsWorld while it is enabled and buffers the forces and poses
 * asked of it. Nothing here moves the body: AddForce and the Move calls only fill the pending
 * fields, which wait for the next physics step.
 */
#include "engine/physics/Rigidbody.h"

#include <atomic>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

uint64_t Rigidbody::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Pending forces and poses, the id, world_ and slot_ are left out on purpose: the copy gets a new
// id and belongs to no world until OnEnable adds it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      freezeRotation(other.freezeRotation),
      constraints(other.constraints),
      collisionDetectionMode(other.collisionDetectionMode),
      velocity(other.velocity),
      angularVelocity(other.angularVelocity) {}

Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        spdlog::warn("Rigidbody::AddForce on '{}': ignoring a force that is not finite", gameObject().name);
        return;
    }
    // A mass of zero or less makes Force and Impulse do nothing; with mass 2, a force of 10 adds
    // 5.
    const float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force * invMass; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force * invMass; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) { pendingPosition_ = p; }

void Rigidbody::MoveRotation(const Quaternion& r) { pendingRotation_ = glm::normalize(r); }

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::OnEnable() {
    if (!world_) scene().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() { Leave(); }

void Rigidbody::OnDestroy() { Leave(); }

void Rigidbody::Leave() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine

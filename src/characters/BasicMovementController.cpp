/*
 * Turns the stick into movement in two beats. Update stores the normalised stick direction in
 * m_Input, feeds the animator and the footstep volume and turns the character. FixedUpdate
 * measures the ground, then writes m_Input to the rigidbody as a ground-plane velocity, trimmed at
 * the arena's edge on the wall-passing layers. Both do nothing until SetPlayer(true) sets
 * CanControl. Awake must run first, as it finds the rigidbody and the capsule measurements that
 * the ground checks use.
 */
#include "characters/BasicMovementController.h"

#include <algorithm>
#include <cmath>

#include "characters/Joystick.h"
#include "characters/MovementController.h"
#include "characters/RadarHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace hideseek {

namespace {
// Shorter stick vectors count as rest, which also keeps the division by length away from zero.
constexpr float kInputEpsilon = 0.00001f;
constexpr float kNoGround = 10.0f;  // distance reported when the ray finds nothing

// Rounds to 2 decimals, halves to even (the default floating-point rounding mode).
float Round2(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }
}  // namespace

void BasicMovementController::Awake() {
    engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) {
        auto* added = gameObject().AddComponent<engine::CapsuleCollider>();
        added->SetRadius(0.25f);
        added->SetHeight(1.5f);
        added->SetCenter({0.0f, 0.75f, 0.0f});
        colliderCenter = added->center();
        colliderRadius = added->radius();
        colliderHeight = added->height();
        _capsuleCollider = nullptr;  // the ground check only trusts a capsule the character came with
    } else {
        colliderCenter = capsule->center();
        colliderRadius = capsule->radius();
        colliderHeight = capsule->height();
        _capsuleCollider = capsule;
    }
    PlayerRB = GetComponent<engine::Rigidbody>();
}

void BasicMovementController::LoadPlayer() { CanControl = false; }

void BasicMovementController::SetPlayer(bool status) {
    if (auto* mc = GetComponent<MovementController>()) mc->startedMoving = status;
    CanControl = status;
    FootstepVolume(0.0f);
    if (status)
        if (auto* radar = gameObject().GetComponentInChildren<RadarHandler>(true)) radar->StartRadar();
}

void BasicMovementController::FootstepVolume(float volume) { footstepVolume = volume / 10.0f; }

void BasicMovementController::Update() {
    if (!CanControl) return;
    const float h = joystickInput ? joystickInput->Horizontal() : 0.0f;
    const float v = joystickInput ? joystickInput->Vertical() : 0.0f;
    const engine::Vector3 raw{h, 0.0f, v};
    const float length = glm::length(raw);
    m_Input = length > kInputEpsilon ? raw / length : engine::Vector3(0.0f);
    // 1 while the stick is off centre, 0 at rest: speed does not follow the deflection.
    const float intensity = glm::dot(m_Input, m_Input);
    if (CharAnimator) CharAnimator->SetFloat("Speed", intensity, speedParameter_);
    FootstepVolume(intensity);
    // At rest the last heading is kept; atan2(0, 0) would turn the character to 0 degrees.
    if (intensity != 0.0f) {
        // Angle from +Z towards +X: the stick fully right, (1, 0, 0), gives 90 degrees.
        const float target = std::atan2(m_Input.x, m_Input.z) * engine::Mathf::Rad2Deg;
        const float current = transform().eulerAngles().y;
        const float heading = engine::Mathf::SmoothDampAngle(current, target, _currentVelocity, smoothTime,
                                                            engine::Time::deltaTime());
        transform().SetEulerAngles({0.0f, heading, 0.0f});
    }
}

void BasicMovementController::FixedUpdate() {
    if (!CanControl) return;
    CheckGround();
    if (!PlayerRB) return;
    const float step = engine::Time::fixedDeltaTime();
    // With a physics step of 0.02 s the speed is 250 x 0.02 = 5 units per second, so a different
    // step length changes the running speed.
    engine::Vector3 move{m_Input.x * PlayerSpeed * step, 0.0f, m_Input.z * PlayerSpeed * step};
    if (PassesWalls()) KeepOnGround(move, step);
    // The vertical speed is passed through, so falling and the extra gravity are not cancelled
    // each step.
    PlayerRB->velocity = {move.x, PlayerRB->velocity.y, move.z};
}

bool BasicMovementController::PassesWalls() const {
    const int layer = gameObject().layer();
    return layer == layers::PassingWall || layer == layers::InvisiblePassingwall;
}

// The outer walls stand on the floor's edge, so a character walking through walls would walk
// off the arena and fall: each ground-plane axis of the move is kept only while there is ground
// a body's radius beyond where the step ends.
void BasicMovementController::KeepOnGround(engine::Vector3& move, float step) const {
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    const engine::Vector3 pos = transform().position();
    const float radius = _capsuleCollider ? _capsuleCollider->radius() : colliderRadius;
    const float above = std::max(colliderHeight * 0.5f, 0.5f);
    const auto groundAt = [&](const engine::Vector3& at) {
        engine::RaycastHit hit;
        // The ray starts at body height and ends groundMaxDistance below the feet, so ground
        // further down counts as none.
        return engine::Physics::Raycast(at + up * above, -up, hit, above + groundMaxDistance, groundLayer,
                                        engine::QueryTriggerInteraction::Ignore);
    };
    for (float engine::Vector3::*axis : {&engine::Vector3::x, &engine::Vector3::z}) {
        const float v = move.*axis;
        if (v == 0.0f) continue;
        engine::Vector3 ahead = pos;
        // move is a velocity, so v * step is the distance covered: 5 units per second for 0.02 s
        // is 0.1, and with a radius of 0.25 the probe is 0.35 ahead. Each axis starts again from
        // pos, so a character at an edge can still slide along it.
        ahead.*axis += v * step + std::copysign(radius, v);
        if (!groundAt(ahead)) move.*axis = 0.0f;
    }
}

void BasicMovementController::CheckGroundDistance() {
    // Without a capsule of its own the character keeps groundDistance as it was, 0 from the start,
    // which CheckGround counts as grounded.
    if (!_capsuleCollider) return;
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    const auto ignoreTriggers = engine::QueryTriggerInteraction::Ignore;
    float dist = kNoGround;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(pos + up * (colliderHeight * 0.5f), -up, hit, colliderHeight * 0.5f + kNoGround,
                                 groundLayer, ignoreTriggers) &&
        hit.collider && !hit.collider->isTrigger())
        dist = pos.y - hit.point.y;

    // The centre ray can miss ground that still carries the body's rim, so a far result is checked
    // again with a sphere slightly thinner than the capsule.
    if (dist >= groundMinDistance) {
        const float radius = _capsuleCollider->radius();
        engine::RaycastHit sphereHit;
        if (engine::Physics::SphereCast(pos + up * radius, radius * 0.9f, -up, sphereHit,
                                        radius + groundMaxDistance, groundLayer, ignoreTriggers) &&
            sphereHit.collider && !sphereHit.collider->isTrigger()) {
            float sphereDist = pos.y - sphereHit.point.y;
            engine::RaycastHit lineHit;
            // A short vertical line through the contact point reads the surface height there
            // again; the smaller of the ray and sphere distances wins.
            if (engine::Physics::Linecast(sphereHit.point + up * 0.1f, sphereHit.point - up * 0.15f, lineHit,
                                          groundLayer, ignoreTriggers))
                sphereDist = pos.y - lineHit.point.y;
            if (sphereDist < dist) dist = sphereDist;
            groundHit = sphereHit;
        } else {
            groundHit = hit;
        }
    } else {
        groundHit = hit;
    }
    // 0.254 becomes 0.25 and so still counts as grounded at the default groundMinDistance.
    groundDistance = Round2(dist);
}

void BasicMovementController::CheckGround() {
    CheckGroundDistance();
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    // Between the two limits isGrounded_ keeps its last value, so small bumps do not make it
    // flicker. extraGravity is negative, so the forces push down: at a 0.02 s step the doubled
    // pull adds -10 x 2 x 0.02 = -0.4 to the vertical speed.
    if (groundDistance <= groundMinDistance) {
        isGrounded_ = true;
        if (groundDistance > 0.05f && PlayerRB)
            PlayerRB->AddForce(up * extraGravity * 2.0f * dt, engine::ForceMode::VelocityChange);
        heightReached = transform().position().y;
    } else if (groundDistance >= groundMaxDistance) {
        isGrounded_ = false;
        if (PlayerRB) {
            verticalVelocity = PlayerRB->velocity.y;
            PlayerRB->AddForce(up * extraGravity * dt, engine::ForceMode::VelocityChange);
        }
    } else if (PlayerRB) {
        PlayerRB->AddForce(up * extraGravity * 2.0f * dt, engine::ForceMode::VelocityChange);
    }
}

}  // namespace hideseek

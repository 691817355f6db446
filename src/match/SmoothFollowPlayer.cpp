/*
 * Keeps a follower at a point behind and beside its target, measured on the ground plane.
 * DesiredPosition works out that point; SnapToTarget jumps there, while LateUpdate closes part of
 * the gap each frame and turns towards the target's rotation by the same share. Without a target
 * the follower stays where it is.
 */
#include "match/SmoothFollowPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/core/Time.h"

namespace hideseek {

void SmoothFollowPlayer::SetTarget(engine::GameObject* newTarget) {
    target = newTarget;
    SnapToTarget();
}

engine::Vector3 SmoothFollowPlayer::DesiredPosition() const {
    if (!target) return transform().position();
    const engine::Transform& t = target->transform();
    const engine::Quaternion rotation = t.rotation();
    // The bitwise compare redoes the normalising only when the rotation has changed; faced_ forces
    // the first run.
    if (!faced_ || std::memcmp(&rotation, &facedFor_, sizeof rotation) != 0) {
        // t.forward(), from the rotation read above.
        const engine::Vector3 flatForward =
            engine::Vec3::Normalized(engine::Vec3::ProjectOnPlane(rotation * engine::Vec3::forward, engine::Vec3::up));
        flatForward_ = flatForward;
        flatRight_ = engine::Vec3::Normalized(glm::cross(engine::Vec3::up, flatForward));
        facedFor_ = rotation;
        faced_ = true;
    }
    // A target at the origin facing +z gives (0.8, 0, -1.2) with the default distances.
    return t.position() - flatForward_ * followDistance + flatRight_ * sideOffset;
}

void SmoothFollowPlayer::SnapToTarget() {
    if (!target) return;
    transform().SetPosition(DesiredPosition());
    transform().SetRotation(target->transform().rotation());
}

void SmoothFollowPlayer::LateUpdate() {
    if (!target) return;
    // Frame-rate independent easing: the same share of the gap closes per second at any step.
    const float k = 1.0f - std::exp(-smoothing * engine::Time::deltaTime());
    if (k == 0.0f) return;  // a frozen clock: nothing closes
    const engine::Vector3 here = transform().position();
    transform().SetPosition(here + (DesiredPosition() - here) * k);
    transform().SetRotation(engine::Quat::Slerp(transform().rotation(), target->transform().rotation(), k));
}

}  // namespace hideseek

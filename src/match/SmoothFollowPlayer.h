#pragma once
// A pet's follower: trails its target at `followDistance` behind it, easing towards that point
// each frame so the pet lags a little when the character turns or sprints.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace hideseek {

class SmoothFollowPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float followDistance = 1.2f;  // metres behind the target
    float sideOffset = 0.8f;      // metres to the target's right
    float smoothing = 6.0f;       // 1/s: share of the remaining gap closed per second

    void SetTarget(engine::GameObject* newTarget);
    // Puts the follower at its place behind the target at once (after a teleport or a reset).
    void SnapToTarget();
    engine::Vector3 DesiredPosition() const;

    void LateUpdate() override;

private:
    // The target's ground-plane facing and right, as made for the world rotation facedFor_: the
    // same rotation makes the same pair.
    mutable engine::Quaternion facedFor_{0.0f, 0.0f, 0.0f, 0.0f};
    mutable engine::Vector3 flatForward_{0.0f}, flatRight_{0.0f};
    mutable bool faced_ = false;
};

}  // namespace hideseek

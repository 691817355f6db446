#include "match/CameraFollowerFixed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace hideseek {

void CameraFollowerFixed::Awake() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
    if (const engine::Camera* cam = Cam()) current_ = zoom = cam->fieldOfView;
}

engine::Camera* CameraFollowerFixed::Cam() const { return GetComponent<engine::Camera>(); }

void CameraFollowerFixed::SetTarget(engine::GameObject* newTarget) { target = newTarget; }

CameraFollowerFixed::Framing CameraFollowerFixed::FramingFor(float fieldOfView) {
    const float asked = std::clamp(fieldOfView, 1.0f, 170.0f);
    const float lens = std::clamp(asked, kMinFollowFov, kMaxFollowFov);
    // Same height of view at the target: distance x tan(half angle) is kept.
    const float halfAsked = engine::Mathf::Deg2Rad * asked * 0.5f;
    const float halfLens = engine::Mathf::Deg2Rad * lens * 0.5f;
    const float distance = std::tan(halfAsked) / std::tan(halfLens);
    return {lens, std::clamp(distance, kMinDistance, kMaxDistance)};
}

void CameraFollowerFixed::ZoomTo(float fieldOfView, float duration) {
    zoom = fieldOfView;
    engine::Tween::KillAllOf(*this);
    if (duration <= 0.0f) {
        current_ = fieldOfView;
        Apply();
        return;
    }
    engine::Tween::To(current_, fieldOfView, duration).SetTarget(this).SetEase(engine::Ease::OutQuad);
}

void CameraFollowerFixed::ResetToDefaultPosition() {
    target = nullptr;
    transform().SetPosition(defaultPosition);
    transform().SetRotation(defaultRotation);
    Apply();
}

void CameraFollowerFixed::Apply() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    cam->hasFocus = static_cast<bool>(target);
    if (!target) {
        cam->fieldOfView = current_;
        return;
    }
    cam->fieldOfView = FramingFor(current_).fieldOfView;
    cam->focus = target->transform().position() + engine::Vector3(0.0f, kFocusHeight, 0.0f);
}

void CameraFollowerFixed::LateUpdate() {
    Apply();
    if (!target) return;
    const engine::Vector3 goal = target->transform().position() + offset * FramingFor(current_).distance;
    const float k = 1.0f - std::exp(-smoothing * engine::Time::deltaTime());
    const engine::Vector3 here = transform().position();
    transform().SetPosition(here + (goal - here) * k);
    transform().SetRotation(engine::Quat::LookRotation(-offset));
}

}  // namespace hideseek

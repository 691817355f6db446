#include "match/CameraFollowerFixed.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace hideseek {

void CameraFollowerFixed::Awake() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
}

engine::Camera* CameraFollowerFixed::Cam() const { return GetComponent<engine::Camera>(); }

void CameraFollowerFixed::SetTarget(engine::GameObject* newTarget) { target = newTarget; }

void CameraFollowerFixed::ZoomTo(float fieldOfView, float duration) {
    zoom = fieldOfView;
    engine::Camera* cam = Cam();
    if (!cam) return;
    engine::Tween::KillAllOf(*cam);
    if (duration <= 0.0f) {
        cam->fieldOfView = fieldOfView;
        return;
    }
    engine::Tween::To(cam->fieldOfView, fieldOfView, duration).SetTarget(cam).SetEase(engine::Ease::OutQuad);
}

void CameraFollowerFixed::ResetToDefaultPosition() {
    target = nullptr;
    transform().SetPosition(defaultPosition);
    transform().SetRotation(defaultRotation);
}

void CameraFollowerFixed::LateUpdate() {
    if (!target) return;
    const engine::Vector3 goal = target->transform().position() + offset;
    const float k = 1.0f - std::exp(-smoothing * engine::Time::deltaTime());
    const engine::Vector3 here = transform().position();
    transform().SetPosition(here + (goal - here) * k);
    transform().SetRotation(engine::Quat::LookRotation(-offset));
}

}  // namespace hideseek

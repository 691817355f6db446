#pragma once
// The camera rig: keeps the camera at a fixed offset from its target, easing after it, and zooms by
// tweening the vertical field of view.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace hideseek {

class CameraFollowerFixed : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vector3 offset{0.0f, 14.0f, -9.0f};  // metres from the target, world axes
    float smoothing = 5.0f;                      // 1/s
    float zoom = 80.0f;                          // field of view, degrees, last asked for
    engine::Vector3 defaultPosition{0.0f};
    engine::Quaternion defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;
    void LateUpdate() override;

    void SetTarget(engine::GameObject* newTarget);
    // duration 0 sets the field of view at once.
    void ZoomTo(float fieldOfView, float duration);
    void ResetToDefaultPosition();

private:
    engine::Camera* Cam() const;
};

}  // namespace hideseek

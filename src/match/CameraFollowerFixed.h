#pragma once
// The camera rig: keeps the camera at an offset from its target, easing after it, and zooms. A zoom
// asks for a field of view; while following a character the rig frames what that field of view
// would show from the offset, but with the lens held within [kMinFollowFov, kMaxFollowFov] and the
// distance within [kMinDistance, kMaxDistance] times the offset, so a narrow zoom moves the camera
// closer instead of filling the screen with the character, and a wide one never shows the horizon.
// Without a target the camera keeps its place and takes the asked field of view as it is.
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
    static constexpr float kMinFollowFov = 45.0f;
    static constexpr float kMaxFollowFov = 60.0f;
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 1.2f;
    static constexpr float kFocusHeight = 1.0f;  // metres above the target's feet the shot is about

    engine::Ref<engine::GameObject> target;
    engine::Vector3 offset{0.0f, 11.5f, -7.5f};  // metres from the target, world axes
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

    // The lens and the distance (times the offset) that frame a zoom of `fieldOfView` while following.
    struct Framing {
        float fieldOfView;
        float distance;
    };
    static Framing FramingFor(float fieldOfView);
    // The zoom between the last asked one and the one before, as the tween has it now.
    float currentZoom() const { return current_; }

private:
    engine::Camera* Cam() const;
    void Apply();
    float current_ = 80.0f;
};

}  // namespace hideseek

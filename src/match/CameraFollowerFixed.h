#pragma once
// The camera rig: keeps the camera at an offset from its target, easing after it, and zooms. A zoom
// asks for a field of view; while following a character the rig frames what that field of view
// would show from the offset, but with the lens held within [kMinFollowFov, kMaxFollowFov] and the
// distance within [kMinDistance, kMaxDistance] times the offset, so a narrow zoom moves the camera
// closer instead of filling the screen with the character, and a wide one never shows the horizon.
// Without a target the camera keeps its place and takes the asked field of view as it is.
// Near the arena's edge the shot slides along the view (at most half-way from the screen's edge to
// the target, and never so far that the target leaves the middle band of the screen) so that the
// floor, not the meadow round it, fills the bottom and the top of the screen: a seeker counting
// down beside the outer wall is shot over the arena, not over the wall.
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
    static constexpr float kEdgeMargin = 0.8f;   // metres of ground past the arena's floor a shot may show
    // How far from the centre, in parts of the half-height, a slid shot may put the target: less
    // upwards, where the match's bars stand deeper.
    static constexpr float kTargetReachUp = 0.25f;
    static constexpr float kTargetReachDown = 0.4f;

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
    // The arena's floor, x and z extents in the world: the ground a shot should stay over. Found
    // (the active object named "Floor") when a target is set; a level change sets a new target.
    struct Ground {
        bool known = false;
        float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    };
    void SetGround(const Ground& ground) { ground_ = ground; }
    const Ground& ground() const { return ground_; }
    // How far along the view's horizontal direction the camera at `position` (looking along
    // `forward`, a lens of `fieldOfView` degrees) slides so its shot of `target` stays over `ground`.
    static float EdgeShift(const engine::Vector3& position, const engine::Vector3& forward, float fieldOfView,
                           const engine::Vector3& target, const Ground& ground);
    // What EdgeShift takes from the view's direction and lens alone.
    struct EdgeView {
        bool level = true;  // no horizontal direction: no slide
        glm::vec2 f{0.0f};  // the view's horizontal direction, unit
        bool bottom = false, top = false;  // the screen's bottom / top edge meets the ground
        bool keepUp = false, keepDown = false;  // the middle band bounds the slide upwards / downwards
        float tanDown = 0.0f, tanUp = 0.0f, tanAbove = 0.0f, tanBelow = 0.0f;
    };
    static EdgeView ViewFor(const engine::Vector3& forward, float fieldOfView);
    // EdgeShift with the view's terms made already: the same shift to the bit.
    static float EdgeShift(const engine::Vector3& position, const EdgeView& view, const engine::Vector3& target,
                           const Ground& ground);
    // The zoom between the last asked one and the one before, as the tween has it now.
    float currentZoom() const { return current_; }

private:
    engine::Camera* Cam() const;
    void Apply();
    void FindGround();
    float current_ = 80.0f;
    Ground ground_;
    // The view's terms for viewForward_ and viewFov_, and the rotation looking along -lookOffset_.
    EdgeView view_;
    engine::Vector3 viewForward_{0.0f};
    float viewFov_ = 0.0f;
    bool viewKnown_ = false;
    engine::Quaternion look_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 lookOffset_{0.0f};
    bool lookKnown_ = false;
};

}  // namespace hideseek

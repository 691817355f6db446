/*
 * Each LateUpdate turns the current zoom into a lens and a distance, places a goal at the scaled
 * offset from the target, slides it along the view to stay over the floor, and eases the camera
 * towards it. ZoomTo changes only current_, directly or by tween, and Apply hands the result to
 * the camera. SetTarget also measures the floor, so the level must stand before it is called. The
 * view terms and the look rotation are cached until their inputs change.
 */
#include "match/CameraFollowerFixed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace hideseek {

namespace {

// Whether two values hold the same bytes: floats bit for bit.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0.0 and -0.0 differ, which at worst costs a recalculation, while a cached
    // result is reused only for identical input. T must have no padding bytes.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void CameraFollowerFixed::Awake() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
    // The camera's own lens replaces the default of 80 as the starting zoom.
    if (const engine::Camera* cam = Cam()) current_ = zoom = cam->fieldOfView;
}

engine::Camera* CameraFollowerFixed::Cam() const { return GetComponent<engine::Camera>(); }

void CameraFollowerFixed::SetTarget(engine::GameObject* newTarget) {
    target = newTarget;
    FindGround();
}

void CameraFollowerFixed::FindGround() {
    // Cleared first, so a level without a floor leaves `known` false and EdgeShift returns no
    // slide.
    ground_ = {};
    engine::GameObject* floor = scene().Find("Floor");
    const auto* shape = floor ? floor->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!shape) return;
    // The renderer's offset and scale apply inside the object's transform, turning a unit cube
    // into the floor's box in the world.
    const glm::mat4 box = glm::scale(glm::translate(floor->transform().localToWorldMatrix(), shape->offset), shape->scale);
    ground_ = {true, 1e9f, -1e9f, 1e9f, -1e9f};
    for (float u : {-0.5f, 0.5f})
        for (float v : {-0.5f, 0.5f}) {
            // The four corners of the top face. For a turned floor the result is the axis-aligned
            // rectangle around it.
            const glm::vec4 corner = box * glm::vec4(u, 0.5f, v, 1.0f);
            ground_.minX = std::min(ground_.minX, corner.x);
            ground_.maxX = std::max(ground_.maxX, corner.x);
            ground_.minZ = std::min(ground_.minZ, corner.z);
            ground_.maxZ = std::max(ground_.maxZ, corner.z);
        }
}

// Works out the angles below the horizon at which the screen's edges and the target band look
// down. The default offset pitches the view about 56.9 degrees; with a 60 degree lens the bottom
// edge looks down at 86.9 and the top edge at 26.9.
CameraFollowerFixed::EdgeView CameraFollowerFixed::ViewFor(const engine::Vector3& forward, float fieldOfView) {
    EdgeView v;
    const glm::vec2 flat(forward.x, forward.z);
    const float run = glm::length(flat);
    if (run < 1e-4f) return v;
    v.level = false;
    v.f = flat / run;
    const float pitch = std::atan2(-forward.y, run);  // below the horizon
    const float half = engine::Mathf::Deg2Rad * fieldOfView * 0.5f;
    const float down = pitch + half;
    // At 90 degrees or more the bottom edge looks straight down or back under the camera, where
    // the tangent no longer gives a distance ahead.
    v.bottom = down < engine::Mathf::PI * 0.5f;
    if (v.bottom) v.tanDown = std::tan(down);
    const float up = pitch - half;
    // Nearer the horizon than 5 degrees, the top edge meets the ground very far off or not at all,
    // so it is ignored.
    v.top = up > engine::Mathf::Deg2Rad * 5.0f;
    if (v.top) v.tanUp = std::tan(up);
    // A fraction of the half-height is a fraction of the tangent, not of the angle: 0.25 of a 30
    // degree half-angle is about 8.2 degrees.
    const float above = std::atan(kTargetReachUp * std::tan(half));
    const float below = std::atan(kTargetReachDown * std::tan(half));
    v.keepUp = pitch - above > 1e-3f;
    if (v.keepUp) v.tanAbove = std::tan(pitch - above);
    v.keepDown = pitch + below < engine::Mathf::PI * 0.5f;
    if (v.keepDown) v.tanBelow = std::tan(pitch + below);
    return v;
}

float CameraFollowerFixed::EdgeShift(const engine::Vector3& position, const engine::Vector3& forward,
                                     float fieldOfView, const engine::Vector3& target, const Ground& ground) {
    if (!ground.known) return 0.0f;
    return EdgeShift(position, ViewFor(forward, fieldOfView), target, ground);
}

float CameraFollowerFixed::EdgeShift(const engine::Vector3& position, const EdgeView& view,
                                     const engine::Vector3& target, const Ground& ground) {
    // The ground is taken to lie at the target's height, and dividing this by a tangent gives a
    // distance along it.
    const float height = position.y - target.y;
    if (!ground.known || view.level || height <= 0.1f) return 0.0f;
    const glm::vec2 f = view.f;
    // The floor's extent along the view, and where the screen's bottom and top edges meet the ground.
    float lo = 1e9f, hi = -1e9f;
    for (float x : {ground.minX, ground.maxX})
        for (float z : {ground.minZ, ground.maxZ}) {
            lo = std::min(lo, f.x * x + f.y * z);
            hi = std::max(hi, f.x * x + f.y * z);
        }
    lo -= kEdgeMargin;
    hi += kEdgeMargin;
    const float here = f.x * position.x + f.y * position.z;
    const float aim = f.x * target.x + f.y * target.z;
    float shift = 0.0f;
    if (view.bottom) {
        const float bottom = here + height / view.tanDown;
        // Closes the gap to the floor but at most half the way to the target. If the edge falls 3
        // m short with the target 8 m beyond it, the slide is 3 m; at 5 m short it stops at 4 m.
        if (bottom < lo && bottom < aim) shift += std::min(lo - bottom, 0.5f * (aim - bottom));
    }
    if (view.top) {
        const float top = here + height / view.tanUp;
        if (top > hi && top > aim) shift -= std::min(top - hi, 0.5f * (top - aim));
    }
    // Whatever the ground does, the target stays in the middle band of the shot, clear of the bars
    // along the screen's top and bottom.
    const float along = aim - here;  // the camera slid by `shift` sees the target at along - shift
    // With the default offset at distance 1.2 and a 60 degree lens, these bounds hold the slide
    // between about -3.1 and 3.95 m. The upper bound is applied last, so it wins if the two
    // conflict.
    if (view.keepUp) shift = std::max(shift, along - height / view.tanAbove);
    if (view.keepDown) shift = std::min(shift, along - height / view.tanBelow);
    return shift;
}

// An asked 80 becomes a 60 degree lens at distance 1.45, held to 1.2; 66 becomes 60 at about 1.12;
// 40 becomes 45 at 0.88, raised to 1. Between 45 and 60 the lens is used as asked, at distance 1.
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
    // Ends the earlier zoom, found through SetTarget(this) below, so that two tweens never write
    // current_ at once. The new one starts from the value reached.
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
    // With the target gone, this drops the focus at once and uses the current zoom without the
    // follow limits; the zoom itself is not reset.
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
    // The share of the remaining way covered this frame: about 8 percent at 60 frames a second.
    // The exponential makes two half-length frames cover as much as one whole frame.
    const float k = 1.0f - std::exp(-smoothing * engine::Time::deltaTime());
    if (k != 0.0f) {  // a frozen clock leaves the camera where it is
        const Framing framing = FramingFor(current_);
        const engine::Vector3 feet = target->transform().position();
        engine::Vector3 goal = feet + offset * framing.distance;
        // Taken from the offset, not from the camera's present rotation, so the goal does not
        // depend on how far the easing has got.
        const engine::Vector3 forward = engine::Vec3::Normalized(-offset);
        // The view's own terms stay while the offset and the lens do.
        if (!viewKnown_ || !SameBits(forward, viewForward_) || !SameBits(framing.fieldOfView, viewFov_)) {
            view_ = ViewFor(forward, framing.fieldOfView);
            viewForward_ = forward;
            viewFov_ = framing.fieldOfView;
            viewKnown_ = true;
        }
        const float shift = EdgeShift(goal, view_, feet, ground_);
        // Slides horizontally only, which keeps the camera's height. The lower limit avoids
        // dividing by zero for a vertical offset, where the shift is 0 anyway.
        goal += engine::Vector3(forward.x, 0.0f, forward.z) / std::max(1e-4f, std::hypot(forward.x, forward.z)) * shift;
        const engine::Vector3 here = transform().position();
        transform().SetPosition(here + (goal - here) * k);
    }
    if (!lookKnown_ || !SameBits(offset, lookOffset_)) {
        look_ = engine::Quat::LookRotation(-offset);
        lookOffset_ = offset;
        lookKnown_ = true;
    }
    // The rotation depends on the offset alone, so the view does not swing while the position lags
    // behind the target. It is set even when the clock is frozen.
    transform().SetRotation(look_);
}

}  // namespace hideseek

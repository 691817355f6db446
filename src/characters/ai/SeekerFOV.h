#pragma once
// A seeker's vision cone: a flat fan around the character in the horizontal plane, clipped where
// obstacles block the view and tinted translucent red, and a sighting test every detectionDelay
// seconds that catches the first target found inside the cone with nothing in between: the same
// catch as the radar's (MovementController::CatchHider). The seeker's own colliders, other seekers
// and caught hiders are passed over, every other collider in reach is examined. Deactivating the
// character stops the sighting; it starts again whenever the character is active again.
//
// The fan is two sweeps of rays (outer: radius/angle, second: innerRadius/innerAngle) gathered
// into one point list (ConeSight::SweepFan) and drawn as one triangle fan; it is rebuilt before
// each drawn frame (OnWillRender), from where the frame left everything, while FOVCheck is on. The
// sighting does not read it: a run that draws nothing sweeps no fan. Its rays go through
// ConeRaycaster, whose results equal Physics::Raycast against obstructionMask.
#include <cstdint>
#include <optional>
#include <vector>

#include "characters/ai/ConeMesh.h"
#include "characters/ai/ConeRaycaster.h"
#include "characters/ai/ConeSight.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Collider;
}  // namespace engine

namespace hideseek {

class SeekerFOV : public engine::Component {
public:
    struct ViewCastInfo {
        bool hit = false;
        engine::Vector3 point{0.0f};  // world, where the ray ended
        float dst = 0.0f;
        float angle = 0.0f;  // world yaw, degrees
    };
    struct EdgeInfo {
        engine::Vector3 pointA{0.0f};  // zero: not found
        engine::Vector3 pointB{0.0f};
    };
    // The second sweep's records.
    struct ViewCastInfo2 {
        bool hit = false;
        engine::Vector3 point{0.0f};
        float dst = 0.0f;
        float angle = 0.0f;
    };
    struct EdgeInfo2 {
        engine::Vector3 pointA{0.0f};
        engine::Vector3 pointB{0.0f};
    };

    float radius = 3.0f;  // m, outer sweep and sighting radius
    float angle = 90.0f;  // degrees, outer opening centred on the facing
    float innerRadius = 3.0f;
    float innerAngle = 90.0f;
    uint32_t targetMask = 0;       // layers whose colliders can be sighted
    uint32_t obstructionMask = 0;  // layers that stop rays and block sight
    bool canSeePlayer = false;
    std::optional<ConeMesh> viewMesh;  // "View MeshOne", made at first activation
    float meshResolution = 1.0f;       // rays per degree, both sweeps
    engine::Ref<engine::MeshRenderer> viewMeshFilter;  // receives viewMesh
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 2.5f;  // m
    engine::Ref<engine::MeshRenderer> MyMaterial;  // its colour is the tint
    engine::Vector4 StartColor{1.0f, 0.0f, 0.0f, 0.25f};
    engine::Vector4 AlertColor{1.0f, 0.0f, 0.0f, 0.5f};
    bool FOVCheck = true;
    float detectionDelay = 0.2f;  // s between sighting tests

    void Start() override;
    void OnEnable() override;  // back on an active object: sighting again
    void OnWillRender() override;

    void InitializeConeMesh();
    engine::Coroutine FOVRoutine();
    void FieldOfViewCheck();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    ViewCastInfo2 ViewCast2(float globalAngle);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    EdgeInfo2 FindEdge2(ViewCastInfo2 minViewCast, ViewCastInfo2 maxViewCast);
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // Steps of a sweep (it casts one ray more): opening x resolution rounded, halves to even.
    // 0 when that rounds below one step or is not a number: the sweep is then skipped rather
    // than dividing the opening by zero.
    static int StepCount(float opening, float resolution);

private:
    void SetTint(const engine::Vector4& color);
    // (Re)starts FOVRoutine; a sequence still running is stopped first, so one runs at a time.
    void StartSighting();
    // A collider the sighting passes over: the seeker's own, another seeker's, a caught hider's.
    bool Ignored(const engine::Collider& collider) const;

    ConeRaycaster rays_;
    ConeSight::FanCache fan_;
    ConeSight::FanInputs drawn_;
    std::vector<engine::Vector3> points_;
    std::vector<engine::Collider*> overlap_;
    engine::CoroutineHandle sighting_;
    bool warnedSteps_ = false;
};

}  // namespace hideseek

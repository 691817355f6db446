#include "characters/ai/SeekerFOV.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/ai/ConeSight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

using engine::Vector3;

int SeekerFOV::StepCount(float opening, float resolution) { return ConeSight::StepCount(opening, resolution); }

void SeekerFOV::Start() { InitializeConeMesh(); }

void SeekerFOV::OnEnable() {
    // The first activation sights from Start; every later one (the object was deactivated, which
    // ended the sequence) starts it here.
    if (viewMesh) StartSighting();
}

void SeekerFOV::StartSighting() {
    if (sighting_) StopCoroutine(sighting_);
    sighting_ = StartCoroutine(FOVRoutine());
}

void SeekerFOV::OnWillRender() {
    if (FOVCheck) DrawFieldOfView();
}

void SeekerFOV::InitializeConeMesh() {
    viewMesh.emplace();
    viewMesh->name = "View MeshOne";
    drawn_.valid = false;
    if (viewMeshFilter) viewMesh->CopyTo(*viewMeshFilter);
    SetTint(StartColor);
    StartSighting();
}

// detectionDelay is read once: later changes do not change the interval.
engine::Coroutine SeekerFOV::FOVRoutine() { return ConeSight::Repeat(detectionDelay, [this] { FieldOfViewCheck(); }); }

void SeekerFOV::SetTint(const engine::Vector4& color) { ConeSight::Tint(MyMaterial.get(), color); }

bool SeekerFOV::Ignored(const engine::Collider& collider) const {
    const engine::GameObject& go = collider.gameObject();
    if (go.transform().IsChildOf(transform())) return true;
    auto* character = go.GetComponentInParent<MovementController>();
    return character && (character->myBehavior == behavior::seeker || !character->CheckPlayerAlive());
}

void SeekerFOV::FieldOfViewCheck() {
    if (!FOVCheck) return;
    engine::Transform& eye = transform();
    engine::Physics::OverlapSphereNonAlloc(eye.position(), radius, overlap_, targetMask);
    ConeSight::Verdict verdict = ConeSight::Verdict::Empty;
    engine::GameObject* seen = nullptr;
    for (engine::Collider* collider : overlap_) {
        if (!collider || Ignored(*collider)) continue;
        verdict = ConeSight::Verdict::NotSeen;
        if (ConeSight::InSight(eye, collider->gameObject(), angle, obstructionMask)) {
            verdict = ConeSight::Verdict::Seen;
            seen = &collider->gameObject();
            break;
        }
    }
    if (!ConeSight::Settle(verdict, canSeePlayer, MyMaterial.get(), StartColor, AlertColor)) return;
    auto* target = seen->GetComponent<MovementController>();
    if (!target) return;  // only tinted for
    if (auto* seeker = GetComponent<MovementController>()) seeker->CatchHider(*target, MovementController::CatchBy::Cone);
    else target->StopAgent();
}

Vector3 SeekerFOV::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

SeekerFOV::ViewCastInfo SeekerFOV::ViewCast(float globalAngle) {
    const Vector3 origin = transform().position();
    rays_.Begin(origin, std::max(radius, innerRadius), obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, radius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * radius, radius, globalAngle};
}

SeekerFOV::ViewCastInfo2 SeekerFOV::ViewCast2(float globalAngle) {
    const Vector3 origin = transform().position();
    rays_.Begin(origin, std::max(radius, innerRadius), obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, innerRadius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * innerRadius, innerRadius, globalAngle};
}

SeekerFOV::EdgeInfo SeekerFOV::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    const auto [a, b] = ConeSight::BisectEdge(minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold,
                                              [this](float angle) { return ViewCast(angle); });
    return {a, b};
}

SeekerFOV::EdgeInfo2 SeekerFOV::FindEdge2(ViewCastInfo2 minViewCast, ViewCastInfo2 maxViewCast) {
    const auto [a, b] = ConeSight::BisectEdge(minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold,
                                              [this](float angle) { return ViewCast2(angle); });
    return {a, b};
}

void SeekerFOV::DrawFieldOfView() {
    // A full-screen advert stops the clock and covers the scene: the fan drawn last stays as it is
    // until the clock goes again, and the next drawing compares with that fan's inputs as usual.
    if (ConeSight::FrozenUnderAdvert() && drawn_.valid) return;
    engine::Transform& t = transform();
    rays_.Begin(t.position(), std::max(radius, innerRadius), obstructionMask);
    // The transform does not change while the fan is built: one yaw for every ray.
    const float facing = t.eulerAngles().y;

    const int steps = StepCount(angle, meshResolution);
    const int innerSteps = StepCount(innerAngle, meshResolution);
    if ((steps == 0 || innerSteps == 0) && !warnedSteps_) {
        warnedSteps_ = true;
        spdlog::warn("SeekerFOV on '{}': angle {} / {} at resolution {} gives no step; that sweep is skipped",
                     gameObject().name, angle, innerAngle, meshResolution);
    }
    ConeSight::FanSettings fan;
    fan.radius = radius;
    fan.angle = angle;
    fan.steps = steps;
    fan.innerRadius = innerRadius;
    fan.innerAngle = innerAngle;
    fan.innerSteps = innerSteps;
    fan.edgeIterations = edgeResolveIterations;
    fan.edgeDstThreshold = edgeDstThreshold;
    // Nothing the fan is made from has changed (the clock stopped under an advert, a seeker
    // standing among walls that stay put): the fan drawn last is this one.
    if (ConeSight::SameFan(drawn_, rays_, t, facing, fan, viewMesh ? &*viewMesh : nullptr, viewMeshFilter.get())) return;
    points_.clear();
    ConeSight::SweepFan(rays_, t.position(), facing, fan, fan_, points_);

    if (viewMesh) ConeSight::BuildFan(*viewMesh, points_, t, viewMeshFilter.get(), &fan_);
}

}  // namespace hideseek

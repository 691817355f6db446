/*
 * Runs a vision cone as a component, on two separate clocks. A repeating coroutine tests for a
 * target and sets canSeePlayer and the tint, while OnWillRender redraws the fan when something it
 * depends on has changed. Both leave the geometry to ConeSight and stop while FOVCheck is off,
 * which keeps the last flag, tint and mesh as they were.
 */
#include "characters/ai/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "characters/ai/ConeSight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

using engine::Vector3;

void FieldOfView::Start() {
    StartCoroutine(FOVRoutine());
    viewMesh.emplace();
    viewMesh->name = "View MeshOne";
    // emplace builds the new mesh in the optional's own storage, at the same address as an old
    // one. SameFan's pointer comparison could not notice the change, so the stored inputs are
    // dropped by hand.
    drawn_.valid = false;
    if (viewMeshFilter) viewMesh->CopyTo(*viewMeshFilter);
    SetTint(kIdleColor);
}

void FieldOfView::OnWillRender() {
    if (FOVCheck) DrawFieldOfView();
}

engine::Coroutine FieldOfView::FOVRoutine() { return ConeSight::Repeat(kCheckInterval, [this] { FieldOfViewCheck(); }); }

void FieldOfView::SetTint(const engine::Vector4& color) { ConeSight::Tint(MyMaterial.get(), color); }

// Tints only: this older cone catches nobody.
void FieldOfView::FieldOfViewCheck() {
    if (!FOVCheck) return;
    const ConeSight::Sighting sight = ConeSight::Look(transform(), radius, angle, targetMask, obstructionMask, overlap_);
    ConeSight::Settle(sight.verdict, canSeePlayer, MyMaterial.get(), kIdleColor, AlertColor);
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    const Vector3 origin = transform().position();
    // This scan replaces the one rays_ held, so a call between two frames makes the next
    // DrawFieldOfView sweep its fan again.
    rays_.Begin(origin, radius, obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, radius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * radius, radius, globalAngle};
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    const auto [a, b] = ConeSight::BisectEdge(minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold,
                                              [this](float angle) { return ViewCast(angle); });
    return {a, b};
}

void FieldOfView::DrawFieldOfView() {
    engine::Transform& t = transform();
    // Begin has to come before SameFan, which asks whether this scan matches the previous one, and
    // before SweepFan, which casts through it.
    rays_.Begin(t.position(), radius, obstructionMask);
    // The transform does not change while the fan is built: one yaw for every ray.
    const float facing = t.eulerAngles().y;
    ConeSight::FanSettings fan;
    fan.radius = radius;
    fan.angle = angle;
    fan.steps = ConeSight::StepCount(angle, meshResolution);
    fan.edgeIterations = edgeResolveIterations;
    fan.edgeDstThreshold = edgeDstThreshold;
    // Nothing the fan is made from has changed (the clock stopped under an advert, a seeker
    // standing among walls that stay put): the fan drawn last is this one.
    if (ConeSight::SameFan(drawn_, rays_, t, facing, fan, viewMesh ? &*viewMesh : nullptr, viewMeshFilter.get())) return;
    // SweepFan appends, so last frame's points must go first.
    points_.clear();
    ConeSight::SweepFan(rays_, t.position(), facing, fan, fan_, points_);
    if (viewMesh) ConeSight::BuildFan(*viewMesh, points_, t, viewMeshFilter.get(), &fan_);
}

}  // namespace hideseek

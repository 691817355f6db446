#include "characters/ai/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "characters/ai/SeekerFOV.h"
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
    if (viewMeshFilter) viewMesh->CopyTo(*viewMeshFilter);
    SetTint(kIdleColor);
}

void FieldOfView::LateUpdate() {
    if (FOVCheck) DrawFieldOfView();
}

engine::Coroutine FieldOfView::FOVRoutine() {
    while (true) {
        co_await engine::WaitForSeconds{kCheckInterval};
        FieldOfViewCheck();
    }
}

void FieldOfView::SetTint(const engine::Vector4& color) {
    if (MyMaterial) MyMaterial->color = color;
}

void FieldOfView::FieldOfViewCheck() {
    if (!FOVCheck) return;
    const Vector3 origin = transform().position();
    engine::Physics::OverlapSphereNonAlloc(origin, radius, overlap_, targetMask);
    if (overlap_.empty()) {
        if (canSeePlayer) {
            canSeePlayer = false;
            SetTint(kIdleColor);
        }
        return;
    }
    const Vector3 toTarget = overlap_.front()->transform().position() - origin;
    const float distance = glm::length(toTarget);
    const Vector3 direction = distance > 1e-5f ? toTarget / distance : Vector3{0.0f};
    const Vector3 forward = transform().forward();
    float between = 0.0f;
    if (glm::length(direction) > 0.0f && glm::length(forward) > 0.0f)
        between = std::acos(std::clamp(glm::dot(forward, direction) / glm::length(forward), -1.0f, 1.0f)) *
                  engine::Mathf::Rad2Deg;
    if (between < angle / 2.0f && !engine::Physics::Raycast(origin, direction, distance, obstructionMask)) {
        canSeePlayer = true;
        SetTint(AlertColor);
        return;
    }
    canSeePlayer = false;
    SetTint(kIdleColor);
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    const Vector3 origin = transform().position();
    if (!drawing_) rays_.Begin(origin, radius, obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, radius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * radius, radius, globalAngle};
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    Vector3 minPoint{0.0f}, maxPoint{0.0f};
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float mid = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(mid);
        if (cast.hit == minViewCast.hit && !(std::fabs(minViewCast.dst - cast.dst) > edgeDstThreshold)) {
            minAngle = mid;
            minPoint = cast.point;
        } else {
            maxAngle = mid;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

void FieldOfView::DrawFieldOfView() {
    engine::Transform& t = transform();
    rays_.Begin(t.position(), radius, obstructionMask);
    drawing_ = true;
    points_.clear();
    // The transform does not change while the fan is built: one yaw for every ray.
    const float facing = t.eulerAngles().y;
    const int steps = SeekerFOV::StepCount(angle, meshResolution);
    if (steps > 0) {
        const float stepAngle = angle / static_cast<float>(steps);
        ViewCastInfo previous;
        for (int i = 0; i <= steps; ++i) {
            const ViewCastInfo cast = ViewCast(facing - angle / 2.0f + stepAngle * static_cast<float>(i));
            if (i > 0) {
                const bool dstExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
                if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                    const EdgeInfo edge = FindEdge(previous, cast);
                    if (glm::dot(edge.pointA, edge.pointA) >= 1e-10f) points_.push_back(edge.pointA);
                    if (glm::dot(edge.pointB, edge.pointB) >= 1e-10f) points_.push_back(edge.pointB);
                }
            }
            points_.push_back(cast.point);
            previous = cast;
        }
    }
    drawing_ = false;
    if (!viewMesh) return;
    ConeMesh& mesh = *viewMesh;
    mesh.Clear();
    mesh.vertices.push_back(Vector3{0.0f});
    const glm::mat4 toLocal = glm::inverse(t.localToWorldMatrix());
    for (const Vector3& p : points_) mesh.vertices.push_back(Vector3(toLocal * glm::vec4(p, 1.0f)));
    for (size_t k = 0; k + 1 < points_.size(); ++k) {
        mesh.triangles.push_back(0);
        mesh.triangles.push_back(static_cast<uint32_t>(k + 1));
        mesh.triangles.push_back(static_cast<uint32_t>(k + 2));
    }
    mesh.RecalculateNormals();
    if (viewMeshFilter) mesh.CopyTo(*viewMeshFilter);
}

}  // namespace hideseek

#include "characters/ai/SeekerFOV.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

using engine::Vector3;

namespace {

// Steps above this are a broken scene value, not a finer cone.
constexpr double kMaxSteps = 100000.0;

bool IsZero(const Vector3& v) { return glm::dot(v, v) < 1e-10f; }

Vector3 NormalizedOrZero(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3{0.0f};
}

float AngleBetween(const Vector3& from, const Vector3& to) {
    const float a = glm::length(from), b = glm::length(to);
    if (a <= 0.0f || b <= 0.0f) return 0.0f;
    const float cosine = std::clamp(glm::dot(from, to) / (a * b), -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// Halves the angle between two casts that disagree (one hit and one not, or hits too far apart)
// until it has closed in on the edge between them; the two sweeps share it.
template <class Cast, class CastAt>
std::pair<Vector3, Vector3> BisectEdge(const Cast& minViewCast, const Cast& maxViewCast, int iterations,
                                       float dstThreshold, CastAt castAt) {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    Vector3 minPoint{0.0f}, maxPoint{0.0f};
    for (int i = 0; i < iterations; ++i) {
        const float mid = (minAngle + maxAngle) / 2.0f;
        const Cast cast = castAt(mid);
        const bool exceeded = std::fabs(minViewCast.dst - cast.dst) > dstThreshold;
        if (cast.hit == minViewCast.hit && !exceeded) {
            minAngle = mid;
            minPoint = cast.point;
        } else {
            maxAngle = mid;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

}  // namespace

int SeekerFOV::StepCount(float opening, float resolution) {
    const double v = static_cast<double>(opening) * static_cast<double>(resolution);
    if (!std::isfinite(v) || v > kMaxSteps) return 0;
    const double rounded = std::nearbyint(v);  // the default rounding mode sends halves to even
    return rounded < 1.0 ? 0 : static_cast<int>(rounded);
}

void SeekerFOV::Start() { InitializeConeMesh(); }

void SeekerFOV::LateUpdate() {
    if (FOVCheck) DrawFieldOfView();
}

void SeekerFOV::InitializeConeMesh() {
    viewMesh.emplace();
    viewMesh->name = "View MeshOne";
    if (viewMeshFilter) viewMesh->CopyTo(*viewMeshFilter);
    SetTint(StartColor);
    StartCoroutine(FOVRoutine());
}

engine::Coroutine SeekerFOV::FOVRoutine() {
    const float delay = detectionDelay;
    while (true) {
        co_await engine::WaitForSeconds{delay};
        FieldOfViewCheck();
    }
}

void SeekerFOV::SetTint(const engine::Vector4& color) {
    if (MyMaterial) MyMaterial->color = color;
}

void SeekerFOV::FieldOfViewCheck() {
    if (!FOVCheck) return;
    const Vector3 origin = transform().position();
    engine::Physics::OverlapSphereNonAlloc(origin, radius, overlap_, targetMask);
    if (overlap_.empty()) {
        if (canSeePlayer) {
            canSeePlayer = false;
            SetTint(StartColor);
        }
        return;
    }
    engine::GameObject& target = overlap_.front()->gameObject();
    const Vector3 toTarget = target.transform().position() - origin;
    const Vector3 direction = NormalizedOrZero(toTarget);
    if (AngleBetween(transform().forward(), direction) < angle / 2.0f) {
        const float distance = glm::length(toTarget);
        if (!engine::Physics::Raycast(origin, direction, distance, obstructionMask)) {
            canSeePlayer = true;
            SetTint(AlertColor);
            if (auto* character = target.GetComponent<MovementController>()) character->StopAgent();
            return;
        }
    }
    canSeePlayer = false;
    SetTint(StartColor);
}

Vector3 SeekerFOV::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

SeekerFOV::ViewCastInfo SeekerFOV::ViewCast(float globalAngle) {
    const Vector3 origin = transform().position();
    if (!drawing_) rays_.Begin(origin, std::max(radius, innerRadius), obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, radius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * radius, radius, globalAngle};
}

SeekerFOV::ViewCastInfo2 SeekerFOV::ViewCast2(float globalAngle) {
    const Vector3 origin = transform().position();
    if (!drawing_) rays_.Begin(origin, std::max(radius, innerRadius), obstructionMask);
    const Vector3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (rays_.Raycast(dir, innerRadius, hit)) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * innerRadius, innerRadius, globalAngle};
}

SeekerFOV::EdgeInfo SeekerFOV::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    const auto [a, b] = BisectEdge(minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold,
                                   [this](float angle) { return ViewCast(angle); });
    return {a, b};
}

SeekerFOV::EdgeInfo2 SeekerFOV::FindEdge2(ViewCastInfo2 minViewCast, ViewCastInfo2 maxViewCast) {
    const auto [a, b] = BisectEdge(minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold,
                                   [this](float angle) { return ViewCast2(angle); });
    return {a, b};
}

void SeekerFOV::AppendEdge(const Vector3& a, const Vector3& b) {
    if (!IsZero(a)) Append(a);
    if (!IsZero(b)) Append(b);
}

void SeekerFOV::DrawFieldOfView() {
    engine::Transform& t = transform();
    rays_.Begin(t.position(), std::max(radius, innerRadius), obstructionMask);
    drawing_ = true;
    points_.clear();
    // The transform does not change while the fan is built: one yaw for every ray.
    const float facing = t.eulerAngles().y;

    const int steps = StepCount(angle, meshResolution);
    const int innerSteps = StepCount(innerAngle, meshResolution);
    if ((steps == 0 || innerSteps == 0) && !warnedSteps_) {
        warnedSteps_ = true;
        spdlog::warn("SeekerFOV on '{}': angle {} / {} at resolution {} gives no step; that sweep is skipped",
                     gameObject().name, angle, innerAngle, meshResolution);
    }
    if (steps > 0) {
        const float stepAngle = angle / static_cast<float>(steps);
        ViewCastInfo previous;
        for (int i = 0; i <= steps; ++i) {
            const float yaw = facing - angle / 2.0f + stepAngle * static_cast<float>(i);
            const ViewCastInfo cast = ViewCast(yaw);
            if (i > 0) {
                const bool dstExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
                if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                    const EdgeInfo edge = FindEdge(previous, cast);
                    AppendEdge(edge.pointA, edge.pointB);
                }
            }
            Append(cast.point);
            previous = cast;
        }
    }
    if (innerSteps > 0) {
        const float stepAngle = innerAngle / static_cast<float>(innerSteps);
        for (int i = 0; i <= innerSteps; ++i) {
            const float yaw = facing - innerAngle / 2.0f + stepAngle * static_cast<float>(i);
            Append(ViewCast2(yaw).point);
        }
    }
    drawing_ = false;

    if (!viewMesh) return;
    ConeMesh& mesh = *viewMesh;
    mesh.Clear();
    const size_t n = points_.size();
    mesh.vertices.reserve(n + 1);
    mesh.vertices.push_back(Vector3{0.0f});
    const glm::mat4 toLocal = glm::inverse(t.localToWorldMatrix());
    for (const Vector3& p : points_) mesh.vertices.push_back(Vector3(toLocal * glm::vec4(p, 1.0f)));
    if (n >= 2) {
        mesh.triangles.reserve((n - 1) * 3);
        for (size_t k = 0; k + 1 < n; ++k) {
            mesh.triangles.push_back(0);
            mesh.triangles.push_back(static_cast<uint32_t>(k + 1));
            mesh.triangles.push_back(static_cast<uint32_t>(k + 2));
        }
    }
    mesh.RecalculateNormals();
    if (viewMeshFilter) mesh.CopyTo(*viewMeshFilter);
}

}  // namespace hideseek

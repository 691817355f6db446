/*
 * Stateless helpers for a vision cone, in two halves. For sighting, Look runs InSight on a target
 * and returns a Verdict, which Settle turns into the canSeePlayer flag and a tint. For drawing,
 * SameFan tells whether the last fan still holds, SweepFan appends points to a list, and BuildFan
 * makes a mesh of them in the owner's frame. The caller owns everything kept between frames and
 * must give BuildFan the cache that belongs to its points.
 */
#include "characters/ai/ConeSight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/ai/ConeMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

using engine::Vector3;

namespace {

// Steps above this are a broken scene value, not a finer cone.
constexpr double kMaxSteps = 100000.0;

// Dividing by a length close to zero would give huge or NaN components, so such a vector becomes
// zero instead.
Vector3 NormalizedOrZero(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3{0.0f};
}

// Degrees, 0 to 180. A zero vector gives 0, so a target exactly at the eye counts as straight
// ahead. The clamp is needed because rounding can push the cosine of parallel vectors past 1,
// where acos returns NaN.
float AngleBetween(const Vector3& from, const Vector3& to) {
    const float a = glm::length(from), b = glm::length(to);
    if (a <= 0.0f || b <= 0.0f) return 0.0f;
    const float cosine = std::clamp(glm::dot(from, to) / (a * b), -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

}  // namespace

ConeSight::Sighting ConeSight::Look(const engine::Transform& eye, float radius, float angle, uint32_t targetMask,
                                    uint32_t obstructionMask, std::vector<engine::Collider*>& scratch) {
    const Vector3 origin = eye.position();
    engine::Physics::OverlapSphereNonAlloc(origin, radius, scratch, targetMask);
    if (scratch.empty()) return {};
    engine::GameObject& target = scratch.front()->gameObject();
    return {InSight(eye, target, angle, obstructionMask) ? Verdict::Seen : Verdict::NotSeen, &target};
}

bool ConeSight::InSight(const engine::Transform& eye, const engine::GameObject& target, float angle,
                        uint32_t obstructionMask) {
    const Vector3 origin = eye.position();
    const Vector3 toTarget = target.transform().position() - origin;
    const Vector3 direction = NormalizedOrZero(toTarget);
    // The angle test comes first, so a target outside the cone costs no ray. With an angle of 90,
    // a target 44 degrees off goes on to the ray and one at exactly 45 does not.
    return AngleBetween(eye.forward(), direction) < angle / 2.0f &&
           !engine::Physics::Raycast(origin, direction, glm::length(toTarget), obstructionMask);
}

bool ConeSight::Settle(Verdict verdict, bool& canSeePlayer, engine::MeshRenderer* tinted, const engine::Vector4& idle,
                       const engine::Vector4& alert) {
    if (verdict == Verdict::Empty) {
        if (canSeePlayer) {
            canSeePlayer = false;
            Tint(tinted, idle);
        }
        return false;
    }
    canSeePlayer = verdict == Verdict::Seen;
    Tint(tinted, canSeePlayer ? alert : idle);
    return canSeePlayer;
}

void ConeSight::Tint(engine::MeshRenderer* tinted, const engine::Vector4& color) {
    if (tinted) tinted->color = color;
}

// test is taken by value and lives in the coroutine. Whatever it refers to, such as a component
// captured by a lambda, must outlive the sequence.
engine::Coroutine ConeSight::Repeat(float interval, std::function<void()> test) {
    while (true) {
        co_await engine::WaitForSeconds{interval};
        test();
    }
}

bool ConeSight::FrozenUnderAdvert() {
    return engine::Time::timeScale() == 0.0f && engine::Time::deltaTime() == 0.0f;
}

int ConeSight::StepCount(float opening, float resolution) {
    const double v = static_cast<double>(opening) * static_cast<double>(resolution);
    // Checked before the cast, since converting NaN or a value outside int's range is undefined. A
    // product of 2.5 gives 2 steps, 3.5 gives 4, and 0.5 or a negative value gives 0.
    if (!std::isfinite(v) || v > kMaxSteps) return 0;
    const double rounded = std::nearbyint(v);  // the default rounding mode sends halves to even
    return rounded < 1.0 ? 0 : static_cast<int>(rounded);
}

ConeSight::Ray ConeSight::RayAt(const ConeRaycaster& rays, const Vector3& origin, float angle, float reach) {
    const float a = angle * engine::Mathf::Deg2Rad;
    const Vector3 dir{std::sin(a), 0.0f, std::cos(a)};
    engine::RaycastHit hit;
    if (rays.Raycast(dir, reach, hit)) return {true, hit.point, hit.distance, angle};
    return {false, origin + dir * reach, reach, angle};
}

void ConeSight::SweepFan(const ConeRaycaster& rays, const Vector3& origin, float facing, const FanSettings& s,
                         FanCache& cache, std::vector<Vector3>& points) {
    const float f = facing * engine::Mathf::Deg2Rad;
    const float sinFacing = std::sin(f), cosFacing = std::cos(f);
    // Rays are shared only when the settings are exactly equal. innerSteps > 0 also ensures that
    // the outer sweep below has run and filled outerRays.
    const bool reuse = s.innerSteps > 0 && s.innerSteps == s.steps && s.innerRadius == s.radius &&
                       s.innerAngle == s.angle;
    cache.repeatCount = 0;
    cache.repeatOf.clear();

    if (s.steps > 0) {
        cache.outer.Prepare(s.angle, s.steps);
        rays.Sweep(cache.outer, sinFacing, cosFacing, s.radius, cache.outerRays);
        const size_t start = points.size();
        if (s.edgeIterations <= 0) {
            // An edge search of no steps finds no edge point: the points are the rays' own.
            for (const ConeRaycaster::SweepRay& ray : cache.outerRays) points.push_back(ray.point);
            cache.repeatBlock = start;
        } else {
            // With an angle of 90 and 4 steps, stepAngle is 22.5, so at facing 0 rays 0 to 4 have
            // yaws -45, -22.5, 0, 22.5 and 45.
            const float stepAngle = s.angle / static_cast<float>(s.steps);
            auto rayAt = [&](int i) {
                const ConeRaycaster::SweepRay& r = cache.outerRays[static_cast<size_t>(i)];
                return Ray{r.hit, r.point, r.dst, facing - s.angle / 2.0f + stepAngle * static_cast<float>(i)};
            };
            auto castAt = [&](float angle) { return RayAt(rays, origin, angle, s.radius); };
            for (int i = 0; i <= s.steps; ++i) {
                const ConeRaycaster::SweepRay& ray = cache.outerRays[static_cast<size_t>(i)];
                if (i > 0) {
                    const ConeRaycaster::SweepRay& previous = cache.outerRays[static_cast<size_t>(i) - 1];
                    const bool dstExceeded = std::fabs(previous.dst - ray.dst) > s.edgeDstThreshold;
                    if (previous.hit != ray.hit || (previous.hit && ray.hit && dstExceeded)) {
                        // Edge points go in before this ray's own point, which keeps the list in
                        // order of yaw. BuildFan joins neighbours in the list, so another order
                        // would fold the fan over itself.
                        const auto [a, b] =
                            BisectEdge(rayAt(i - 1), rayAt(i), s.edgeIterations, s.edgeDstThreshold, castAt);
                        if (!IsZero(a)) points.push_back(a);
                        if (!IsZero(b)) points.push_back(b);
                    }
                }
                // Noted before the push, so the index names the ray's own point and not an edge
                // point in front of it.
                if (reuse) cache.repeatOf.push_back(static_cast<uint32_t>(points.size()));
                points.push_back(ray.point);
            }
        }
    }
    if (reuse) {
        cache.repeatStart = points.size();
        cache.repeatCount = cache.outerRays.size();
        if (cache.repeatOf.empty()) {  // the originals stand together: one block copy
            points.resize(cache.repeatStart + cache.repeatCount);
            std::copy_n(points.begin() + static_cast<std::ptrdiff_t>(cache.repeatBlock), cache.repeatCount,
                        points.begin() + static_cast<std::ptrdiff_t>(cache.repeatStart));
        } else {
            for (const ConeRaycaster::SweepRay& ray : cache.outerRays) points.push_back(ray.point);
        }
    } else if (s.innerSteps > 0) {
        cache.inner.Prepare(s.innerAngle, s.innerSteps);
        rays.Sweep(cache.inner, sinFacing, cosFacing, s.innerRadius, cache.innerRays);
        for (const ConeRaycaster::SweepRay& ray : cache.innerRays) points.push_back(ray.point);
    }
}

bool ConeSight::SameFan(FanInputs& last, const ConeRaycaster& rays, const engine::Transform& owner, float facing,
                        const FanSettings& settings, const void* mesh, const void* filter) {
    static_assert(sizeof(FanSettings) == 8 * 4, "FanSettings is compared byte for byte: no padding");
    const glm::mat4 toWorld = owner.localToWorldMatrix();
    // A second Begin since the stored fan would make sameAsPreviousBegin compare against a scan
    // that fan was not built from, hence the exact + 1.
    const bool same = last.valid && rays.sameAsPreviousBegin() && rays.beginCount() == last.begin + 1 &&
                      ConeRaycaster::SameBits(toWorld, last.toWorld) && ConeRaycaster::SameBits(facing, last.facing) &&
                      ConeRaycaster::SameBits(settings, last.settings) && mesh == last.mesh && filter == last.filter;
    // Stored even when the answer is false, because the caller is then expected to build a fan
    // from these inputs. If it did not, the next unchanged frame would be told that the fan is
    // already drawn.
    last = {toWorld, facing, settings, mesh, filter, rays.beginCount(), true};
    return same;
}

void ConeSight::BuildFan(ConeMesh& mesh, const std::vector<Vector3>& points, const engine::Transform& owner,
                         engine::MeshRenderer* filter, const FanCache* sweep) {
    // Vertices in place; the triangles depend on the point count alone and stay while it does.
    const size_t n = points.size();
    mesh.vertices.resize(n + 1);
    mesh.vertices[0] = Vector3{0.0f};
    const glm::mat4 toWorld = owner.localToWorldMatrix();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // toLocal * (p, 1) without the w row, its terms summed in the same order.
    // Each lane of a column's x, y, z as the same product and sum of lone floats would give.
    auto column = [&](int i) { return Float4{toLocal[i].x, toLocal[i].y, toLocal[i].z, 0.0f}; };
    const Float4 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    auto local = [&](const Vector3& p) {
        const Float4 v = (c0 * p.x + c1 * p.y) + (c2 * p.z + c3);
        return Vector3{v[0], v[1], v[2]};
    };
    const bool repeats = sweep && sweep->repeatCount > 0 && sweep->repeatStart + sweep->repeatCount == n &&
                         (sweep->repeatOf.empty() ? sweep->repeatBlock + sweep->repeatCount <= sweep->repeatStart
                                                  : sweep->repeatOf.size() == sweep->repeatCount);
    const size_t own = repeats ? sweep->repeatStart : n;
    for (size_t k = 0; k < own; ++k) mesh.vertices[k + 1] = local(points[k]);
    if (repeats && sweep->repeatOf.empty()) {
        std::copy_n(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(sweep->repeatBlock + 1), sweep->repeatCount,
                    mesh.vertices.begin() + static_cast<std::ptrdiff_t>(own + 1));
    } else {
        // Without repeats own equals n, so this loop does not run and sweep, which may be null, is
        // not read.
        for (size_t k = own; k < n; ++k) {
            const size_t of = sweep->repeatOf[k - own];
            mesh.vertices[k + 1] = of < own ? mesh.vertices[of + 1] : local(points[k]);
        }
    }
    // Four points make 9 indices: (0,1,2), (0,2,3), (0,3,4). Fewer than two points span nothing,
    // and the list is emptied.
    const size_t indices = n >= 2 ? (n - 1) * 3 : 0;
    if (mesh.triangles.size() != indices) {
        mesh.triangles.resize(indices);
        for (size_t k = 0; k + 1 < n; ++k) {
            mesh.triangles[3 * k] = 0;
            mesh.triangles[3 * k + 1] = static_cast<uint32_t>(k + 1);
            mesh.triangles[3 * k + 2] = static_cast<uint32_t>(k + 2);
        }
    }
    // A plane's normal goes from world to local by the transpose of the local-to-world matrix, not
    // by its inverse. That keeps it perpendicular to the fan even when the owner is scaled
    // unevenly.
    const Vector3 up = NormalizedOrZero(glm::transpose(glm::mat3(toWorld)) * engine::Vec3::up);
    mesh.normals.assign(mesh.vertices.size(), n >= 2 ? up : Vector3{0.0f});
    if (filter) mesh.CopyTo(*filter);
}

}  // namespace hideseek

#pragma once
// What the two vision-cone components (SeekerFOV and the older FieldOfView) do alike: the
// sighting test up to its verdict, the tint that follows it, the repeating test, the two sweeps
// with the outer one's edge search and the triangle fan built from the swept points.
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "characters/ai/ConeDirections.h"
#include "characters/ai/ConeRaycaster.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Mathf.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace hideseek {

class ConeMesh;

class ConeSight {
public:
    enum class Verdict {
        Empty,    // nothing of the target layers within the radius
        NotSeen,  // the first collider found lies outside the half-angle or behind an obstruction
        Seen,
    };
    struct Sighting {
        Verdict verdict = Verdict::Empty;
        engine::GameObject* target = nullptr;  // the first collider's object (not for Empty)
    };

    // Only the first collider the overlap returns is examined; the half-angle test is strict and
    // the obstruction ray runs from the eye to the target's position, no farther.
    static Sighting Look(const engine::Transform& eye, float radius, float angle, uint32_t targetMask,
                         uint32_t obstructionMask, std::vector<engine::Collider*>& scratch);
    // One target's test: strictly inside half of `angle` of the eye's facing, with no obstruction
    // on the line from the eye to the target's position.
    static bool InSight(const engine::Transform& eye, const engine::GameObject& target, float angle,
                        uint32_t obstructionMask);
    // Follows a verdict with canSeePlayer and the tint: an empty sphere only clears a sighting
    // that was on. True when the target was seen.
    static bool Settle(Verdict verdict, bool& canSeePlayer, engine::MeshRenderer* tinted,
                       const engine::Vector4& idle, const engine::Vector4& alert);
    static void Tint(engine::MeshRenderer* tinted, const engine::Vector4& color);
    // Runs `test` every `interval` seconds (the first one interval after the start) for as long as
    // the component that starts the sequence stays on an active object.
    static engine::Coroutine Repeat(float interval, std::function<void()> test);

    // Whether this frame is one under a full-screen advert: the clock stood still for it and still
    // does (only a full-screen advert sets the time scale to 0). Nothing is drawn over the advert.
    static bool FrozenUnderAdvert();

    // Steps of a sweep (it casts one ray more): opening x resolution rounded, halves to even.
    // 0 when that rounds below one step or is not a number: the sweep is then skipped rather
    // than dividing the opening by zero.
    static int StepCount(float opening, float resolution);
    // A point of a cone's ray list that stands for "no edge point found".
    static bool IsZero(const engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

    // What a cone's fan is swept with: the component's fields and the step counts made from them.
    struct FanSettings {
        float radius = 0.0f;  // outer sweep, with its edge search
        float angle = 0.0f;
        int steps = 0;
        float innerRadius = 0.0f;  // second sweep, no edge points; skipped with no steps
        float innerAngle = 0.0f;
        int innerSteps = 0;
        int edgeIterations = 0;
        float edgeDstThreshold = 0.0f;
    };
    // Kept by the component between frames: the sweeps' direction tables and their rays, and
    // where the last SweepFan put the outer sweep's points again for the second sweep.
    struct FanCache {
        ConeDirections outer, inner;
        std::vector<ConeRaycaster::SweepRay> outerRays, innerRays;
        size_t repeatStart = 0;  // index in the point list of the first repeated point
        size_t repeatCount = 0;  // 0: none repeated
        // The originals: one after another from repeatBlock, or, with edge points between them,
        // each repeated point's original's index.
        size_t repeatBlock = 0;
        std::vector<uint32_t> repeatOf;
    };
    // What a cone's last fan was made from. SameFan says whether a fan swept now would be that one
    // again: the rays' last Begin is the only one since that fan's and found what it found, and the
    // owner's pose, the facing, the settings, the mesh and its renderer are the same. Either way it
    // keeps the new inputs; a cone whose mesh is made anew sets valid to false.
    struct FanInputs {
        glm::mat4 toWorld{1.0f};
        float facing = 0.0f;
        FanSettings settings;
        const void* mesh = nullptr;
        const void* filter = nullptr;
        uint64_t begin = 0;
        bool valid = false;
    };
    static bool SameFan(FanInputs& last, const ConeRaycaster& rays, const engine::Transform& owner, float facing,
                        const FanSettings& settings, const void* mesh, const void* filter);
    // One ray of a sweep: {hit, point, dst, angle}, the end point at the reach for a miss.
    struct Ray {
        bool hit = false;
        engine::Vector3 point{0.0f};
        float dst = 0.0f;
        float angle = 0.0f;  // world yaw, degrees
    };

    // The point list of a cone's fan from `origin`, facing `facing` degrees (world yaw), through
    // `rays` (Begin already called at the origin). The outer sweep casts steps + 1 rays across
    // `angle`; between neighbours that disagree (hit and miss, or both hit with distances further
    // apart than edgeDstThreshold) the edge points found by bisection come first, zero ones left
    // out. The second sweep's points follow; when it has the outer radius, angle and steps, its
    // rays are the outer sweep's own, whose points are taken again instead of cast a second time.
    static void SweepFan(const ConeRaycaster& rays, const engine::Vector3& origin, float facing,
                         const FanSettings& settings, FanCache& cache, std::vector<engine::Vector3>& points);
    // The ray of yaw `angle` (world, degrees), cut at `reach`.
    static Ray RayAt(const ConeRaycaster& rays, const engine::Vector3& origin, float angle, float reach);
    // Halves the angle between two casts that disagree until it has closed in on the edge; the
    // comparison is always with minViewCast as passed in. Returns {pointA, pointB}.
    template <class Cast, class CastAt>
    static std::pair<engine::Vector3, engine::Vector3> BisectEdge(const Cast& minViewCast, const Cast& maxViewCast,
                                                                  int iterations, float dstThreshold, CastAt castAt);

    // One fan over the whole point list in `owner`'s local frame: vertex 0 at the origin, then the
    // points, triangle k = (0, k + 1, k + 2); handed to `filter` when set. The fan lies in the
    // horizontal plane through the eye, so every vertex of a triangle takes that plane's normal
    // (world up in the owner's frame) rather than a recalculation from the faces. Given the cache
    // of the SweepFan that made `points`, the points it repeated take their originals' vertices
    // instead of being brought into the owner's frame again.
    static void BuildFan(ConeMesh& mesh, const std::vector<engine::Vector3>& points, const engine::Transform& owner,
                         engine::MeshRenderer* filter, const FanCache* sweep = nullptr);
};

template <class Cast, class CastAt>
std::pair<engine::Vector3, engine::Vector3> ConeSight::BisectEdge(const Cast& minViewCast, const Cast& maxViewCast,
                                                                  int iterations, float dstThreshold, CastAt castAt) {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    engine::Vector3 minPoint{0.0f}, maxPoint{0.0f};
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

}  // namespace hideseek

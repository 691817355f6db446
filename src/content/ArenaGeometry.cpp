/*
 * Measures points against the floor rectangle and the turned footprints of the boxes, ignoring
 * height except for one limit on the point itself. PlacementProblem combines the measurements and
 * words the first broken rule; LoadArena uses that text to refuse a field.
 */
#include "content/ArenaGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hideseek::content {

float ArenaGeometry::FootprintDistance(const BoxData& box, const engine::Vector3& p) {
    // Into the box's frame: the same rotation the scene gives the box's transform (Euler(0, y, 0),
    // whose other two factors are the identity).
    const engine::Quaternion toLocal = glm::inverse(engine::Quat::AngleAxis(box.rotationY, engine::Vec3::up));
    // In the box's frame the footprint is an upright rectangle, so only the overshoot past each
    // half side counts. For a 2 by 2 m box at the origin, the point (4, 0, 5) gives dx = 3, dz = 4
    // and a distance of 5.
    const engine::Vector3 local = toLocal * (p - box.center);
    const float dx = std::max(std::abs(local.x) - box.size.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(local.z) - box.size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

ArenaGeometry::NearestBox ArenaGeometry::Nearest(const ArenaData& arena, const engine::Vector3& p) {
    NearestBox best;
    auto scan = [&](const std::vector<BoxData>& boxes, bool obstacle) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const float d = FootprintDistance(boxes[i], p);
            // On a tie the earlier box wins, and walls are scanned before obstacles.
            if (d < best.distance) best = {d, static_cast<int>(i), obstacle};
        }
    };
    scan(arena.walls, false);
    scan(arena.obstacles, true);
    return best;
}

float ArenaGeometry::FloorMargin(const FloorData& floor, const engine::Vector3& p) {
    // The nearer edge decides: on a 20 by 20 m floor, x = 9.5 and z = 0 give min(0.5, 10) = 0.5,
    // below the clearance.
    return std::min(floor.size.x * 0.5f - std::abs(p.x), floor.size.y * 0.5f - std::abs(p.z));
}

std::string ArenaGeometry::PlacementProblem(const ArenaData& arena, const engine::Vector3& p) {
    char text[160];
    if (p.y < 0.0f || p.y > kMaxPointHeight) {
        std::snprintf(text, sizeof text, "a point at floor height (y between 0 and %.1f)", kMaxPointHeight);
        return text;
    }
    if (FloorMargin(arena.floor, p) < kClearance) {
        std::snprintf(text, sizeof text, "a point inside the floor, at least %.1f m from its edge", kClearance);
        return text;
    }
    const NearestBox nearest = Nearest(arena, p);
    // The index stays -1 when the arena has no boxes.
    if (nearest.index >= 0 && nearest.distance < kClearance) {
        std::snprintf(text, sizeof text, "a point on open floor at least %.1f m from every box (%.2f m from %s[%d])",
                      kClearance, nearest.distance, nearest.obstacle ? "obstacles" : "walls", nearest.index);
        return text;
    }
    return {};
}

}  // namespace hideseek::content

#pragma once
// Where a point stands relative to an arena's boxes, on the floor plane (x, z). A character is
// placed at a point, so what matters is the footprint of each box, whatever its height.
#include <string>

#include "content/ArenaData.h"

namespace hideseek::content {

class ArenaGeometry {
public:
    // Free floor a placed point needs around it: a character's radius plus room for the navmesh
    // agent to stand and turn.
    static constexpr float kClearance = 0.8f;
    // Points sit on the floor; a little height is allowed for markers and pickups.
    static constexpr float kMaxPointHeight = 0.5f;

    // Horizontal distance from p to the box footprint; 0 inside it.
    static float FootprintDistance(const BoxData& box, const engine::Vector3& p);

    struct NearestBox {
        float distance = 1e30f;
        int index = -1;         // into walls or obstacles
        bool obstacle = false;  // false: walls
    };
    static NearestBox Nearest(const ArenaData& arena, const engine::Vector3& p);

    // Distance from p to the floor's edge, negative outside.
    static float FloorMargin(const FloorData& floor, const engine::Vector3& p);

    // Why p is not a valid placement ("" when it is): the expectation text of a refusal.
    static std::string PlacementProblem(const ArenaData& arena, const engine::Vector3& p);
};

}  // namespace hideseek::content

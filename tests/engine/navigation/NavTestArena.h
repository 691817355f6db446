#pragma once
// Level geometry shared by the navigation tests: a 20 x 20 floor with its top at y = 0.
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavMeshBuildSource.h"

namespace navtest {

inline engine::NavMeshBuildSource Box(const glm::vec3& center, const glm::vec3& size, bool walkable) {
    engine::NavMeshBuildSource s;
    s.transform = glm::translate(glm::mat4(1.0f), center);
    s.size = size;
    s.walkable = walkable;
    return s;
}

inline engine::NavMeshBuildSource Floor() { return Box({0, -0.5f, 0}, {20, 1, 20}, true); }

// A 3 m high, 1 m thick wall across the middle: from z = -6 to z = 6 at x = 0, so a walk from
// x = -6 to x = 6 near z = 0 has to go round one of its ends.
inline engine::NavMeshBuildSource Wall() { return Box({0, 1.5f, 0}, {1, 3, 12}, false); }

inline std::vector<engine::NavMeshBuildSource> FloorWithWall() { return {Floor(), Wall()}; }

}  // namespace navtest

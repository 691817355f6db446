#pragma once
#include <glm/glm.hpp>

#include "engine/core/Mathf.h"

namespace engine {

// One solid box of level geometry. The box spans size, centred on the origin of transform's space
// (the collider's centre is folded into transform).
struct NavMeshBuildSource {
    glm::mat4 transform{1.0f};
    Vector3 size{1.0f};
    // Its upward faces may carry agents. An obstacle still blocks and carves the area around it, but
    // its top never becomes a patch of navmesh.
    bool walkable = true;
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // ends at the requested target
    PathPartial,   // the target is unreachable; ends at the reachable point nearest to it
    PathInvalid,   // no path: an end point is off the mesh
};

// The corners of a straight path over the navmesh, start and end included.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

}  // namespace engine

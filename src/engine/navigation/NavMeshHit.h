#pragma once
#include "engine/core/Mathf.h"

namespace engine {

// Result of a navmesh query. Without a hit, position reads infinity on every axis.
struct NavMeshHit {
    Vector3 position{Mathf::Infinity};
    // Raycast: the boundary's outward normal (horizontal); other queries: up.
    Vector3 normal{0.0f};
    // SamplePosition: straight-line distance from the query point; Raycast: distance travelled.
    float distance = Mathf::Infinity;
    // Area bit of the polygon under position (bit 0: walkable).
    int mask = 0;
    bool hit = false;
};

}  // namespace engine

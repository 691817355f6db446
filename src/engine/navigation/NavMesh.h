#pragma once
#include <cstdint>

#include "engine/core/Mathf.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavigationSystem;

// Queries on the navmesh of the current scene (Scene::Current()). Every query fails (false, no
// hit) while that scene has no navmesh.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Nearest point of the mesh to point, by straight-line distance, when it lies within
    // maxDistance of it.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // True for a complete or partial path; both ends must lie near the mesh.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // Walks the mesh surface in a straight line from source (snapped onto the mesh) towards target.
    // True when a boundary stops it first; hit then holds where and the boundary's normal. A source
    // with no mesh near it is blocked where it stands (true, distance 0).
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask = AllAreas);
    // The current scene's NavigationSystem::meshGeneration(); 0 without a navigation system.
    static uint64_t Generation();

private:
    static NavigationSystem* Current();
};

}  // namespace engine

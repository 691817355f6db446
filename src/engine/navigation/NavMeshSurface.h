#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshCache.h"

namespace engine {

enum class CollectObjects {
    All,       // every collider in the scene
    Children,  // this object and its descendants
};

// Builds the scene's navmesh from the level's static boxes: every enabled, solid (non-trigger)
// BoxCollider on an active object, on a layer in layerMask, not moved by a dynamic Rigidbody.
// Kinematic bodies count as static: they only move when code moves them.
//
// Which boxes carry agents: upward faces of every box do, except those of obstacles, which still
// block and carve the area round them but never grow an unreachable patch of mesh on their top
// (SamplePosition near a wall must find the floor, not the wall top). A box is an obstacle when
//   - its object's layer is in notWalkableLayers, or
//   - with obstaclesByHeight, it stands on (its footprint overlaps) a box of larger footprint
//     whose top lies more than agentClimb below its own: walls, crates and pillars on a floor.
// A raised platform reached by a ramp is therefore an obstacle too; turn obstaclesByHeight off and
// name the obstacles by layer for such a level.
//
// The built mesh lives in this component and is the scene's navmesh while the component is
// enabled (the last one built or enabled wins). A copy made by Instantiate has the settings but
// no mesh: build again after instantiating a level.
class NavMeshSurface : public Component {
public:
    NavMeshSurface() = default;
    NavMeshSurface(const NavMeshSurface& other);
    ~NavMeshSurface() override = default;

    CollectObjects collectObjects = CollectObjects::Children;
    uint32_t layerMask = LayerMask::kEverything;
    uint32_t notWalkableLayers = 0;
    bool obstaclesByHeight = true;
    NavMeshBuildSettings settings;

    // Rebuilds from the colliders as they are now and makes the result the scene's navmesh; agents
    // keep their places and destinations. The same boxes and settings as an earlier build in this
    // run take that build's tile (NavMeshCache) at no voxelising cost. False when nothing walkable is found (the previous mesh
    // of this surface is dropped then).
    bool BuildNavMesh();
    // Drops the mesh; agents wait off the mesh until a mesh is built again.
    void RemoveData();
    bool hasData() const { return data_ && !data_->empty(); }
    // The boxes a build would use, each marked walkable or obstacle.
    std::vector<NavMeshBuildSource> CollectSources() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshCache::Tile data_;  // Detour tile, shared with the run's cache; never copied
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

// Voxelises boxes with Recast and packs the result as one Detour tile.
class NavMeshBuilder {
public:
    // The tile as dtCreateNavMeshData lays it out (what NavigationSystem::Load takes); empty, with a
    // log line, when there is nothing walkable or a Recast step fails.
    static std::vector<unsigned char> Build(const std::vector<NavMeshBuildSource>& sources,
                                            const NavMeshBuildSettings& settings);
};

}  // namespace engine

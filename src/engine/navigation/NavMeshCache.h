#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

// The navmesh tiles built so far in this run, by their exact build input (every box's pose, size
// and walkable flag, and the settings). Level geometry comes from content that does not change
// while the game runs, so a restart or a return to an arena, in this scene or a rebuilt one,
// finds its tile here instead of voxelising the level again; any change of a box is another input
// and builds anew. The oldest tiles go once kCapacity are kept.
//
// With a folder set (KeepOnDisk), a tile not kept in memory is looked for there before it is
// built, and a built one is written there, so the next start of the game loads its arenas' tiles
// instead of building them. A file holds its whole input and the game program it was built by
// (its size and modification time) and a checksum over everything; a file that does not match to
// the byte, or cannot be read, is left aside and the tile built. Writing is best effort: a folder
// that cannot be written only costs the next start its builds.
class NavMeshCache {
public:
    static constexpr size_t kCapacity = 32;
    using Tile = std::shared_ptr<const std::vector<unsigned char>>;

    // NavMeshBuilder::Build's result for these inputs (empty when nothing is walkable).
    static Tile Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
    // Builds the tiles of all these inputs that are not kept yet, several at once on worker
    // threads (at most four), so that many levels checked together cost about a quarter of the time.
    static void BuildAll(const std::vector<std::vector<NavMeshBuildSource>>& inputs, const NavMeshBuildSettings& settings);
    // Tiles built (not found in memory or on disk) since the start of the run.
    static size_t BuildCount();
    // Tiles read from the folder since the start of the run.
    static size_t DiskLoadCount();
    // Clears the tiles kept in memory (the folder stays as it is).
    static void Clear();
    // The folder tiles are kept in across runs; empty: none (the default).
    static void KeepOnDisk(const std::filesystem::path& folder);
};

}  // namespace engine

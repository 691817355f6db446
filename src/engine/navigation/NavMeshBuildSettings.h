#pragma once

namespace engine {

// Voxel and agent parameters of one navmesh build. Lengths are world units, angles degrees.
struct NavMeshBuildSettings {
    // The walkable area keeps this distance from every wall and ledge.
    float agentRadius = 0.5f;
    // Spans with less free height above them are not walkable.
    float agentHeight = 2.0f;
    // Highest step an agent walks up or down.
    float agentClimb = 0.4f;
    // Steepest walkable incline.
    float agentSlope = 45.0f;
    // Horizontal voxel size; 0 means agentRadius / 3, which keeps the wall clearance within a third
    // of the radius.
    float cellSize = 0.0f;
    // Vertical voxel size. Surfaces are snapped to multiples of it, so surfaces lying on that grid
    // come out at their own height.
    float cellHeight = 0.1f;
    // Walkable patches smaller than this (m^2) are dropped: slivers on top of low obstacles, gaps
    // between crates.
    float minRegionArea = 2.0f;
    // Patches smaller than this (m^2) are merged into a neighbour, which keeps the polygon count down.
    float mergeRegionArea = 10.0f;
    // Longest polygon edge along a border, and how far (in cells) a border may stray from the voxels.
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;

    // cellSize with the default resolved.
    float ResolvedCellSize() const { return cellSize > 0.0f ? cellSize : agentRadius / 3.0f; }
};

}  // namespace engine

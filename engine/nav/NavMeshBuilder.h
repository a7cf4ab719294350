#pragma once
// Engine-internal: builds one tile of the navigation mesh with Recast from world-space
// triangles, carve volumes and off-mesh links, ready for Detour.

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

struct NavBuildConfig {
    float cellSize = 0.5f / 3.0f;
    float cellHeight = 0.5f / 6.0f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    int tileCells = 128;  ///< tile edge in cells
    [[nodiscard]] float tileWidth() const { return cellSize * static_cast<float>(tileCells); }
};

/// The walkable world for one build: triangles with their area (navigation area + 1; 0 blocks).
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<std::uint8_t> areas;  ///< one per triangle
};

/// A volume cut out of the walkable surface: a convex footprint on the ground plane between
/// two heights.
struct CarveVolume {
    std::vector<Vector3> footprint;
    float minY = 0.0f;
    float maxY = 0.0f;
    Bounds bounds;
};

struct LinkSpec {
    Vector3 start, end;
    float radius = 1.0f;
    bool bidirectional = true;
    int area = 2;
    bool passable = true;
    unsigned int userId = 0;
};

/// Tile data for dtNavMesh::addTile (owned by the caller, freed with dtFree), or null when the
/// tile holds nothing walkable.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

/// Builds tile (tx, tz) from everything that reaches into it.
TileData BuildTile(const NavBuildConfig& config, int tx, int tz, const NavGeometry& geometry,
                   const std::vector<CarveVolume>& carves, const std::vector<LinkSpec>& links);

}  // namespace engine::detail

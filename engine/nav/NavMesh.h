#pragma once
// The navigation mesh: where agents can walk, built with Recast from the static solid
// colliders that NavMeshSurface components gather, and kept up to date as they change.
//
// The mesh is tiled. A collider that appears, disappears, moves or changes shape (a tile of the
// world opening, say), an off-mesh link or a carving obstacle that changes, marks the tiles it
// touches; they are rebuilt once nothing has changed for rebuildDelay seconds. Rebuild()
// rebuilds everything at once. Queries made before the first build trigger it.
//
// Areas: 0 "Walkable", 1 "Not Walkable" (blocks, never walked), 2 "Jump" (the default of
// off-mesh links); masks have bit i for area i. Areas 0..15 can be told apart by masks.
// Walkable faces wind clockwise seen from above (as for rays), no steeper than agentSlope.

#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;      ///< the point found on the mesh (infinite when nothing was found)
    Vector3 normal;        ///< up
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;          ///< bit of the area the point lies in
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    std::vector<Vector3> corners;  ///< from the start to the end (or as far as it gets)
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// How the mesh is built; set before the first build (changing them rebuilds everything).
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   ///< clearance kept from walls [Units: m]
    float agentHeight = 2.0f;   ///< headroom needed [Units: m]
    float agentClimb = 0.4f;    ///< highest step walked up [Units: m]
    float agentSlope = 45.0f;   ///< steepest walkable slope [Units: degrees]
    float voxelSize = 0.5f / 3.0f;  ///< cell size across [Units: m] [Usual: agentRadius / 3]
    float voxelHeight = 0.0f;   ///< cell height [Units: m] [Usual: 0, half of voxelSize]
    int tileSize = 128;         ///< tile edge in voxels [Limit: 16..1024]

    friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

/// Scene data sets them as {"voxelSize": 0.1, "agentRadius": 0.3, ...}.
template <>
struct VariantTraits<NavMeshBuildSettings> : PlainStructTraits<NavMeshBuildSettings> {};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    /// Rebuilds the whole mesh now from every enabled surface.
    static void Rebuild();
    /// The nearest point of the mesh within `maxDistance` of `sourcePosition` on the areas in
    /// `areaMask`; false (with an infinite position) when there is none.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    /// A path between the mesh points nearest to `source` and `target`; true when a complete or
    /// partial path was found.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    /// 0 "Walkable", 1 "Not Walkable", 2 "Jump"; -1 for other names.
    [[nodiscard]] static int GetAreaFromName(std::string_view name);
    /// Cost per metre of walking on `area`, for path choice. [Limit: >= 1] [Usual: 1]
    static void SetAreaCost(int area, float cost);
    [[nodiscard]] static float GetAreaCost(int area);

    [[nodiscard]] static NavMeshBuildSettings buildSettings();
    static void buildSettings(const NavMeshBuildSettings& settings);
    /// Quiet seconds (unscaled) before changed tiles are rebuilt. [Usual: 0.25]
    [[nodiscard]] static float rebuildDelay();
    static void rebuildDelay(float seconds);
    /// Walkable polygons in the mesh as built so far (off-mesh links not counted).
    [[nodiscard]] static int polygonCount();
    /// Number of tile builds so far (for tests and tools).
    [[nodiscard]] static int tileBuildCount();

    static constexpr const char* LOG_TAG = "[NavMesh] ";
};

}  // namespace engine

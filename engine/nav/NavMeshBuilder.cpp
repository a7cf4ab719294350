/*
 * Turns triangles, carve volumes and links into one packed Detour tile. BuildTile runs Recast's
 * stages in a fixed order, each feeding the next: rasterise, filter, compact, carve, erode,
 * regions, contours, polygons, detail. MakeConfig first converts world sizes into cells and widens
 * the tile by a border; GatherTriangles then picks the geometry and fills in the height range that
 * MakeConfig leaves at zero. Nothing is kept between calls, and an empty TileData comes back both
 * for a tile without walkable ground and for a failed stage.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine::detail {

namespace {
// Recast reports its failures here.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Errors alone are passed on; progress messages and warnings are dropped. The log helps to
    // tell a failed stage from an empty tile, as BuildTile returns the same for both.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("[NavMesh] Build: " + std::string(msg, static_cast<std::size_t>(len)));
    }
};

// Recast's objects must go back through its own free functions. Held in a unique_ptr with these
// deleters, they are released on each early return of BuildTile.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Works out the grid for tile (tx, tz). Rounding errs on the strict side: height and radius round
// up, climb rounds down, so the grid does not promise more room than the agent has. With a climb
// of 0.4 and a cell height of 1/12, 4.8 cells become 4.
rcConfig MakeConfig(const NavBuildConfig& c, int tx, int tz) {
    rcConfig cfg{};
    cfg.cs = c.cellSize;
    cfg.ch = c.cellHeight;
    cfg.walkableSlopeAngle = c.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(c.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(c.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(c.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells. With cells of 1/6 m, 64 cells are about 1.8 square
    // metres, below which an island may be dropped; regions under 400 cells (about 11 square
    // metres) are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = c.tileCells;
    // The border lets erosion and regions near the edge see the neighbours' geometry, so adjoining
    // tiles match up. A walkable radius of 3 cells gives a border of 6, and 128 tile cells then
    // give a grid 140 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float width = c.tileWidth();
    // Tile (0, 0) starts at the world origin and the border lies outside the tile on both sides.
    // With a tile width of 21.33 and a border of 1, tile 1 spans 20.33 to 43.67.
    cfg.bmin[0] = static_cast<float>(tx) * width - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] = static_cast<float>(tz) * width - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = static_cast<float>(tx + 1) * width + static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] = static_cast<float>(tz + 1) * width + static_cast<float>(cfg.borderSize) * cfg.cs;
    return cfg;
}

// The triangles whose boxes reach into the build area, as flat arrays for Recast.
bool GatherTriangles(const NavGeometry& g, rcConfig& cfg, std::vector<float>& verts, std::vector<int>& tris,
                     std::vector<unsigned char>& areas) {
    // The range starts inverted, so the first triangle kept sets both ends.
    float minY = Mathf::Infinity, maxY = -Mathf::Infinity;
    for (std::size_t t = 0; t < g.areas.size(); ++t) {
        const Vector3& a = g.vertices[static_cast<std::size_t>(g.triangles[t * 3])];
        const Vector3& b = g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 1])];
        const Vector3& c = g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 2])];
        // Compared by box and on the ground plane alone, so a triangle that merely passes near a
        // corner may be kept; rasterising clips it.
        if (std::max({a.x, b.x, c.x}) < cfg.bmin[0] || std::min({a.x, b.x, c.x}) > cfg.bmax[0] ||
            std::max({a.z, b.z, c.z}) < cfg.bmin[2] || std::min({a.z, b.z, c.z}) > cfg.bmax[2]) {
            continue;
        }
        // Each triangle brings its own three vertices, shared or not, so the second one kept uses
        // indices 3, 4 and 5.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3* v : {&a, &b, &c}) verts.insert(verts.end(), {v->x, v->y, v->z});
        tris.insert(tris.end(), {base, base + 1, base + 2});
        // Blocked triangles (area 0) are kept too, since they still form the solid walls and
        // ceilings that limit the space around them.
        areas.push_back(g.areas[t]);
        minY = std::min({minY, a.y, b.y, c.y});
        maxY = std::max({maxY, a.y, b.y, c.y});
    }
    if (areas.empty()) return false;
    // The margin gives flat ground a volume to be voxelised in: a floor at height 0 gets the range
    // -1 to 1.
    cfg.bmin[1] = minY - 1.0f;
    cfg.bmax[1] = maxY + 1.0f;
    return true;
}

// Marks the cells inside each footprint and height range as unwalkable. A volume that reaches no
// further than the border still counts, since erosion can carry its cut into the tile.
void MarkCarves(rcContext& ctx, const rcConfig& cfg, const std::vector<CarveVolume>& carves, rcCompactHeightfield& chf) {
    for (const CarveVolume& carve : carves) {
        if (carve.bounds.max().x < cfg.bmin[0] || carve.bounds.min().x > cfg.bmax[0] || carve.bounds.max().z < cfg.bmin[2] ||
            carve.bounds.min().z > cfg.bmax[2]) {
            continue;
        }
        std::vector<float> verts;
        for (const Vector3& v : carve.footprint) verts.insert(verts.end(), {v.x, v.y, v.z});
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(carve.footprint.size()), carve.minY, carve.maxY, RC_NULL_AREA, chf);
    }
}
}  // namespace

TileData BuildTile(const NavBuildConfig& config, int tx, int tz, const NavGeometry& geometry,
                   const std::vector<CarveVolume>& carves, const std::vector<LinkSpec>& links) {
    BuildContext ctx;
    rcConfig cfg = MakeConfig(config, tx, tz);
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    if (!GatherTriangles(geometry, cfg, verts, tris, areas)) return {};

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        return {};
    }
    // The order matters: the first filter makes low steps on walkable ground climbable, and the
    // next two then remove spans at drops and spans with too little headroom, including those the
    // first one let in.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    solid.reset();
    // Carving before erosion, so the cut grows by the agent radius like every wall does.
    MarkCarves(ctx, cfg, carves, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // Regions grow from the distance field, so it has to come after the last change to the
    // walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    // No contours means that no walkable ground is left, which is not an error and is not logged.
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) return {};
    if (mesh->npolys == 0) return {};

    // Recast areas are navigation areas + 1; Detour gets the area itself and a flag bit for it.
    for (int i = 0; i < mesh->npolys; ++i) {
        // Navigation area 2 arrives as 3, is stored as 2 and gets the flag 1 << 2 = 4, the bit
        // that NavMeshWorld::Filter selects. Flags are 16 bits wide, so areas from 16 up get 0.
        const int area = mesh->areas[i] > 0 ? mesh->areas[i] - 1 : 0;
        mesh->areas[i] = static_cast<unsigned char>(area);
        mesh->flags[i] = static_cast<unsigned short>(area < 16 ? 1u << area : 0u);
    }

    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned char> linkDirs, linkAreas;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned int> linkIds;
    // The whole list is offered to each tile; Detour stores just the links that start inside the
    // tile, so neighbours do not double them.
    for (const LinkSpec& link : links) {
        linkVerts.insert(linkVerts.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        linkRadii.push_back(link.radius);
        linkDirs.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkAreas.push_back(static_cast<unsigned char>(link.area));
        // A link that is not passable stays in the tile with flag 0, which no include mask
        // matches.
        linkFlags.push_back(static_cast<unsigned short>(link.passable && link.area < 16 ? 1u << link.area : 0u));
        linkIds.push_back(link.userId);
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(links.size());
    params.walkableHeight = config.agentHeight;
    params.walkableRadius = config.agentRadius;
    params.walkableClimb = config.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // These are the mesh's bounds and not those of cfg: Recast has already taken the border off
    // them, and Detour needs the bare tile.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    TileData tile;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
        Log::Error("[NavMesh] Build: tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be packed");
        return {};
    }
    return tile;
}

}  // namespace engine::detail

/*
 * Owns the Detour mesh, query and crowd and drives them each frame. Changes arrive as dirty
 * regions or as a request for a full rebuild; Update turns them into a set of tiles, BuildTiles
 * gathers the scene once for the set and rebuilds it, and the crowd is then stepped between the
 * agents' BeforeCrowd and AfterCrowd. Configure replaces all three Detour objects together, as
 * query and crowd point into the mesh, and _generation rises with each replacement or batch of
 * tiles.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
std::unique_ptr<NavMeshWorld>& TheWorld() {
    // The world unsubscribes from the collider event when it goes, so that event must be made
    // first: statics are destroyed in the reverse order of their making.
    (void)Collider::geometryChanged();
    static std::unique_ptr<NavMeshWorld> world;
    return world;
}
const bool s_registered = Statics::Register([] { TheWorld().reset(); });

// With Detour's 32-bit references, 4096 tiles take 12 bits and 1024 polygons take 10, which leaves
// 10 for the salt that exposes stale references. Detour accepts no fewer, so raising either limit
// makes the mesh's init fail.
constexpr int kMaxTiles = 4096;
constexpr int kMaxPolysPerTile = 1024;
constexpr int kMaxAgents = 1024;
constexpr float kMaxAgentRadius = 3.0f;
constexpr int kMaxNodes = 4096;
constexpr std::size_t kMaxDirtyRegions = 256;  // beyond this a full rebuild is cheaper to track

// Leaves the list as it is when the item is absent, so a second Remove does no harm.
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Detour reads three floats in a row, so x, y and z must stay adjacent in Vector3.
const float* Ptr(const Vector3& v) { return &v.x; }

// The four levels of avoidance, from cheap to thorough.
void SetUpAvoidance(dtCrowd& crowd) {
    // Starts from Detour's defaults in slot 0 and changes the sampling alone. The first level
    // tries 5 * 2 + 1 = 11 velocities in one pass, the last 7 * 3 + 1 = 22 in each of three
    // passes.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    const unsigned char levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = levels[i][0];
        params.adaptiveRings = levels[i][1];
        params.adaptiveDepth = levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}
}  // namespace

// Makes the world on first use and hooks its Update into the Navigation phase. The hook looks the
// world up through Peek each time, so it does nothing once the world is gone.
NavMeshWorld& NavMeshWorld::Get() {
    auto& world = TheWorld();
    if (!world) {
        world = std::make_unique<NavMeshWorld>();
        Runtime::AddHook(FramePhase::Navigation, HookOrder::NavAgents, [] {
            if (NavMeshWorld* w = Peek()) w->Update(Time::deltaTime());
        });
    }
    return *world;
}

// Returns null instead of making a world, which suits destructors and setters that may run before
// the first Get or after the world's end.
NavMeshWorld* NavMeshWorld::Peek() { return TheWorld().get(); }

NavMeshWorld::NavMeshWorld() {
    // Costs must be set before Configure, which copies them into the first crowd filter.
    std::fill(std::begin(_areaCosts), std::end(_areaCosts), 1.0f);
    Configure(NavMesh::buildSettings());
    _geometryToken = Collider::geometryChanged().Add([](const Bounds& region) {
        if (NavMeshWorld* world = Peek()) world->MarkDirty(region);
    });
}

NavMeshWorld::~NavMeshWorld() {
    // The event goes first so that no collider reports to a half-destroyed world. The mesh goes
    // last because crowd and query refer to it.
    Collider::geometryChanged().Remove(_geometryToken);
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

// Starts over with an empty mesh in the new cell and tile sizes; the tiles follow with the pending
// full rebuild.
void NavMeshWorld::Configure(const NavMeshBuildSettings& settings) {
    // Everything standing in the old crowd leaves it and comes back into the new one.
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(_agents)) agent->Unplace();
    const std::vector<NavMeshObstacle*> obstacles(_obstacles);
    for (NavMeshObstacle* obstacle : obstacles) obstacle->OnDisable();
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
    // The lower limits prevent division by zero when sizes are converted into cells. A voxelHeight
    // of 0 or less means half the cell size: cells of 0.2 get a height of 0.1. A tileSize of 8 is
    // raised to 16.
    _config.cellSize = std::max(settings.voxelSize, 0.01f);
    _config.cellHeight = settings.voxelHeight > 0.0f ? std::max(settings.voxelHeight, 0.005f) : _config.cellSize * 0.5f;
    _config.agentRadius = settings.agentRadius;
    _config.agentHeight = settings.agentHeight;
    _config.agentClimb = settings.agentClimb;
    _config.agentSlope = settings.agentSlope;
    _config.tileCells = std::clamp(settings.tileSize, 16, 1024);

    // The origin stays at zero, so Detour's tile (x, z) covers the same square that MakeConfig
    // computes from x * width and z * width.
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = _config.tileWidth();
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    _mesh = dtAllocNavMesh();
    _mesh->init(&params);
    _query = dtAllocNavMeshQuery();
    _query->init(_mesh, kMaxNodes);
    _crowd = dtAllocCrowd();
    _crowd->init(kMaxAgents, kMaxAgentRadius, _mesh);
    SetUpAvoidance(*_crowd);
    _crowdFilters.clear();
    CrowdFilter(NavMesh::AllAreas);
    _built.clear();
    _dirty.clear();
    _fullPending = true;
    ++_generation;
    // Comes after the new crowd's init, as OnEnable may add an agent to it. Regions that carving
    // obstacles mark here are ignored, since the full rebuild is already pending.
    for (NavMeshObstacle* obstacle : obstacles) obstacle->OnEnable();
}

// [SECTION] Registries -----------------------------------------------------------------------

void NavMeshWorld::Remove(NavMeshSurface& surface) { Erase(_surfaces, &surface); }
void NavMeshWorld::Remove(NavMeshAgent& agent) { Erase(_agents, &agent); }
void NavMeshWorld::Remove(OffMeshLink& link) { Erase(_links, &link); }
void NavMeshWorld::Remove(NavMeshObstacle& obstacle) { Erase(_obstacles, &obstacle); }

// [SECTION] Areas and filters ----------------------------------------------------------------

dtQueryFilter NavMeshWorld::Filter(int areaMask) const {
    // Bit n of the mask admits area n, matching the flags set by BuildTile: mask 5 admits areas 0
    // and 2. The upper 16 bits are cut off because polygon flags have 16.
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int area = 0; area < 32; ++area) filter.setAreaCost(area, _areaCosts[area]);
    return filter;
}

int NavMeshWorld::CrowdFilter(int areaMask) {
    // Agents with the same mask share a slot. Slots are handed out in order and kept until
    // Configure clears them, so each distinct mask ever used counts towards the limit.
    if (auto it = _crowdFilters.find(areaMask); it != _crowdFilters.end()) return it->second;
    const int slot = static_cast<int>(_crowdFilters.size());
    if (slot >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning(std::string(NavMesh::LOG_TAG) + "Agents: more than 16 area masks in use; mask " +
                     std::to_string(areaMask) + " walks all areas");
        return 0;
    }
    *_crowd->getEditableFilter(slot) = Filter(areaMask);
    _crowdFilters.emplace(areaMask, slot);
    return slot;
}

void NavMeshWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= 32) return;
    // Detour estimates the remaining cost from the straight distance; a cost below 1 would make
    // that estimate too high and could hide the cheapest path. So 0.5 is stored as 1.
    _areaCosts[area] = std::max(cost, 1.0f);
    // Crowd filters hold copies of the costs and need updating here, whereas Filter reads the
    // table afresh for each query.
    for (const auto& [mask, slot] : _crowdFilters) _crowd->getEditableFilter(slot)->setAreaCost(area, _areaCosts[area]);
}

// Stored costs are at least 1, so 0 clearly means an unknown area.
float NavMeshWorld::AreaCost(int area) const { return area >= 0 && area < 32 ? _areaCosts[area] : 0.0f; }

// [SECTION] Building -------------------------------------------------------------------------

void NavMeshWorld::MarkDirty(const Bounds& region) {
    // A pending full rebuild covers any region, so nothing more has to be recorded.
    if (_fullPending) return;
    if (_dirty.size() >= kMaxDirtyRegions) {
        _fullPending = true;
        _dirty.clear();
        return;
    }
    _dirty.push_back(region);
    // The delay counts from the latest change, so something that keeps moving keeps putting the
    // rebuild off. Unscaled time lets the wait run out even when the game's time scale is 0.
    _lastChange = Time::unscaledTime();
}

void NavMeshWorld::CollectGeometry(detail::NavGeometry& geometry, std::vector<detail::CarveVolume>& carves,
                                   std::vector<detail::LinkSpec>& links) const {
    // Keeps a collider covered by two surfaces from being added twice.
    std::set<const Collider*> seen;
    // Compared with the upward part of each triangle's normal. A slope limit of 45 degrees gives
    // 0.707: flat ground (1) passes, a 60 degree slope (0.5) is blocked, and so is a face that
    // points down.
    const float walkable = std::cos(_config.agentSlope * Mathf::Deg2Rad);
    for (const NavMeshSurface* surface : _surfaces) {
        if (!surface->isActiveAndEnabled()) continue;
        const std::vector<Collider*> candidates = surface->collectObjects() == NavMeshSurface::CollectObjects::All
                                                      ? FindObjectsOfType<Collider>()
                                                      : surface->GetComponentsInChildren<Collider>();
        // Shifted by one because 0 means blocked to Recast: area 0 becomes 1 and area 2 becomes 3,
        // while area 1 is turned into a blocker. BuildTile undoes the shift.
        const int recastArea = surface->defaultArea() == 1 ? 0 : surface->defaultArea() + 1;
        for (const Collider* c : candidates) {
            if (!seen.insert(c).second || !c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody() != nullptr ||
                dynamic_cast<const CharacterController*>(c) != nullptr ||
                (static_cast<unsigned int>(surface->layerMask()) & (1u << c->sceneObject().layer())) == 0 ||
                c->GetComponentInParent<NavMeshAgent>() != nullptr || c->GetComponentInParent<NavMeshObstacle>() != nullptr) {
                continue;
            }
            // Triangles are appended to the shared arrays, so areas are added from this index on.
            // This keeps one area per triangle, which GatherTriangles relies on.
            const std::size_t firstIndex = geometry.triangles.size();
            c->AppendTriangles(geometry.vertices, geometry.triangles);
            for (std::size_t t = firstIndex; t + 2 < geometry.triangles.size(); t += 3) {
                const Vector3& a = geometry.vertices[static_cast<std::size_t>(geometry.triangles[t])];
                const Vector3& b = geometry.vertices[static_cast<std::size_t>(geometry.triangles[t + 1])];
                const Vector3& cc = geometry.vertices[static_cast<std::size_t>(geometry.triangles[t + 2])];
                const Vector3 normal = Vector3::Cross(b - a, cc - a).normalized();
                geometry.areas.push_back(normal.y >= walkable ? static_cast<std::uint8_t>(recastArea) : 0);
            }
        }
    }
    for (const NavMeshObstacle* obstacle : _obstacles) {
        if (!obstacle->isActiveAndEnabled() || !obstacle->carving()) continue;
        detail::CarveVolume carve;
        obstacle->Footprint(carve.footprint, carve.minY, carve.maxY);
        carve.bounds = obstacle->WorldBounds();
        carves.push_back(std::move(carve));
    }
    for (const OffMeshLink* link : _links) {
        if (!link->isActiveAndEnabled() || link->startTransform() == nullptr || link->endTransform() == nullptr) continue;
        detail::LinkSpec spec;
        spec.start = link->startTransform()->position();
        spec.end = link->endTransform()->position();
        // How far from each end Detour looks for mesh to join: an agent radius of 0.5 gives 1.
        spec.radius = _config.agentRadius * 2.0f;
        spec.bidirectional = link->biDirectional();
        spec.area = std::clamp(link->area(), 0, 31);
        // A link that is not activated is still built, just without a flag, so paths do not use
        // it.
        spec.passable = link->activated();
        spec.userId = static_cast<unsigned int>(link->GetInstanceID());
        links.push_back(spec);
    }
}

void NavMeshWorld::TilesUnder(const Bounds& region, std::set<std::pair<int, int>>& tiles) const {
    // A tile reads geometry up to its border, so changes that far outside it matter too.
    const float border = (std::ceil(_config.agentRadius / _config.cellSize) + 4.0f) * _config.cellSize;
    // With a tile width of 21.33 and a border of about 1.2, a change from x = 21 to 22 touches
    // tiles 0 and 1. Floor is needed below zero, where a plain cast would put -0.5 into tile 0
    // instead of -1.
    const float width = _config.tileWidth();
    const int x0 = static_cast<int>(std::floor((region.min().x - border) / width));
    const int x1 = static_cast<int>(std::floor((region.max().x + border) / width));
    const int z0 = static_cast<int>(std::floor((region.min().z - border) / width));
    const int z1 = static_cast<int>(std::floor((region.max().z + border) / width));
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) tiles.emplace(x, z);
    }
}

void NavMeshWorld::BuildTiles(const std::set<std::pair<int, int>>& tiles) {
    detail::NavGeometry geometry;
    std::vector<detail::CarveVolume> carves;
    std::vector<detail::LinkSpec> links;
    // Gathered once for the whole batch, since walking the scene for each tile would repeat the
    // same work.
    CollectGeometry(geometry, carves, links);
    for (const auto& [x, z] : tiles) {
        // The old tile has to go first, because Detour refuses a tile where one already stands.
        // Detour frees its data, which it took over through DT_TILE_FREE_DATA.
        if (const dtTileRef old = _mesh->getTileRefAt(x, z, 0); old != 0) _mesh->removeTile(old, nullptr, nullptr);
        _built.erase({x, z});
        detail::TileData tile = detail::BuildTile(_config, x, z, geometry, carves, links);
        ++_tileBuilds;
        // An empty tile leaves its place bare and stays out of _built.
        if (tile.data == nullptr) continue;
        if (dtStatusFailed(_mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Detour takes ownership only when addTile succeeds, so after a failure the data must
            // be freed here.
            dtFree(tile.data);
            Log::Error(std::string(NavMesh::LOG_TAG) + "Build: tile " + std::to_string(x) + "," + std::to_string(z) +
                       " does not fit (too many polygons or tiles)");
            continue;
        }
        _built.emplace(x, z);
    }
    ++_generation;
}

void NavMeshWorld::RebuildAll() {
    // Cleared first, as the full rebuild covers all the regions recorded so far.
    _fullPending = false;
    _dirty.clear();
    // This pass serves to find how far the geometry reaches; BuildTiles gathers its own.
    detail::NavGeometry geometry;
    std::vector<detail::CarveVolume> carves;
    std::vector<detail::LinkSpec> links;
    CollectGeometry(geometry, carves, links);
    // A copy is needed, because BuildTiles changes _built while it goes through the tiles. With no
    // geometry left, these tiles are still visited and so removed.
    std::set<std::pair<int, int>> tiles(_built);  // old tiles go even when nothing replaces them
    if (!geometry.vertices.empty()) {
        Bounds all(geometry.vertices.front(), Vector3::zero());
        for (const Vector3& v : geometry.vertices) all.Encapsulate(v);
        TilesUnder(all, tiles);
    }
    BuildTiles(tiles);
}

void NavMeshWorld::EnsureBuilt() {
    // Regions marked dirty do not count here; they wait for their delay in Update.
    if (_fullPending) RebuildAll();
}

// [SECTION] Queries --------------------------------------------------------------------------

dtPolyRef NavMeshWorld::Nearest(const Vector3& position, const Vector3& extents, int areaMask, Vector3& nearest) {
    // Returns 0 when no polygon that the mask admits lies within extents, which are half sizes.
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    // Starts at the position itself, so that nearest gets this value if the search succeeds
    // without finding a polygon. If the search fails, nearest is left untouched.
    float point[3] = {position.x, position.y, position.z};
    if (dtStatusFailed(_query->findNearestPoly(Ptr(position), Ptr(extents), &filter, &ref, point))) return 0;
    nearest = {point[0], point[1], point[2]};
    return ref;
}

float NavMeshWorld::PathLength(const Vector3& from, const Vector3& to, int areaMask) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Searches half a unit sideways but a full agent height up and down, so a point at body height
    // still finds its floor.
    const Vector3 extents(0.5f, _config.agentHeight, 0.5f);
    Vector3 a, b;
    const dtPolyRef start = Nearest(from, extents, areaMask, a);
    const dtPolyRef end = Nearest(to, extents, areaMask, b);
    if (start == 0 || end == 0) return kInfinity;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef polys[256];
    int count = 0;
    if (dtStatusFailed(_query->findPath(start, end, Ptr(a), Ptr(b), &filter, polys, &count, 256)) || count == 0) return kInfinity;
    float straight[64 * 3];
    int corners = 0;
    _query->findStraightPath(Ptr(a), Ptr(b), polys, count, straight, nullptr, nullptr, &corners, 64);
    float length = 0.0f;
    // Sums the pieces between corners: (0, 0, 0), (3, 0, 0), (3, 0, 4) gives 3 + 4 = 7. Fewer than
    // two corners give 0.
    for (int i = 1; i < corners; ++i) {
        length += Vector3::Distance({straight[i * 3 - 3], straight[i * 3 - 2], straight[i * 3 - 1]},
                                    {straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    }
    return length;
}

// [SECTION] The frame ------------------------------------------------------------------------

void NavMeshWorld::UpdateObstacles() {
    for (NavMeshObstacle* obstacle : _obstacles) {
        const Bounds now = obstacle->WorldBounds();
        // Movement is found by comparing boxes each frame. Storing the new box right away means
        // that an obstacle at rest marks nothing further and its rebuild delay can run out.
        if (obstacle->carving() && obstacle->isActiveAndEnabled() && now != obstacle->_builtBounds) {
            MarkDirty(obstacle->_builtBounds);
            MarkDirty(now);
            obstacle->_builtBounds = now;
        }
        if (obstacle->_crowdIndex >= 0) {
            // The avoidance stand-in stays pinned to the obstacle.
            dtCrowdAgent* stand = _crowd->getEditableAgent(obstacle->_crowdIndex);
            const Vector3 centre = now.center();
            stand->npos[0] = centre.x;
            stand->npos[2] = centre.z;
            dtVset(stand->vel, 0, 0, 0);
        }
    }
    for (OffMeshLink* link : _links) {
        if (!link->autoUpdatePositions || link->startTransform() == nullptr || link->endTransform() == nullptr) continue;
        if (link->startTransform()->position() != link->_builtStart || link->endTransform()->position() != link->_builtEnd) {
            link->Changed();
        }
    }
}

void NavMeshWorld::Update(float deltaTime) {
    if (_fullPending) {
        RebuildAll();
    } else if (!_dirty.empty() && Time::unscaledTime() - _lastChange >= rebuildDelay) {
        // A set, so a tile under several dirty regions is built once.
        std::set<std::pair<int, int>> tiles;
        for (const Bounds& region : _dirty) TilesUnder(region, tiles);
        _dirty.clear();
        BuildTiles(tiles);
    }
    UpdateObstacles();
    // The frame's agents, copied into a buffer kept between frames: the list may change meanwhile.
    _frameAgents.assign(_agents.begin(), _agents.end());
    // All agents prepare before the step and read their results after it, so each is simulated
    // against the same state of the others.
    for (NavMeshAgent* agent : _frameAgents) agent->BeforeCrowd();
    // With no time passed the simulation is skipped, though the agents' own steps still run.
    if (deltaTime > 0.0f) _crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : _frameAgents) agent->AfterCrowd(deltaTime);
}

}  // namespace engine

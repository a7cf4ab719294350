#pragma once
// Engine-internal: the Detour mesh, query and crowd behind NavMesh and the agents, the tiles
// waiting to be rebuilt, and the per-frame update. Game code uses NavMesh and the components.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Event.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class OffMeshLink;

class NavMeshWorld {
public:
    /// The world, created with its frame hook on first use.
    static NavMeshWorld& Get();
    /// The world if it exists.
    static NavMeshWorld* Peek();

    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    [[nodiscard]] dtNavMesh& mesh() { return *_mesh; }
    [[nodiscard]] dtNavMeshQuery& query() { return *_query; }
    [[nodiscard]] dtCrowd& crowd() { return *_crowd; }
    [[nodiscard]] const detail::NavBuildConfig& config() const { return _config; }
    void Configure(const NavMeshBuildSettings& settings);

    /// Builds what is due: everything when nothing is built yet, else nothing (queries use it).
    void EnsureBuilt();
    /// Rebuilds every tile now.
    void RebuildAll();
    /// Marks the tiles under `region` for the next quiet rebuild.
    void MarkDirty(const Bounds& region);
    /// Asks for a full rebuild at the next update (surfaces and settings changed).
    void MarkAllDirty() { _fullPending = true; }
    /// Bumps on every rebuild, so agents off the mesh try again.
    [[nodiscard]] std::uint32_t generation() const { return _generation; }
    [[nodiscard]] int tileBuilds() const { return _tileBuilds; }

    /// A filter for `areaMask` with the current area costs.
    [[nodiscard]] dtQueryFilter Filter(int areaMask) const;
    /// The crowd's filter slot for `areaMask` (slot 0 when all 16 are taken).
    int CrowdFilter(int areaMask);
    void SetAreaCost(int area, float cost);
    [[nodiscard]] float AreaCost(int area) const;
    float rebuildDelay = 0.25f;

    void Add(NavMeshSurface& surface) { _surfaces.push_back(&surface); }
    void Remove(NavMeshSurface& surface);
    void Add(NavMeshAgent& agent) { _agents.push_back(&agent); }
    void Remove(NavMeshAgent& agent);
    void Add(OffMeshLink& link) { _links.push_back(&link); }
    void Remove(OffMeshLink& link);
    void Add(NavMeshObstacle& obstacle) { _obstacles.push_back(&obstacle); }
    void Remove(NavMeshObstacle& obstacle);

    /// The frame's work: due rebuilds, moved links and obstacles, then the crowd and agents.
    void Update(float deltaTime);

    /// The mesh point nearest `position` within `extents`; 0 when there is none.
    dtPolyRef Nearest(const Vector3& position, const Vector3& extents, int areaMask, Vector3& nearest);
    /// Length of the straight path between two mesh points; infinite when there is none.
    float PathLength(const Vector3& from, const Vector3& to, int areaMask);

private:
    void CollectGeometry(detail::NavGeometry& geometry, std::vector<detail::CarveVolume>& carves, std::vector<detail::LinkSpec>& links) const;
    void BuildTiles(const std::set<std::pair<int, int>>& tiles);
    void TilesUnder(const Bounds& region, std::set<std::pair<int, int>>& tiles) const;
    void UpdateObstacles();

    detail::NavBuildConfig _config;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    std::set<std::pair<int, int>> _built;
    std::vector<Bounds> _dirty;
    float _lastChange = 0.0f;
    bool _fullPending = true;
    std::uint32_t _generation = 1;
    int _tileBuilds = 0;
    float _areaCosts[32];
    std::map<int, int> _crowdFilters;
    std::vector<NavMeshSurface*> _surfaces;
    std::vector<NavMeshAgent*> _agents;
    std::vector<NavMeshAgent*> _frameAgents;  ///< the agents one Update walks
    std::vector<OffMeshLink*> _links;
    std::vector<NavMeshObstacle*> _obstacles;
    EventToken _geometryToken = 0;
};

}  // namespace engine

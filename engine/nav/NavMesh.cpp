/*
 * Answers navigation mesh queries by handing them to the single NavMeshWorld and turning Detour's
 * results into engine types. The two position queries get the world and call EnsureBuilt before
 * they search. The polygon and tile counts only peek at it and report 0 when there is none. Build
 * settings and rebuild delay live here in function statics, so they can be set without a world,
 * and are passed on when one exists.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include "engine/base/Statics.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {
NavMeshBuildSettings& Settings() {
    static NavMeshBuildSettings settings;
    return settings;
}
float& Delay() {
    static float delay = 0.25f;
    return delay;
}
// Puts both values back to their starting state; the 0.25 has to match the one in Delay().
const bool s_registered = Statics::Register([] {
    Settings() = NavMeshBuildSettings{};
    Delay() = 0.25f;
});

// Detour reads three consecutive floats from this pointer, so x, y and z must stay adjacent and in
// that order.
const float* Ptr(const Vector3& v) { return &v.x; }
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

void NavMesh::Rebuild() { NavMeshWorld::Get().RebuildAll(); }

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = {kInfinity, kInfinity, kInfinity};
    // Written as a negation so that NaN is rejected along with zero and negative distances.
    if (!(maxDistance > 0.0f)) return false;
    NavMeshWorld& world = NavMeshWorld::Get();
    world.EnsureBuilt();
    Vector3 nearest;
    const dtPolyRef ref = world.Nearest(sourcePosition, {maxDistance, maxDistance, maxDistance}, areaMask, nearest);
    if (ref == 0) return false;
    const float distance = Vector3::Distance(sourcePosition, nearest);
    // The search extents form a box, whose corners lie farther off than maxDistance. With
    // maxDistance 1, a point offset by (0.9, 0, 0.9) is about 1.27 away and is refused here.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    world.mesh().getPolyArea(ref, &area);
    hit.position = nearest;
    hit.normal = Vector3::up();
    hit.distance = distance;
    // Area 2 gives mask 4. The bound keeps the shift within the 32 bits of the mask.
    hit.mask = area < 32 ? static_cast<int>(1u << area) : 0;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavMeshWorld& world = NavMeshWorld::Get();
    world.EnsureBuilt();
    // With agentRadius 0.5, both ends may snap up to 2 m along x and z.
    const float reach = world.config().agentRadius * 4.0f;
    const Vector3 extents(reach, world.config().agentHeight, reach);
    Vector3 from, to;
    const dtPolyRef start = world.Nearest(source, extents, areaMask, from);
    const dtPolyRef end = world.Nearest(target, extents, areaMask, to);
    if (start == 0 || end == 0) return false;
    const dtQueryFilter filter = world.Filter(areaMask);
    dtPolyRef polys[256];
    int count = 0;
    if (dtStatusFailed(world.query().findPath(start, end, Ptr(from), Ptr(to), &filter, polys, &count, 256)) || count == 0) return false;
    Vector3 goal = to;
    if (polys[count - 1] != end) {
        // Partial: walk to the point of the last polygon nearest the target.
        world.query().closestPointOnPoly(polys[count - 1], Ptr(to), &goal.x, nullptr);
    }
    float corners[256 * 3];
    int cornerCount = 0;
    world.query().findStraightPath(Ptr(from), Ptr(goal), polys, count, corners, nullptr, nullptr, &cornerCount, 256);
    // Corners are packed as x, y, z triples, so corner 2 starts at index 6.
    for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = polys[count - 1] == end ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return 0;
    if (name == "Not Walkable") return 1;
    if (name == "Jump") return 2;
    return -1;
}

void NavMesh::SetAreaCost(int area, float cost) { NavMeshWorld::Get().SetAreaCost(area, cost); }
float NavMesh::GetAreaCost(int area) { return NavMeshWorld::Get().AreaCost(area); }

NavMeshBuildSettings NavMesh::buildSettings() { return Settings(); }

void NavMesh::buildSettings(const NavMeshBuildSettings& settings) {
    Settings() = settings;
    if (NavMeshWorld* world = NavMeshWorld::Peek()) world->Configure(settings);
}

int NavMesh::polygonCount() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr) return 0;
    const dtNavMesh& mesh = world->mesh();
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Unused tile slots have no header.
        if (tile == nullptr || tile->header == nullptr) continue;
        // Detour stores each off-mesh connection as a polygon too: 12 polygons with 2 connections
        // add 10.
        count += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return count;
}

float NavMesh::rebuildDelay() { return Delay(); }

void NavMesh::rebuildDelay(float seconds) {
    Delay() = seconds < 0.0f ? 0.0f : seconds;
    // The world gets the clamped value, not the raw argument.
    if (NavMeshWorld* world = NavMeshWorld::Peek()) world->rebuildDelay = Delay();
}

int NavMesh::tileBuildCount() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    return world != nullptr ? world->tileBuilds() : 0;
}

}  // namespace engine

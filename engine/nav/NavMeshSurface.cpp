/*
 * Connects a surface to NavMeshWorld: enabling it registers it, disabling it takes it out, and
 * either asks for a full rebuild, as does a change to what it collects. The surface builds nothing
 * itself; the world reads its settings while gathering geometry.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

ISLE_REGISTER_TYPE(NavMeshBuildSettings, "engine.NavMeshBuildSettings") {
    type.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
        .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
        .Field("voxelSize", &NavMeshBuildSettings::voxelSize)
        .Field("voxelHeight", &NavMeshBuildSettings::voxelHeight)
        .Field("tileSize", &NavMeshBuildSettings::tileSize);
}

// The first three go through setters, so loading them asks for a rebuild. The last two are plain
// fields that take effect when the surface is next enabled.
ISLE_REGISTER_TYPE(NavMeshSurface, "engine.NavMeshSurface") {
    type.Base<Behaviour>()
        .Property<NavMeshSurface::CollectObjects>(
            "collectObjects", [](const NavMeshSurface& s) { return s.collectObjects(); },
            [](NavMeshSurface& s, const NavMeshSurface::CollectObjects& v) { s.collectObjects(v); })
        .Property<int>("layerMask", [](const NavMeshSurface& s) { return s.layerMask(); },
                       [](NavMeshSurface& s, const int& v) { s.layerMask(v); })
        .Property<int>("defaultArea", [](const NavMeshSurface& s) { return s.defaultArea(); },
                       [](NavMeshSurface& s, const int& v) { s.defaultArea(v); })
        .Field("overrideBuildSettings", &NavMeshSurface::overrideBuildSettings)
        .Field("buildSettings", &NavMeshSurface::buildSettings);
}

namespace {
// Without a world there is nothing to rebuild, and a setter should not create one.
void Changed() {
    if (NavMeshWorld* world = NavMeshWorld::Peek()) world->MarkAllDirty();
}
}  // namespace

void NavMeshSurface::collectObjects(CollectObjects value) {
    _collect = value;
    Changed();
}

void NavMeshSurface::layerMask(int value) {
    _layerMask = value;
    Changed();
}

void NavMeshSurface::defaultArea(int value) {
    // Areas index a table of 32 costs, so 40 becomes 31 and -3 becomes 0.
    _defaultArea = value < 0 ? 0 : (value > 31 ? 31 : value);
    Changed();
}

void NavMeshSurface::BuildNavMesh() {
    NavMeshWorld& world = NavMeshWorld::Get();
    // Rebuilds at once and from all registered surfaces, not just this one.
    world.rebuildDelay = NavMesh::rebuildDelay();
    world.RebuildAll();
}

NavMeshSurface::~NavMeshSurface() {
    // Removal is harmless if OnDisable has already done it.
    if (NavMeshWorld* world = NavMeshWorld::Peek()) world->Remove(*this);
}

void NavMeshSurface::OnEnable() {
    // Settings come before Get(), because a newly made world configures itself from
    // NavMesh::buildSettings(). Equal settings are not applied again.
    if (overrideBuildSettings && !(NavMesh::buildSettings() == buildSettings)) NavMesh::buildSettings(buildSettings);
    NavMeshWorld& world = NavMeshWorld::Get();
    world.rebuildDelay = NavMesh::rebuildDelay();
    world.Add(*this);
    world.MarkAllDirty();
}

void NavMeshSurface::OnDisable() {
    if (NavMeshWorld* world = NavMeshWorld::Peek()) {
        world->Remove(*this);
        world->MarkAllDirty();
    }
}

}  // namespace engine

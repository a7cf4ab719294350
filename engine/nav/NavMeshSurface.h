#pragma once
// Marks where the navigation mesh comes from: the static solid colliders of the whole scene or
// of this object's children, on the layers in layerMask, walkable as defaultArea. Colliders
// that belong to a rigid body, triggers, character controllers and objects carrying an agent
// or obstacle are left out. Enabling or disabling a surface rebuilds the mesh.

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Behaviour {
public:
    enum class CollectObjects { All = 0, Children = 2 };

    [[nodiscard]] CollectObjects collectObjects() const { return _collect; }
    void collectObjects(CollectObjects value);
    /// Layers whose colliders count. [Usual: all]
    [[nodiscard]] int layerMask() const { return _layerMask; }
    void layerMask(int value);
    /// Area given to this surface's geometry. [Usual: 0 "Walkable"]
    [[nodiscard]] int defaultArea() const { return _defaultArea; }
    void defaultArea(int value);

    /// When set, enabling this surface makes `buildSettings` the mesh's build settings, so a
    /// scene can choose its cell size and agent size in data.
    bool overrideBuildSettings = false;
    NavMeshBuildSettings buildSettings;

    /// Rebuilds the mesh now.
    void BuildNavMesh();

    ~NavMeshSurface() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CollectObjects _collect = CollectObjects::All;
    int _layerMask = -1;
    int _defaultArea = 0;
};

}  // namespace engine

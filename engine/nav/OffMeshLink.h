#pragma once
// A hand-placed connection between two points of the navigation mesh (a jump, a gap): agents
// plan through it, and stop on it until code completes it when autoTraverseOffMeshLink is off.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class OffMeshLink : public Behaviour {
public:
    [[nodiscard]] Transform* startTransform() const { return _start.get(); }
    void startTransform(Transform* value);
    [[nodiscard]] Transform* endTransform() const { return _end.get(); }
    void endTransform(Transform* value);
    /// Walkable both ways. [Usual: true]
    [[nodiscard]] bool biDirectional() const { return _biDirectional; }
    void biDirectional(bool value);
    /// Area of the link. [Usual: 2 "Jump"]
    [[nodiscard]] int area() const { return _area; }
    void area(int value);
    /// An inactive link stays in the mesh but nobody plans through it.
    [[nodiscard]] bool activated() const { return _activated; }
    void activated(bool value);
    /// Follow the end transforms when they move (checked every frame). [Usual: false]
    bool autoUpdatePositions = false;

    /// Puts the link back into the mesh from its current end positions.
    void UpdatePositions();

    ~OffMeshLink() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void Changed();
    Ref<Transform> _start;
    Ref<Transform> _end;
    bool _biDirectional = true;
    int _area = 2;
    bool _activated = true;
    Vector3 _builtStart, _builtEnd;
    bool _registered = false;
};

}  // namespace engine

/*
 * Makes an obstacle known to NavMeshWorld in one of two ways: a carving one marks its box dirty so
 * that the tiles there are rebuilt, while any other puts an immobile agent into the crowd.
 * Footprint works out the shape in world space, WorldBounds boxes it, and _builtBounds remembers
 * the box last reported. _crowdIndex is valid for one particular crowd, so NavMeshWorld disables
 * obstacles before it replaces the crowd and enables them afterwards.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

// Values go through the setters, so data loaded this way is clamped and reported like a change
// made from code.
ISLE_REGISTER_TYPE(NavMeshObstacle, "engine.NavMeshObstacle") {
    type.Base<Behaviour>()
        .Property<NavMeshObstacle::Shape>("shape", [](const NavMeshObstacle& o) { return o.shape(); },
                                          [](NavMeshObstacle& o, const NavMeshObstacle::Shape& v) { o.shape(v); })
        .Property<Vector3>("center", [](const NavMeshObstacle& o) { return o.center(); },
                           [](NavMeshObstacle& o, const Vector3& v) { o.center(v); })
        .Property<Vector3>("size", [](const NavMeshObstacle& o) { return o.size(); },
                           [](NavMeshObstacle& o, const Vector3& v) { o.size(v); })
        .Property<float>("radius", [](const NavMeshObstacle& o) { return o.radius(); },
                         [](NavMeshObstacle& o, const float& v) { o.radius(v); })
        .Property<float>("height", [](const NavMeshObstacle& o) { return o.height(); },
                         [](NavMeshObstacle& o, const float& v) { o.height(v); })
        .Property<bool>("carving", [](const NavMeshObstacle& o) { return o.carving(); },
                        [](NavMeshObstacle& o, const bool& v) { o.carving(v); });
}

void NavMeshObstacle::shape(Shape value) { _shape = value; Changed(); }
void NavMeshObstacle::center(const Vector3& value) { _center = value; Changed(); }
// Negative sizes become zero per axis: (-1, 2, 3) is stored as (0, 2, 3).
void NavMeshObstacle::size(const Vector3& value) { _size = Vector3::Max(value, Vector3::zero()); Changed(); }
void NavMeshObstacle::radius(float value) { _radius = std::max(0.0f, value); Changed(); }
void NavMeshObstacle::height(float value) { _height = std::max(0.0f, value); Changed(); }

void NavMeshObstacle::carving(bool value) {
    if (_carving == value) return;
    _carving = value;
    if (_registered) {
        OnDisable();  // swaps between cutting the mesh and the avoidance stand-in
        OnEnable();
    }
}

// Replaces the contents of corners with a convex outline at the height of the centre, its points
// in order round the edge, as Recast's polygon marking needs.
void NavMeshObstacle::Footprint(std::vector<Vector3>& corners, float& minY, float& maxY) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 centre = t.TransformPoint(_center);
    corners.clear();
    if (_shape == Shape::Box) {
        // A size of (2, 1, 4) with scale (1, 3, 1) gives half sizes (1, 1.5, 2); with the centre
        // at height 5, minY is 3.5 and maxY 6.5. The absolute values keep a mirrored object from
        // turning the range upside down.
        const Vector3 h = Vector3::Scale(_size, scale) * 0.5f;
        const Vector3 right = t.rotation() * Vector3(std::fabs(h.x), 0, 0);
        const Vector3 forward = t.rotation() * Vector3(0, 0, std::fabs(h.z));
        corners = {centre - right - forward, centre - right + forward, centre + right + forward, centre + right - forward};
        for (Vector3& c : corners) c.y = centre.y;
        const float halfHeight = std::fabs(h.y);
        minY = centre.y - halfHeight;
        maxY = centre.y + halfHeight;
        return;
    }
    // The capsule is cut as a 12-sided polygon, one corner per 30 degrees, with the larger
    // horizontal scale: radius 0.5 under scale (2, 1, 3) gives 1.5.
    const float r = _radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 12.0f;
        corners.emplace_back(centre.x + r * std::cos(a), centre.y, centre.z + r * std::sin(a));
    }
    const float halfHeight = _height * std::fabs(scale.y) * 0.5f;
    minY = centre.y - halfHeight;
    maxY = centre.y + halfHeight;
}

Bounds NavMeshObstacle::WorldBounds() const {
    std::vector<Vector3> corners;
    float minY = 0.0f, maxY = 0.0f;
    Footprint(corners, minY, maxY);
    // Footprint yields 4 or 12 corners, so front() exists. The corners are flat; the two points
    // added last stretch the box to minY and maxY without widening it.
    Bounds bounds(corners.front(), Vector3::zero());
    for (const Vector3& c : corners) bounds.Encapsulate(c);
    bounds.Encapsulate(Vector3(bounds.center().x, minY, bounds.center().z));
    bounds.Encapsulate(Vector3(bounds.center().x, maxY, bounds.center().z));
    return bounds;
}

// Does nothing when the obstacle was already disabled, as _registered is false by then.
NavMeshObstacle::~NavMeshObstacle() { OnDisable(); }

void NavMeshObstacle::Changed() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || !_registered || !_carving) return;
    // Both places need rebuilding: the old box to fill the former hole, the new one to cut the
    // next.
    world->MarkDirty(_builtBounds);
    _builtBounds = WorldBounds();
    world->MarkDirty(_builtBounds);
}

void NavMeshObstacle::OnEnable() {
    NavMeshWorld& world = NavMeshWorld::Get();
    world.Add(*this);
    _registered = true;
    _builtBounds = WorldBounds();
    if (_carving) {
        world.MarkDirty(_builtBounds);
        return;
    }
    // Not carving: a standing agent others steer around.
    dtCrowdAgentParams params{};
    // The wider horizontal half size becomes the radius, capped at the 3.0 for which the crowd is
    // set up. Half sizes of 1 and 2 give a radius of 2 and a query range of 8. Maximum speed stays
    // 0, and so does the filter type, the slot that holds all areas.
    const Vector3 extent = _builtBounds.extents();
    params.radius = std::min(std::max(extent.x, extent.z), 3.0f);
    params.height = std::max(_builtBounds.size().y, 0.1f);
    params.collisionQueryRange = params.radius * 4.0f;
    params.pathOptimizationRange = params.radius * 4.0f;
    params.updateFlags = 0;
    const Vector3 centre = _builtBounds.center();
    _crowdIndex = world.crowd().addAgent(&centre.x, &params);
}

void NavMeshObstacle::OnDisable() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || !_registered) return;
    // Uses the box last reported, because the object may have moved since then.
    if (_carving) world->MarkDirty(_builtBounds);
    if (_crowdIndex >= 0) world->crowd().removeAgent(_crowdIndex);
    _crowdIndex = -1;
    world->Remove(*this);
    _registered = false;
}

}  // namespace engine

/*
 * Sizes a sphere from its radius and the object's scale for collision, point tests and triangle
 * output, all through ScaledRadius so that the three agree.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

ISLE_REGISTER_TYPE(SphereCollider, "engine.SphereCollider") {
    type.Base<Collider>()
        .Property<Vector3>("center", [](const SphereCollider& c) { return c.center(); },
                           [](SphereCollider& c, const Vector3& v) { c.center(v); })
        .Property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                         [](SphereCollider& c, const float& v) { c.radius(v); });
}

void SphereCollider::center(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

// Clamps negatives to 0; ContainsLocal squares the radius, so a stored -2 would act like 2 there.
void SphereCollider::radius(float value) {
    _radius = Mathf::Max(0.0f, value);
    ShapeChanged();
}

// The absolute values keep a mirrored axis from shrinking the result: radius 0.5 at scale (1, -3,
// 2) gives 1.5.
float SphereCollider::ScaledRadius(const Vector3& scale) const {
    return _radius * Mathf::Max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

detail::OwnedShape SphereCollider::BuildShape(const Vector3& scale) const {
    detail::OwnedShape owned;
    // The centre plays no part here; it is handed out separately by LocalCenter.
    owned.shape = detail::SharedPrimitive(detail::PrimitiveKind::Sphere, Vector3(ScaledRadius(scale), 0, 0));
    return owned;
}

// Expects a point relative to the sphere's centre with scale already applied; the surface counts
// as inside.
bool SphereCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    const float r = ScaledRadius(scale);
    return point.sqrMagnitude() <= r * r;
}

void SphereCollider::AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                          std::vector<int>& indices) const {
    detail::AppendSphereTriangles(ScaledRadius(scale), vertices, indices);
}

}  // namespace engine

/*
 * Builds the same capsule in three forms: a physics shape, a point test and a triangle list. Each
 * first passes the stored dimensions through ScaledSize, so all agree on the scaled radius and
 * height. The geometry is made along y, and AxisTurn supplies the rotation that lays it along the
 * chosen axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

ISLE_REGISTER_TYPE(CapsuleCollider, "engine.CapsuleCollider") {
    type.Base<Collider>()
        .Property<Vector3>("center", [](const CapsuleCollider& c) { return c.center(); },
                           [](CapsuleCollider& c, const Vector3& v) { c.center(v); })
        .Property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                         [](CapsuleCollider& c, const float& v) { c.radius(v); })
        .Property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                         [](CapsuleCollider& c, const float& v) { c.height(v); })
        .Property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                       [](CapsuleCollider& c, const int& v) { c.direction(v); });
}

void CapsuleCollider::center(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::radius(float value) {
    _radius = Mathf::Max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    _height = Mathf::Max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::direction(int value) {
    // Out-of-range values move to the nearest axis, so 7 is stored as 2 and -1 as 0.
    _direction = Mathf::Clamp(value, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::ScaledSize(float radius, float height, int direction, const Vector3& scale,
                                 float& scaledRadius, float& scaledHeight) {
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float along = direction == 0 ? sx : (direction == 2 ? sz : sy);
    // The cross-section must stay round, so the larger of the two scales across the axis sets the
    // radius. Radius 0.5 and height 2 along y with scale (2, 3, 1) become radius 1 and height 6.
    const float across = direction == 0 ? Mathf::Max(sy, sz) : (direction == 2 ? Mathf::Max(sx, sy) : Mathf::Max(sx, sz));
    scaledRadius = radius * across;
    // The height never drops below the diameter, which keeps the cylinder length in BuildShape
    // from going negative. In the example above, a y scale of 0.5 would give height 1, raised to
    // 2: a sphere.
    scaledHeight = Mathf::Max(height * along, 2.0f * scaledRadius);
}

bool CapsuleCollider::CapsuleContains(const Vector3& point, float radius, float height) {
    // Half the length of the inner segment joining the two end-sphere centres. A point is inside
    // when its nearest point on that segment is within the radius. With radius 0.5 and height 2,
    // half is 0.5, so (0, 0.9, 0) lies 0.4 away and is inside.
    const float half = Mathf::Max(0.0f, height * 0.5f - radius);
    const Vector3 nearest(0.0f, Mathf::Clamp(point.y, -half, half), 0.0f);
    return (point - nearest).sqrMagnitude() <= radius * radius;
}

Quaternion CapsuleCollider::AxisTurn(int direction) {
    if (direction == 0) return Quaternion::FromToRotation(Vector3::up(), Vector3::right());
    if (direction == 2) return Quaternion::FromToRotation(Vector3::up(), Vector3::forward());
    return Quaternion::identity();
}

detail::OwnedShape CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r = 0.0f, h = 0.0f;
    ScaledSize(_radius, _height, _direction, scale, r, h);
    detail::OwnedShape owned;
    // The primitive takes the length of the cylindrical part, not the total height: radius 0.5 and
    // height 2 pass 1.
    owned.shape = detail::SharedPrimitive(detail::PrimitiveKind::Capsule, Vector3(r, h - 2.0f * r, 0));
    return owned;
}

bool CapsuleCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    float r = 0.0f, h = 0.0f;
    ScaledSize(_radius, _height, _direction, scale, r, h);
    return CapsuleContains(point, r, h);
}

void CapsuleCollider::AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                           std::vector<int>& indices) const {
    float r = 0.0f, h = 0.0f;
    ScaledSize(_radius, _height, _direction, scale, r, h);
    detail::AppendCapsuleTriangles(r, h, vertices, indices);
}

}  // namespace engine

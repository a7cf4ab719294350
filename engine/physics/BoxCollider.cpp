/*
 * Supplies the box geometry the collider base works with: a physics shape, a point test and a
 * triangle list. All three take the stored size through one half-size helper, so they agree on the
 * box for a given scale. The centre is left out of them and handed over separately through
 * LocalCenter. Setters store the value first and then call ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

ISLE_REGISTER_TYPE(Collider, "engine.Collider") {
    type.Base<Behaviour>()
        .Property<bool>("isTrigger", [](const Collider& c) { return c.isTrigger(); }, [](Collider& c, const bool& v) { c.isTrigger(v); })
        .Field("material", &Collider::material);
}

ISLE_REGISTER_TYPE(BoxCollider, "engine.BoxCollider") {
    type.Base<Collider>()
        .Property<Vector3>("center", [](const BoxCollider& c) { return c.center(); },
                           [](BoxCollider& c, const Vector3& v) { c.center(v); })
        .Property<Vector3>("size", [](const BoxCollider& c) { return c.size(); },
                           [](BoxCollider& c, const Vector3& v) { c.size(v); });
}

namespace {
// The absolute value keeps a mirrored scale from giving negative extents, which no point could
// satisfy in ContainsLocal. Size (2, 1, 4) with scale (-1, 3, 0.5) gives (1, 1.5, 1).
Vector3 HalfSize(const Vector3& size, const Vector3& scale) {
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f, std::fabs(size.z * scale.z) * 0.5f};
}
}  // namespace

void BoxCollider::center(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

void BoxCollider::size(const Vector3& value) {
    _size = Vector3::Max(value, Vector3::zero());
    ShapeChanged();
}

detail::OwnedShape BoxCollider::BuildShape(const Vector3& scale) const {
    detail::OwnedShape owned;
    owned.shape = detail::SharedPrimitive(detail::PrimitiveKind::Box, HalfSize(_size, scale));
    return owned;
}

bool BoxCollider::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    const Vector3 h = HalfSize(_size, scale);
    // The comparison is inclusive, so a point exactly on a face counts as inside.
    return std::fabs(point.x) <= h.x && std::fabs(point.y) <= h.y && std::fabs(point.z) <= h.z;
}

void BoxCollider::AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                       std::vector<int>& indices) const {
    detail::AppendBoxTriangles(HalfSize(_size, scale), vertices, indices);
}

}  // namespace engine

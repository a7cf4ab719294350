#pragma once
// A sphere-shaped collider around `center`; a non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Centre in the object's local space. [Usual: zero]
    [[nodiscard]] Vector3 center() const { return _center; }
    void center(const Vector3& value);
    /// Radius in local units. [Limit: >= 0] [Usual: 0.5]
    [[nodiscard]] float radius() const { return _radius; }
    void radius(float value);

protected:
    detail::OwnedShape BuildShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 LocalCenter() const override { return _center; }
    [[nodiscard]] bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
    void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    [[nodiscard]] float ScaledRadius(const Vector3& scale) const;
    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace engine

#pragma once
// A box-shaped collider: `size` along the object's local axes around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Centre of the box in the object's local space. [Usual: zero]
    [[nodiscard]] Vector3 center() const { return _center; }
    void center(const Vector3& value);
    /// Full size of the box in local units, scaled by the transform. [Limit: >= 0] [Usual: one]
    [[nodiscard]] Vector3 size() const { return _size; }
    void size(const Vector3& value);

protected:
    detail::OwnedShape BuildShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 LocalCenter() const override { return _center; }
    [[nodiscard]] bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
    void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

}  // namespace engine

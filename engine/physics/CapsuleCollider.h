#pragma once
// A capsule-shaped collider: a cylinder with hemispherical ends along one local axis.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local space. [Usual: zero]
    [[nodiscard]] Vector3 center() const { return _center; }
    void center(const Vector3& value);
    /// Radius in local units. [Limit: >= 0] [Usual: 0.5]
    [[nodiscard]] float radius() const { return _radius; }
    void radius(float value);
    /// Total height including both ends. [Limit: >= 0; below 2 x radius it is a sphere] [Usual: 2]
    [[nodiscard]] float height() const { return _height; }
    void height(float value);
    /// Axis of the capsule: 0 x, 1 y, 2 z. [Usual: 1]
    [[nodiscard]] int direction() const { return _direction; }
    void direction(int value);

    /// Radius and total height after the transform's scale.
    static void ScaledSize(float radius, float height, int direction, const Vector3& scale,
                           float& scaledRadius, float& scaledHeight);
    /// True when `point` (in the capsule's frame, axis along y) is inside.
    static bool CapsuleContains(const Vector3& point, float radius, float height);
    /// The frame turn that lays the y axis along `direction`.
    static Quaternion AxisTurn(int direction);

protected:
    detail::OwnedShape BuildShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 LocalCenter() const override { return _center; }
    [[nodiscard]] Quaternion LocalTurn() const override { return AxisTurn(_direction); }
    [[nodiscard]] bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
    void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine

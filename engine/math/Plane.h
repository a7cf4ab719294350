#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0, normal of unit length.

#include <string>
#include <string_view>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    constexpr Plane() = default;
    /// The plane with normal `inNormal` (normalised) through `inPoint`.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    /// The plane with normal `inNormal` (normalised) and offset `d`.
    Plane(const Vector3& inNormal, float d);
    /// The plane through three points, normal Cross(b - a, c - a) normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    Vector3 normal() const { return _normal; }
    void normal(const Vector3& value) { _normal = value; }
    /// Signed offset: the plane's distance from the origin measured against its normal.
    float distance() const { return _distance; }
    void distance(float value) { _distance = value; }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    /// Turns the plane round: normal and offset negated, same points.
    void Flip();
    /// This plane facing the other way.
    Plane flipped() const;
    /// Moves the plane by `translation`.
    void Translate(const Vector3& translation);
    static Plane Translate(const Plane& plane, const Vector3& translation);

    /// Signed distance from the plane to `point`, positive on the normal's side.
    float GetDistanceToPoint(const Vector3& point) const;
    /// True when `point` is on the normal's side.
    bool GetSide(const Vector3& point) const;
    /// True when both points are on the same side.
    bool SameSide(const Vector3& a, const Vector3& b) const;
    /// The point on the plane nearest `point`.
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    /// True when `ray` hits the plane ahead of its origin. `enter` is the distance along the ray
    /// to the hit, negative when the plane is behind, 0 when the ray runs parallel.
    bool Raycast(const Ray& ray, float& enter) const;

    /// "(normal:(0.0, 1.0, 0.0), distance:0.0)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    Vector3 _normal;
    float _distance = 0.0f;
};

}  // namespace engine

#pragma once
// An axis-aligned box given by its centre and extents (half its size).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    constexpr Bounds() = default;
    /// A box of the given full `size` around `center`.
    Bounds(const Vector3& center, const Vector3& size) : _center(center), _extents(size * 0.5f) {}

    Vector3 center() const { return _center; }
    void center(const Vector3& value) { _center = value; }
    /// Half the size.
    Vector3 extents() const { return _extents; }
    void extents(const Vector3& value) { _extents = value; }
    Vector3 size() const { return _extents * 2.0f; }
    void size(const Vector3& value) { _extents = value * 0.5f; }
    Vector3 min() const { return _center - _extents; }
    void min(const Vector3& value) { SetMinMax(value, max()); }
    Vector3 max() const { return _center + _extents; }
    void max(const Vector3& value) { SetMinMax(min(), value); }

    /// Makes the box span [min, max].
    void SetMinMax(const Vector3& min, const Vector3& max);
    /// Grows the box to include `point`.
    void Encapsulate(const Vector3& point);
    /// Grows the box to include `bounds`.
    void Encapsulate(const Bounds& bounds);
    /// Grows the size by `amount` along every axis (extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    /// True when `point` is inside or on the surface.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest `point`; `point` itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Squared distance from `point` to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    /// True when `ray` hits the box.
    bool IntersectRay(const Ray& ray) const { return IntersectRayDistance(ray).has_value(); }
    /// True when `ray` hits; `distance` is where it enters, negative when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;

    /// "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    std::optional<float> IntersectRayDistance(const Ray& ray) const;

    Vector3 _center;
    Vector3 _extents;
};

/// Approximate, on centre and extents.
bool operator==(const Bounds& a, const Bounds& b);
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine

#pragma once
// A half-line from an origin along a unit direction.

#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    constexpr Ray() = default;
    /// `direction` is normalised (a zero direction stays zero).
    Ray(const Vector3& origin, const Vector3& direction);

    Vector3 origin() const { return _origin; }
    void origin(const Vector3& value) { _origin = value; }
    /// Always unit length (or zero).
    Vector3 direction() const { return _direction; }
    void direction(const Vector3& value) { _direction = value.normalized(); }

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

    /// "Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    Vector3 _origin;
    Vector3 _direction;
};

}  // namespace engine

/*
 * Normalises a ray's direction on construction, so that GetPoint's distance is a true length, and
 * formats both parts as text.
 */
#include "engine/math/Ray.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction) : _origin(origin), _direction(direction.normalized()) {}

std::string Ray::ToString() const { return ToString("F1"); }

std::string Ray::ToString(std::string_view format) const {
    return "Origin: " + _origin.ToString(format) + ", Dir: " + _direction.ToString(format);
}

}  // namespace engine

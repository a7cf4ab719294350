/*
 * Box arithmetic on a centre and half-size pair. Growing and testing work on the corners that
 * min() and max() derive from that pair on each call, and SetMinMax turns corners back into centre
 * and extents. Point queries clamp to those corners, and the ray queries share one slab test.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {

// Expects min <= max on each axis: the corners are not sorted, so swapped ones give negative
// extents.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    _extents = (max - min) * 0.5f;
    _center = min + _extents;
}

// Both old corners are computed before SetMinMax writes anything. A box spanning -1..1 on x that
// takes in x = 3 becomes -1..3, so its centre moves to 1 and its extent to 2.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

void Bounds::Expand(float amount) { _extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(const Vector3& amount) { _extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    std::optional<float> hit = IntersectRayDistance(ray);
    // A miss writes 0, which is also a possible hit distance, so the returned flag must be checked
    // first.
    distance = hit.value_or(0.0f);
    return hit.has_value();
}

std::optional<float> Bounds::IntersectRayDistance(const Ray& ray) const {
    // Slab test: the ray is inside the box where it is inside all three slabs at once.
    Vector3 origin = ray.origin(), direction = ray.direction(), lo = min(), hi = max();
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its planes, and dividing by the tiny direction
        // would be meaningless. It misses if it starts outside the slab; otherwise the slab sets
        // no limit.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / direction[axis];
        float t2 = (hi[axis] - origin[axis]) / direction[axis];
        // Sorting t1 and t2 handles rays that run towards the negative side, which meet the `hi`
        // plane first.
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    }
    // enter > exit means one slab is left before another is entered; a negative exit means the box
    // lies wholly behind the origin.
    if (enter > exit || exit < 0.0f) return std::nullopt;
    return enter;
}

std::string Bounds::ToString() const { return ToString("F1"); }

std::string Bounds::ToString(std::string_view format) const {
    return "Center: " + _center.ToString(format) + ", Extents: " + _extents.ToString(format);
}

bool operator==(const Bounds& a, const Bounds& b) { return a.center() == b.center() && a.extents() == b.extents(); }

}  // namespace engine

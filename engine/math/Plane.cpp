/*
 * Keeps a plane as a normal and an offset, and answers side, nearest-point and ray questions from
 * them. The constructors and setters here normalise the normal before use, and those given points
 * derive the offset from that normalised normal. Side tests and projection both go through the
 * signed distance, which is a true length only while the normal has unit length.
 */
#include "engine/math/Plane.h"

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }

Plane::Plane(const Vector3& inNormal, float d) : _normal(inNormal.normalized()), _distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    _normal = inNormal.normalized();
    // Must follow the normalising above, since the offset is measured in units of the stored
    // normal. Normal (0, 2, 0) through (0, 5, 0) gives -5, not -10.
    _distance = -Vector3::Dot(_normal, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    // The order of the points decides the facing: swapping b and c negates the normal.
    _normal = Vector3::Cross(b - a, c - a).normalized();
    _distance = -Vector3::Dot(_normal, a);
}

void Plane::Flip() {
    _normal = -_normal;
    _distance = -_distance;
}

Plane Plane::flipped() const {
    Plane p = *this;
    p.Flip();
    return p;
}

// A point p on the plane moves to p + t, so n . (p + t) + d' = 0 needs d' = d - n . t.
void Plane::Translate(const Vector3& translation) { _distance -= Vector3::Dot(_normal, translation); }

Plane Plane::Translate(const Plane& plane, const Vector3& translation) {
    Plane moved = plane;
    moved.Translate(translation);
    return moved;
}

float Plane::GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(_normal, point) + _distance; }

// A point exactly on the plane is not on the normal's side, so SameSide groups it with the points
// behind.
bool Plane::GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

bool Plane::SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - _normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), _normal);
    // Solves n . (o + t * dir) + d = 0 for t. For the plane y = 0 and a ray from (0, 5, 0)
    // pointing down, along is -1 and toPlane is -5, so enter is 5.
    float toPlane = -Vector3::Dot(ray.origin(), _normal) - _distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    // A ray starting on the plane gets enter 0 and counts as a miss.
    return enter > 0.0f;
}

std::string Plane::ToString() const { return ToString("F1"); }

std::string Plane::ToString(std::string_view format) const {
    return "(normal:" + _normal.ToString(format) + ", distance:" + math_text::Format(_distance, format) + ")";
}

}  // namespace engine

// MathHelper: boxes and planes under transforms, closest points, the quadratic, and cornering
// on a circular arc.

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "framework/MathHelper.h"
#include "framework/SimpleTransform.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Row i: sum over j of |M_ij * e_j|, for M given by its three columns.
Vector3 AbsRowSums(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& e) {
    // The absolute value is taken per product, so the result is the half size of the axis-aligned
    // box that encloses the mapped box, whichever corner reaches furthest. For a quarter turn
    // about z, c0 = (0, 1, 0) and c1 = (-1, 0, 0), and e = (2, 1, 0.5) becomes (1, 2, 0.5).
    return {std::fabs(c0.x * e.x) + std::fabs(c1.x * e.y) + std::fabs(c2.x * e.z),
            std::fabs(c0.y * e.x) + std::fabs(c1.y * e.y) + std::fabs(c2.y * e.z),
            std::fabs(c0.z * e.x) + std::fabs(c1.z * e.y) + std::fabs(c2.z * e.z)};
}

// The same with M transposed: row i uses column i of M.
Vector3 AbsColumnSums(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& e) {
    return {std::fabs(c0.x * e.x) + std::fabs(c0.y * e.y) + std::fabs(c0.z * e.z),
            std::fabs(c1.x * e.x) + std::fabs(c1.y * e.y) + std::fabs(c1.z * e.z),
            std::fabs(c2.x * e.x) + std::fabs(c2.y * e.y) + std::fabs(c2.z * e.z)};
}

Vector3 Column(const Matrix4x4& m, int index) { return static_cast<Vector3>(m.GetColumn(index)); }

// Angle in radians between the heading and the way to the destination.
float HeadingAngle(const Vector3& origin, const Quaternion& rotation, const Vector3& destination) {
    // Vector3::Angle gives unsigned degrees from 0 to 180, and the factor turns them into radians.
    // The side of the destination is lost here, so GetCircleCenter finds it separately.
    return Vector3::Angle(rotation * Vector3::forward(), destination - origin) * 0.017453292f;
}

}  // namespace

// ---- Bounding boxes ---------------------------------------------------------------------------

Vector3 MathHelper::TransformExtents(const Matrix4x4& m, const Vector3& extents) {
    // Column 3, the translation, is left out because moving a box does not change its size.
    return AbsRowSums(Column(m, 0), Column(m, 1), Column(m, 2), extents);
}

Vector3 MathHelper::TransformExtents(const engine::Transform& tm, const Vector3& extents) {
    return TransformExtents(tm.localToWorldMatrix(), extents);
}

Vector3 MathHelper::TransformExtents(const SimpleTransform& tm, const Vector3& extents) {
    return AbsRowSums(tm.right(), tm.up(), tm.forward(), extents);
}

// The centre maps as a point, translation included, while the extents are half sizes and Bounds
// takes a full size, hence the doubling. The result encloses the turned box and can be larger than
// it: a unit cube turned 45 degrees about y gets a size of about 1.414 in x and z.
Bounds MathHelper::TransformBounds(const Matrix4x4& m, const Bounds& bounds) {
    return Bounds(m.MultiplyPoint3x4(bounds.center()), TransformExtents(m, bounds.extents()) * 2.0f);
}

Bounds MathHelper::TransformBounds(const engine::Transform& tm, const Bounds& bounds) {
    return Bounds(tm.TransformPoint(bounds.center()), TransformExtents(tm, bounds.extents()) * 2.0f);
}

Bounds MathHelper::TransformBounds(const SimpleTransform& tm, const Bounds& bounds) {
    return Bounds(tm.TransformPoint(bounds.center()), TransformExtents(tm, bounds.extents()) * 2.0f);
}

Vector3 MathHelper::InverseTransformExtents(const engine::Transform& tm, const Vector3& extents) {
    Matrix4x4 m = tm.localToWorldMatrix();
    return AbsColumnSums(Column(m, 0), Column(m, 1), Column(m, 2), extents);
}

Vector3 MathHelper::InverseTransformExtents(const SimpleTransform& tm, const Vector3& extents) {
    return AbsColumnSums(tm.right(), tm.up(), tm.forward(), extents);
}

Bounds MathHelper::InverseTransformBounds(const engine::Transform& tm, const Bounds& bounds) {
    return Bounds(tm.InverseTransformPoint(bounds.center()), InverseTransformExtents(tm, bounds.extents()) * 2.0f);
}

Bounds MathHelper::InverseTransformBounds(const SimpleTransform& tm, const Bounds& bounds) {
    return Bounds(tm.InverseTransformPoint(bounds.center()), InverseTransformExtents(tm, bounds.extents()) * 2.0f);
}

// ---- Planes -------------------------------------------------------------------------------------

Plane MathHelper::TransformPlane(const Matrix4x4& m, const Plane& plane) {
    // The plane n . p + d = 0 holds the point -n d. Points map by m; normals by the inverse
    // transpose, so a scaled plane stays perpendicular to its normal.
    Vector3 n = plane.normal();
    // Needs a unit normal: only then does -n d satisfy n . p + d = 0.
    Vector3 point = m.MultiplyPoint3x4(n * -plane.distance());
    // Scale changes the length of the normal, so it is normalised again before the distance is
    // derived from it. Needs an invertible matrix. With x scaled by 2, the plane x = 3 (normal (1,
    // 0, 0), distance -3) has its point moved to (6, 0, 0) and its normal mapped to (0.5, 0, 0),
    // then (1, 0, 0), which gives distance -6.
    Vector3 normal = m.inverse().transpose().MultiplyVector(n).normalized();
    Plane mapped;
    mapped.normal(normal);
    mapped.distance(-Vector3::Dot(normal, point));
    return mapped;
}

// A null transform stands for the identity, so the plane comes back unchanged.
Plane MathHelper::TransformPlane(const engine::Transform* tm, const Plane& plane) {
    return tm != nullptr ? TransformPlane(tm->localToWorldMatrix(), plane) : plane;
}

// The inverse is the forward mapping with the opposite matrix, so both directions share one
// treatment of scale.
Plane MathHelper::InverseTransformPlane(const engine::Transform* tm, const Plane& plane) {
    return tm != nullptr ? TransformPlane(tm->worldToLocalMatrix(), plane) : plane;
}

// ---- Closest points and equations ------------------------------------------------------------

bool MathHelper::ClosestPointOnLine(const Vector3& pointA, const Vector3& pointB, const Vector3& dirB, float& coeffB) {
    float lengthSquared = dirB.sqrMagnitude();
    // Guards the division below. Without a direction the line is just pointB, which is what a
    // coefficient of 0 selects.
    if (lengthSquared == 0.0f) {
        coeffB = 0.0f;
        return false;
    }
    // The closest point to pointA is pointB + coeffB * dirB. Dividing by the squared length lets
    // dirB have any length: for pointA (3, 4, 0), pointB at the origin and dirB (2, 0, 0) this is
    // 6 / 4 = 1.5, the point (3, 0, 0).
    coeffB = Vector3::Dot(pointA - pointB, dirB) / lengthSquared;
    return true;
}

Vector3 MathHelper::ClosestPointOnLineSegment(const Vector3& point, const Vector3& segStart, const Vector3& segEnd) {
    // e and f are the projections of the point on the segment, measured from the end and from the
    // start, each scaled by the segment's length. They add up to its squared length, so no
    // separate division by it is needed. With the segment from (0, 0, 0) to (4, 0, 0) and the
    // point (1, 2, 0), e = 12 and f = 4, so the start weighs 0.75 and the result is (1, 0, 0).
    float e = Vector3::Dot(point - segEnd, segStart - segEnd);
    float f = Vector3::Dot(point - segStart, segEnd - segStart);
    if (e > 0.0f && f > 0.0f) {
        float startWeight = e / (e + f);
        return segStart * startWeight + segEnd * (1.0f - startWeight);
    }
    // A point before the start has f <= 0; otherwise e <= 0 and it lies past the end. A segment of
    // zero length has e = f = 0 and yields segStart.
    return f <= 0.0f ? segStart : segEnd;
}

// Same weighting and clamping as the 3D version; keep the two in step.
Vector2 MathHelper::ClosestPointOnLineSegment2D(const Vector2& point, const Vector2& segStart, const Vector2& segEnd) {
    float e = Vector2::Dot(point - segEnd, segStart - segEnd);
    float f = Vector2::Dot(point - segStart, segEnd - segStart);
    if (e > 0.0f && f > 0.0f) {
        float startWeight = e / (e + f);
        return segStart * startWeight + segEnd * (1.0f - startWeight);
    }
    return f <= 0.0f ? segStart : segEnd;
}

bool MathHelper::ClosestPointOnLines(const Vector3& pointA, const Vector3& dirA, const Vector3& pointB,
                                     const Vector3& dirB, float& coeffA, float& coeffB) {
    // The table and the solver are static and shared by all calls, so this method must not run on
    // two threads at once.
    FloatArray2D& eqs = _sClosestPointOnLinesEqs;
    // The connection between the closest points is perpendicular to both lines. Row 0 states that
    // for dirA and row 1 for dirB, with coeffA and coeffB as unknowns and the constants in column
    // 2. For A at the origin along x and B at (2, 3, 0) along y, the rows are (1, 0, 2) and (0,
    // -1, 3), giving coeffA = 2 and coeffB = -3.
    eqs(0, 0) = Vector3::Dot(dirA, dirA);
    eqs(0, 1) = -Vector3::Dot(dirA, dirB);
    eqs(0, 2) = Vector3::Dot(dirA, pointB) - Vector3::Dot(pointA, dirA);
    eqs(1, 0) = Vector3::Dot(dirA, dirB);
    eqs(1, 1) = -Vector3::Dot(dirB, dirB);
    eqs(1, 2) = Vector3::Dot(pointB, dirB) - Vector3::Dot(pointA, dirB);
    const std::vector<float>* solution = _sClosestPointOnLinesSolver.Solve(eqs);
    // Parallel lines or a zero direction make the two equations dependent, and no single pair of
    // points is closest.
    if (solution == nullptr) {
        coeffA = coeffB = 0.0f;
        return false;
    }
    // Copied out at once, because the vector belongs to the solver and the next solve overwrites
    // it.
    coeffA = (*solution)[0];
    coeffB = (*solution)[1];
    return true;
}

bool MathHelper::SolveQuadratic(float a, float b, float c, float& r1, float& r2) {
    float discriminant = b * b - 4.0f * a * c;
    // A zero a would divide by zero below, so a linear equation counts as unsolved, just like one
    // without real roots.
    if (a == 0.0f || discriminant < 0.0f) {
        r1 = r2 = 0.0f;
        return false;
    }
    float root = std::sqrt(discriminant);
    // r1 is the smaller root only when a is positive. For 1, -3, 2 the roots come out as 1 and 2;
    // with all signs flipped they come out as 2 and 1. A zero discriminant gives the same root
    // twice.
    r1 = (-b - root) / (2.0f * a);
    r2 = (root - b) / (2.0f * a);
    return true;
}

// ---- Cornering on an arc -----------------------------------------------------------------------

float MathHelper::GetCircleRadius(const Vector3& originPosition, const Quaternion& originRotation,
                                  const Vector3& destinationPosition) {
    // The chord from origin to destination meets the tangent (the heading) at theta, and a
    // chord of a circle of radius r at that angle is 2 r sin(theta) long.
    float theta = HeadingAngle(originPosition, originRotation, destinationPosition);
    float distance = Vector3::Distance(originPosition, destinationPosition);
    // A destination straight ahead has sin(theta) = 0 and yields an infinite radius, which callers
    // must expect. At 90 degrees and distance 2 the radius is 1.
    return std::fabs(distance / (2.0f * std::sin(theta)));
}

Vector3 MathHelper::GetCircleCenter(const Vector3& originPosition, const Quaternion& originRotation,
                                    const Vector3& destinationPosition) {
    float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    Vector3 heading = originRotation * Vector3::forward();
    float angle = GetAngle(heading, destinationPosition - originPosition, originRotation * Vector3::up());
    float side = angle >= 0.0f ? 1.0f : -1.0f;  // positive: the destination lies to the right
    // The radius at the origin is perpendicular to the heading, so the centre lies on the local
    // right axis, on the destination's side.
    return originPosition + (originRotation * Vector3::right()) * (radius * side);
}

float MathHelper::GetArcDistance(const Vector3& originPosition, const Quaternion& originRotation,
                                 const Vector3& destinationPosition) {
    float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    if (!std::isfinite(radius)) return std::numeric_limits<float>::infinity();
    // The arc subtends twice the tangent-chord angle, which also covers turns of more than a
    // half circle (destinations behind), where the angle between the radii would fold back.
    float theta = HeadingAngle(originPosition, originRotation, destinationPosition);
    // At theta = 90 degrees this is a half circle; at 135 degrees it is three quarters of one.
    return radius * 2.0f * theta;
}

// Inverse of GetMaxSpeed(radius, grip, gravity): the sideways acceleration v * v / r equals grip *
// gravity. Speed 20, grip 1 and gravity 10 give radius 40. The absolute value lets gravity be
// passed with either sign.
float MathHelper::GetCircleRadius(float maxSpeed, float grip, float gravity) {
    return std::fabs(maxSpeed * maxSpeed / (grip * gravity));
}

float MathHelper::GetMaxSpeed(float radius, float grip, float gravity) {
    if (!std::isfinite(radius)) radius = 10000.0f;
    return std::sqrt(std::fabs(radius * grip * gravity));
}

float MathHelper::GetMaxSpeed(const Vector3& originPosition, const Quaternion& originRotation,
                              const Vector3& destinationPosition, float destinationSpeed, float grip,
                              float deceleration, float gravity) {
    float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    float arc = GetArcDistance(originPosition, originRotation, destinationPosition);
    float turnLimit = GetMaxSpeed(radius, grip, gravity);
    // Deceleration acts here as speed lost per unit of distance: an arc of 10, deceleration 2 and
    // destination speed 5 allow 25, which a turn limit of 20 cuts to 20. The floor of 1 wins over
    // both limits.
    return std::max(1.0f, std::min(turnLimit, arc * deceleration + destinationSpeed));
}

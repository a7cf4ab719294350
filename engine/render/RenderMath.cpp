/*
 * Box and plane maths for culling, and the world-to-camera matrix: FrustumPlanes yields the planes
 * that BoxInPlanes tests world boxes against.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Matrix4x4& m, const Bounds& bounds) {
    const Vector3 c = m.MultiplyPoint3x4(bounds.center());
    const Vector3 e = bounds.extents();
    Vector3 extents;
    for (int r = 0; r < 3; ++r) {
        // Absolute values give the reach of the farthest corner without visiting all eight:
        // extents (1, 1, 0) turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
        extents[r] = std::abs(m(r, 0) * e.x) + std::abs(m(r, 1) * e.y) + std::abs(m(r, 2) * e.z);
    }
    return Bounds(c, extents * 2.0f);
}

std::array<Plane, 6> FrustumPlanes(const Matrix4x4& vp) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    // A point is inside when -w <= x <= w, so w + x and w - x must not be negative; likewise for y
    // and z.
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
        const float length = n.magnitude();
        planes[static_cast<std::size_t>(i)] = length > 0.0f ? Plane(n / length, rows[i].w / length) : Plane();
    }
    return planes;
}

bool BoxInPlanes(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    const Vector3 c = bounds.center(), e = bounds.extents();
    for (const Plane& p : planes) {
        const Vector3 n = p.normal();
        // The box's half-size along the normal. It is rejected only when wholly behind one plane,
        // so some boxes outside near a corner still pass.
        const float radius = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        // Vector3::Dot written out: the pass asks this of every item every frame.
        if (n.x * c.x + n.y * c.y + n.z * c.z + p.distance() < -radius) return false;
    }
    return true;
}

Matrix4x4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

}  // namespace engine

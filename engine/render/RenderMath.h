#pragma once
// Engine-internal maths of the render pass: boxes through matrices, frustum planes.

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

/// The axis-aligned box around `bounds` carried through the affine part of `m`.
[[nodiscard]] Bounds TransformBounds(const Matrix4x4& m, const Bounds& bounds);
/// The six planes (left, right, bottom, top, near, far) of a view-projection matrix,
/// normals pointing inwards.
[[nodiscard]] std::array<Plane, 6> FrustumPlanes(const Matrix4x4& viewProjection);
/// True when the box is at least partly inside the planes.
[[nodiscard]] bool BoxInPlanes(const std::array<Plane, 6>& planes, const Bounds& bounds);
/// Converts from the engine's world space to GL camera space: inverse camera pose, then z flipped.
[[nodiscard]] Matrix4x4 ViewMatrix(const Vector3& position, const Quaternion& rotation);

}  // namespace engine

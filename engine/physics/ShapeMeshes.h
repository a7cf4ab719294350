#pragma once
// Engine-internal: low-poly triangle versions of the primitive shapes, for the navigation
// mesh builder. Triangles wind clockwise seen from outside (the cross product of the first
// two edges points out).

#include <vector>

#include "engine/math/Vector3.h"

namespace engine::detail {

/// A box of `halfExtents` around the origin.
void AppendBoxTriangles(const Vector3& halfExtents, std::vector<Vector3>& vertices, std::vector<int>& indices);
/// A sphere of `radius` around the origin (12 x 6 facets).
void AppendSphereTriangles(float radius, std::vector<Vector3>& vertices, std::vector<int>& indices);
/// A capsule of `radius` and total `height` along y around the origin.
void AppendCapsuleTriangles(float radius, float height, std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace engine::detail

#include "engine/physics/ShapeMeshes.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::detail {

namespace {
// Adds triangle (a, b, c), flipped if needed so its normal points away from the shape's centre
// (all these shapes are convex and centred on the origin).
void AddOutward(std::vector<Vector3>& vertices, std::vector<int>& indices, int a, int b, int c) {
    const Vector3& va = vertices[static_cast<std::size_t>(a)];
    const Vector3& vb = vertices[static_cast<std::size_t>(b)];
    const Vector3& vc = vertices[static_cast<std::size_t>(c)];
    const Vector3 normal = Vector3::Cross(vb - va, vc - va);
    const Vector3 centroid = (va + vb + vc) / 3.0f;
    if (Vector3::Dot(normal, centroid) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// A ring-by-ring round shape: rings of `segments` points from the top pole to the bottom pole;
// `ringPoint(ring, angle)` gives each point.
template <typename RingPoint>
void AppendRound(int rings, int segments, RingPoint ringPoint, std::vector<Vector3>& vertices,
                 std::vector<int>& indices) {
    const int first = static_cast<int>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s < segments; ++s) vertices.push_back(ringPoint(r, 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments)));
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = first + r * segments + s;
            const int b = first + r * segments + (s + 1) % segments;
            const int c = a + segments;
            const int d = b + segments;
            if (r > 0) AddOutward(vertices, indices, a, b, c);
            if (r < rings - 1) AddOutward(vertices, indices, b, d, c);
        }
    }
}
}  // namespace

void AppendBoxTriangles(const Vector3& h, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int first = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    }
    // Two triangles per face, as corner bit patterns.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        AddOutward(vertices, indices, first + f[0], first + f[1], first + f[2]);
        AddOutward(vertices, indices, first + f[0], first + f[2], first + f[3]);
    }
}

void AppendSphereTriangles(float radius, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    constexpr int kRings = 6;
    AppendRound(kRings, 12, [&](int ring, float angle) {
        const float polar = Mathf::PI * static_cast<float>(ring) / kRings;
        return Vector3(radius * std::sin(polar) * std::cos(angle), radius * std::cos(polar),
                       radius * std::sin(polar) * std::sin(angle));
    }, vertices, indices);
}

void AppendCapsuleTriangles(float radius, float height, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Three rings per cap; the middle two rings are the cylinder's ends.
    constexpr int kCapRings = 3;
    const float half = std::max(0.0f, height * 0.5f - radius);
    AppendRound(2 * kCapRings + 1, 12, [&](int ring, float angle) {
        const bool top = ring <= kCapRings;
        const int capRing = top ? ring : ring - 1;
        const float polar = 0.5f * Mathf::PI * static_cast<float>(capRing) / kCapRings;
        const float y = radius * std::cos(polar) + (top ? half : -half);
        return Vector3(radius * std::sin(polar) * std::cos(angle), y,
                       radius * std::sin(polar) * std::sin(angle));
    }, vertices, indices);
}

}  // namespace engine::detail

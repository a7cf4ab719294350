/*
 * Turns a list of points into a ribbon turned towards the viewer. Each point gives two vertices,
 * half its width to either side, and each pair of neighbours is joined by two triangles.
 */
#include "engine/render/StripGeometry.h"

#include "engine/render/Mesh.h"

namespace engine {

void BuildStrip(Mesh& mesh, const std::vector<StripPoint>& input, const FacingView& facing, bool loop) {
    std::vector<StripPoint> points = input;
    // Repeating the first point closes the ring: 4 points become 5 and give 4 segments. With two
    // points the closing segment would only retrace the first.
    if (loop && points.size() > 2) points.push_back(points.front());
    mesh.Clear();
    if (points.size() < 2) return;
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    const Vector3 viewForward = facing.rotation * Vector3::forward();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // An end point stands in for its missing neighbour, so the tangent there comes from one
        // segment.
        const Vector3 prev = points[i > 0 ? i - 1 : i].position;
        const Vector3 next = points[i + 1 < points.size() ? i + 1 : i].position;
        Vector3 tangent = (next - prev).normalized();
        Vector3 toEye = (facing.position - points[i].position).normalized();
        // The direction has no length when the eye sits on the point.
        if (toEye.sqrMagnitude() < 1e-8f) toEye = -viewForward;
        Vector3 side = Vector3::Cross(tangent, toEye).normalized();
        // A tangent pointing straight at the eye gives a zero cross product, so world up takes
        // over.
        if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(tangent, Vector3::up()).normalized();
        const Vector3 half = side * (points[i].width * 0.5f);
        positions.push_back(points[i].position - half);
        positions.push_back(points[i].position + half);
        colors.push_back(points[i].color);
        colors.push_back(points[i].color);
        uvs.emplace_back(points[i].u, 0.0f);
        uvs.emplace_back(points[i].u, 1.0f);
        if (i + 1 < points.size()) {
            // For i = 1, k is 2 and the triangles are (2, 3, 4) and (3, 5, 4).
            const auto k = static_cast<std::uint32_t>(i * 2);
            indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    mesh.vertices(std::move(positions));
    mesh.colors(std::move(colors));
    mesh.uv(std::move(uvs));
    mesh.SetIndices(std::move(indices), MeshTopology::Triangles, 0);
}

}  // namespace engine

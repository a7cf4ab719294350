#pragma once
// Engine-internal: camera-facing ribbons through a list of points (line and trail renderers).

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderItem.h"

namespace engine {

class Mesh;

struct StripPoint {
    Vector3 position;
    float width = 1.0f;
    Color color = Color::white();
    float u = 0.0f;  ///< Texture coordinate along the ribbon.
};

/// Rebuilds `mesh` as a ribbon through `points` facing `facing`; a loop joins the last point
/// to the first. Fewer than two points give an empty mesh.
void BuildStrip(Mesh& mesh, const std::vector<StripPoint>& points, const FacingView& facing, bool loop);

}  // namespace engine

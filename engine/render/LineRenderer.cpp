/*
 * Turns a list of points into a ribbon mesh that faces the viewer. Points are stored as given and
 * converted to world space only when bounds or CollectItems reads them, so a local-space line
 * follows its object without any change to the list. CollectItems rebuilds the renderer's single
 * mesh for the view it is given, so that mesh holds only the latest view's shape.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StripGeometry.h"

namespace engine {

struct LineRendererFields {
    static void Describe(TypeBuilder<LineRenderer>& type) {
        type.Base<Renderer>()
            .Field("_positions", &LineRenderer::_positions)
            .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
            .Field("_loop", &LineRenderer::_loop)
            .Field("_startWidth", &LineRenderer::_startWidth)
            .Field("_endWidth", &LineRenderer::_endWidth)
            .Field("_widthMultiplier", &LineRenderer::_widthMultiplier)
            .Field("_startColor", &LineRenderer::_startColor)
            .Field("_endColor", &LineRenderer::_endColor);
    }
};

ISLE_REGISTER_TYPE(LineRenderer, "engine.LineRenderer") { LineRendererFields::Describe(type); }

LineRenderer::LineRenderer() : _mesh(Mesh::Create("Line")) {
    _mesh->MarkDynamic();
    sharedMaterial(Material::DefaultLine());
}

// A negative count empties the list; growing it keeps the existing points.
void LineRenderer::positionCount(int count) { _positions.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds of " + std::to_string(positionCount()) +
                   " points on '" + name() + "'");
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index here is not logged and reads as zero.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return _positions[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::World(const Vector3& p) const { return _useWorldSpace ? p : transform().TransformPoint(p); }

Bounds LineRenderer::bounds() const {
    if (_positions.empty()) return Renderer::bounds();
    // Starts at the first point, as a box begun at the origin would always include the origin.
    Bounds b(World(_positions.front()), Vector3::zero());
    for (const Vector3& p : _positions) b.Encapsulate(World(p));
    // The points have no thickness, so the box grows by the larger width: 0.2 and 0.5 with a
    // multiplier of 2 give 1.
    b.Expand(std::max(_startWidth, _endWidth) * _widthMultiplier);
    return b;
}

void LineRenderer::CollectItems(std::vector<RenderItem>& out, const FacingView& facing) {
    // Needing two points also keeps the division by last below from dividing by zero.
    if (_positions.size() < 2 || MaterialFor(0) == nullptr) return;
    std::vector<StripPoint> points;
    const float last = static_cast<float>(_positions.size() - 1);
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        // Blends by index, not by distance: the third of five points gets 2 / 4 = 0.5 however the
        // points are spaced.
        const float t = static_cast<float>(i) / last;
        points.push_back({World(_positions[i]), Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier,
                          Color::Lerp(_startColor, _endColor, t), t});
    }
    BuildStrip(*_mesh, points, facing, _loop);
    RenderItem item;
    item.mesh = _mesh.get();
    item.material = MaterialFor(0);
    // Read after BuildStrip; the strip's points are already in world space, so the mesh bounds
    // need no transform.
    item.worldBounds = _mesh->bounds();
    item.layer = sceneObject().layer();
    item.owner = this;
    out.push_back(item);
}

}  // namespace engine

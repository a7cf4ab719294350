/*
 * Keeps a queue of timestamped positions and turns it into a camera-facing strip. PrepareFrame
 * ages the queue and extends it, then CollectItems reads it to rebuild the single mesh and queue
 * one render item. Both read Time::time(), so a point's age is measured on the same clock that
 * stamped it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StripGeometry.h"

namespace engine {

struct TrailRendererFields {
    static void Describe(TypeBuilder<TrailRenderer>& type) {
        type.Base<Renderer>()
            .Field("_time", &TrailRenderer::_time)
            .Field("_minVertexDistance", &TrailRenderer::_minVertexDistance)
            .Field("_emitting", &TrailRenderer::_emitting)
            .Field("_startWidth", &TrailRenderer::_startWidth)
            .Field("_endWidth", &TrailRenderer::_endWidth)
            .Field("_widthMultiplier", &TrailRenderer::_widthMultiplier)
            .Field("_startColor", &TrailRenderer::_startColor)
            .Field("_endColor", &TrailRenderer::_endColor);
    }
};

ISLE_REGISTER_TYPE(TrailRenderer, "engine.TrailRenderer") { TrailRendererFields::Describe(type); }

TrailRenderer::TrailRenderer() : _mesh(Mesh::Create("Trail")) {
    _mesh->MarkDynamic();
    sharedMaterial(Material::DefaultLine());
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3::zero());
    for (const Point& p : _points) b.Encapsulate(p.position);
    b.Expand(std::max(_startWidth, _endWidth) * _widthMultiplier);
    return b;
}

// Points are appended in time order, so the oldest sit at the front and expiry can stop at the
// first one still young enough. Expiry comes before the emitting check, so an existing trail keeps
// shrinking after emission stops.
void TrailRenderer::PrepareFrame(const FacingView& /*facing*/) {
    const float now = Time::time();
    while (!_points.empty() && now - _points.front().bornAt > _time) _points.pop_front();
    if (!_emitting) return;
    const Vector3 here = transform().position();
    // Distance is measured from the last stored point, not from last frame, so slow movement adds
    // up until it reaches the threshold.
    if (_points.empty() || Vector3::Distance(_points.back().position, here) >= _minVertexDistance) _points.push_back({here, now});
}

void TrailRenderer::CollectItems(std::vector<RenderItem>& out, const FacingView& facing) {
    if (MaterialFor(0) == nullptr || _points.empty()) return;
    const float now = Time::time();
    std::vector<StripPoint> strip;
    for (const Point& p : _points) {
        // With _time 2, a point 0.5 s old has age 0.25, so widths 1 to 0 give 0.75. A _time of 0
        // or less skips the division and counts as fully aged.
        const float age = _time > 0.0f ? Mathf::Clamp01((now - p.bornAt) / _time) : 1.0f;  // 0 at the object, 1 at the tail
        strip.push_back({p.position, Mathf::Lerp(_startWidth, _endWidth, age) * _widthMultiplier, Color::Lerp(_startColor, _endColor, age), age});
    }
    // The live position joins the strip without being stored, which keeps the ribbon attached to
    // the object between drops.
    if (_emitting) strip.push_back({transform().position(), _startWidth * _widthMultiplier, _startColor, 0.0f});
    std::reverse(strip.begin(), strip.end());  // from the object back along the path
    BuildStrip(*_mesh, strip, facing, false);
    if (_mesh->GetIndices(0).empty()) return;
    RenderItem item;
    // The item gets a raw pointer; _mesh keeps ownership, so this renderer must outlive the item's
    // use.
    item.mesh = _mesh.get();
    item.material = MaterialFor(0);
    item.worldBounds = _mesh->bounds();
    item.layer = sceneObject().layer();
    item.owner = this;
    out.push_back(item);
}

}  // namespace engine

#pragma once
// Leaves a fading ribbon behind its moving object: points are dropped where the object has
// moved at least minVertexDistance, and each lives `time` seconds.

#include <deque>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class TrailRenderer final : public Renderer {
public:
    TrailRenderer();

    /// Seconds a point of the trail lasts. [Usual: 5]
    [[nodiscard]] float time() const { return _time; }
    void time(float seconds) { _time = seconds; }
    /// World distance the object must move before a new point is dropped. [Usual: 0.1]
    [[nodiscard]] float minVertexDistance() const { return _minVertexDistance; }
    void minVertexDistance(float value) { _minVertexDistance = value; }
    /// Whether new points are dropped; the trail already there fades on.
    [[nodiscard]] bool emitting() const { return _emitting; }
    void emitting(bool value) { _emitting = value; }
    /// Width and colour at the object (start) and at the oldest point (end).
    [[nodiscard]] float startWidth() const { return _startWidth; }
    void startWidth(float value) { _startWidth = value; }
    [[nodiscard]] float endWidth() const { return _endWidth; }
    void endWidth(float value) { _endWidth = value; }
    [[nodiscard]] float widthMultiplier() const { return _widthMultiplier; }
    void widthMultiplier(float value) { _widthMultiplier = value; }
    [[nodiscard]] Color startColor() const { return _startColor; }
    void startColor(const Color& value) { _startColor = value; }
    [[nodiscard]] Color endColor() const { return _endColor; }
    void endColor(const Color& value) { _endColor = value; }
    /// Points alive now.
    [[nodiscard]] int positionCount() const { return static_cast<int>(_points.size()); }
    /// Forgets every point.
    void Clear() { _points.clear(); }

    [[nodiscard]] Bounds bounds() const override;
    void PrepareFrame(const FacingView& facing) override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;

private:
    friend struct TrailRendererFields;
    struct Point {
        Vector3 position;
        float bornAt = 0.0f;
    };
    std::deque<Point> _points;
    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    float _startWidth = 1.0f, _endWidth = 0.0f, _widthMultiplier = 1.0f;
    Color _startColor = Color::white(), _endColor = Color(1, 1, 1, 0);
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine

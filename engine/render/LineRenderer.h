#pragma once
// Draws a ribbon through a list of points, facing the camera, its width and colour blended
// from the start to the end.

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class LineRenderer final : public Renderer {
public:
    LineRenderer();

    [[nodiscard]] int positionCount() const { return static_cast<int>(_positions.size()); }
    /// Resizes the point list (new points at the origin).
    void positionCount(int count);
    void SetPosition(int index, const Vector3& position);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    /// Points in world space, else in this object's local space. [Usual: true]
    [[nodiscard]] bool useWorldSpace() const { return _useWorldSpace; }
    void useWorldSpace(bool value) { _useWorldSpace = value; }
    /// Joins the last point to the first.
    [[nodiscard]] bool loop() const { return _loop; }
    void loop(bool value) { _loop = value; }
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

    [[nodiscard]] Bounds bounds() const override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;

private:
    friend struct LineRendererFields;
    [[nodiscard]] Vector3 World(const Vector3& p) const;

    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 1.0f, _endWidth = 1.0f, _widthMultiplier = 1.0f;
    Color _startColor = Color::white(), _endColor = Color::white();
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine

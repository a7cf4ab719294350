#pragma once
// Base of everything a canvas draws: a colour, a material, whether pointer raycasts can hit
// it, and the geometry it builds inside its rectangle. Changes mark the canvas for rebuild.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    /// Colour multiplied into the geometry. [Usual: white]
    [[nodiscard]] Color color() const { return _color; }
    void color(const Color& value);
    /// Whether pointer raycasts can hit this graphic. [Usual: true]
    [[nodiscard]] bool raycastTarget() const { return _raycastTarget; }
    void raycastTarget(bool value) { _raycastTarget = value; }
    /// The material drawn with; the default UI material when none is set.
    [[nodiscard]] std::shared_ptr<Material> material() const;
    void material(std::shared_ptr<Material> value);
    /// The texture drawn (white when the graphic has none).
    [[nodiscard]] virtual std::shared_ptr<Texture> mainTexture() const;

    /// The object's rectangle transform; null when the object has a plain transform.
    [[nodiscard]] RectTransform* rectTransform() const;
    /// The nearest canvas at or above the object.
    [[nodiscard]] Canvas* canvas() const;

    /// Fades the tint multiplied over the colour to `target` over `duration` seconds of
    /// unscaled time (at once for 0); buttons use it for their state colours.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    /// The tint now.
    [[nodiscard]] Color tint() const;

    /// True when `screenPoint` seen through `eventCamera` (null for overlay canvases)
    /// falls on this graphic.
    [[nodiscard]] virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

    /// Marks the geometry for rebuild.
    void SetVerticesDirty();
    void SetAllDirty() { SetVerticesDirty(); }

    void OnEnable() override;
    void OnDisable() override;

    // Used by the canvas.
    /// The geometry for the current rectangle, rebuilt when dirty or resized.
    const VertexHelper& Geometry();
    /// True while a tint fade runs (the canvas then rebuilds every frame).
    [[nodiscard]] bool fading() const;

protected:
    Graphic() = default;
    /// Builds the geometry in local space; the base fills the rectangle with the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// True when the cached geometry no longer holds (a font atlas started again).
    [[nodiscard]] virtual bool GeometryStale() const { return false; }
    /// The local rectangle (the rect transform's, or an empty one).
    [[nodiscard]] Rect LocalRect() const;

private:
    friend struct GraphicFields;
    Color _color = Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    VertexHelper _geometry;
    Rect _geometryRect;
    bool _dirty = true;
    Color _tintFrom = Color::white();
    Color _tintTo = Color::white();
    float _tintStart = 0.0f;
    float _tintDuration = 0.0f;
};

}  // namespace engine

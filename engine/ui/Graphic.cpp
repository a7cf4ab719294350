/*
 * Keeps a graphic's geometry cached and rebuilds it when the canvas asks. Changes to colour or
 * material set a dirty flag and report to UIChanges; Geometry later calls the virtual
 * OnPopulateMesh if the flag, a fade, a new rectangle or a stale subclass calls for it. The fade
 * tint is worked out from the unscaled clock on each query and is kept apart from the base colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIChanges.h"

namespace engine {

struct GraphicFields {
    static void Describe(TypeBuilder<Graphic>& type) {
        // Colour goes through its setter, so a changed value marks the geometry dirty. The other
        // two are bare member pointers, which carry no setter call.
        type.Base<Behaviour>()
            .Property<Color>("_color", [](const Graphic& g) { return g._color; }, [](Graphic& g, const Color& c) { g.color(c); })
            .Field("_raycastTarget", &Graphic::_raycastTarget)
            .Field("_material", &Graphic::_material);
    }
};

ISLE_REGISTER_TYPE(Graphic, "engine.Graphic") { GraphicFields::Describe(type); }

Graphic::~Graphic() = default;

void Graphic::color(const Color& value) {
    if (value.r == _color.r && value.g == _color.g && value.b == _color.b && value.a == _color.a) return;
    _color = value;
    SetVerticesDirty();
}

std::shared_ptr<Material> Graphic::material() const { return _material ? _material : Material::DefaultUI(); }

void Graphic::material(std::shared_ptr<Material> value) {
    _material = std::move(value);
    SetVerticesDirty();
}

std::shared_ptr<Texture> Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
Canvas* Graphic::canvas() const { return UIChanges::CanvasOf(transform()); }

// The current tint is read before the fade fields are overwritten, so a fade begun halfway through
// another continues from the colour on show. Without useAlpha the present alpha is held. A zero or
// negative duration makes tint return the target at once.
void Graphic::CrossFadeColor(const Color& target, float duration, bool /*ignoreTimeScale*/, bool useAlpha) {
    Color to = target;
    if (!useAlpha) to.a = tint().a;
    _tintFrom = tint();
    _tintTo = to;
    _tintStart = Time::unscaledTime();
    _tintDuration = std::max(0.0f, duration);
    SetVerticesDirty();
}

Color Graphic::tint() const {
    if (_tintDuration <= 0.0f) return _tintTo;
    const float t = (Time::unscaledTime() - _tintStart) / _tintDuration;
    return Color::Lerp(_tintFrom, _tintTo, t);
}

bool Graphic::fading() const { return _tintDuration > 0.0f && Time::unscaledTime() - _tintStart < _tintDuration; }

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void Graphic::SetVerticesDirty() {
    _dirty = true;
    UIChanges::GraphicChanged(transform());
}

void Graphic::OnEnable() { SetVerticesDirty(); }
// Hiding changes what the canvas draws but not this geometry, so the dirty flag is left alone.
void Graphic::OnDisable() { UIChanges::GraphicChanged(transform()); }

Rect Graphic::LocalRect() const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->rect() : Rect();
}

// The returned reference is to the cache, which a later call may refill.
const VertexHelper& Graphic::Geometry() {
    const Rect r = LocalRect();
    if (_dirty || fading() || r != _geometryRect || GeometryStale()) {
        _geometry.Clear();
        OnPopulateMesh(_geometry);
        _geometryRect = r;
        // Staying dirty during a fade forces one more build on the first call after it ends, so
        // the final tint is not missed.
        _dirty = fading();
    }
    return _geometry;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = LocalRect();
    const UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, _color, {0, 0}},
                              {{r.xMin(), r.yMax(), 0}, _color, {0, 1}},
                              {{r.xMax(), r.yMax(), 0}, _color, {1, 1}},
                              {{r.xMax(), r.yMin(), 0}, _color, {1, 0}}};
    vh.AddQuad(quad);
}

}  // namespace engine

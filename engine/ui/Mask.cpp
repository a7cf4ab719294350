/*
 * Registers the two mask types and tells UIChanges when one is switched on or off, or when a
 * Mask's graphic is shown or hidden. No clipping is computed here.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIChanges.h"

namespace engine {

// A friend of Mask, so the registration below can reach the private field.
struct MaskFields {
    static constexpr auto showMaskGraphic = &Mask::_showMaskGraphic;
};

ISLE_REGISTER_TYPE(Mask, "engine.Mask") { type.Base<Behaviour>().Field("_showMaskGraphic", MaskFields::showMaskGraphic); }
ISLE_REGISTER_TYPE(RectMask2D, "engine.RectMask2D") { type.Base<Behaviour>(); }

// Reports even when the value is unchanged.
void Mask::showMaskGraphic(bool value) {
    _showMaskGraphic = value;
    UIChanges::GraphicChanged(transform());
}

// Null when the object has a plain transform.
RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
void Mask::OnEnable() { UIChanges::GraphicChanged(transform()); }
void Mask::OnDisable() { UIChanges::GraphicChanged(transform()); }

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
void RectMask2D::OnEnable() { UIChanges::GraphicChanged(transform()); }
void RectMask2D::OnDisable() { UIChanges::GraphicChanged(transform()); }

}  // namespace engine

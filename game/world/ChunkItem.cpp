/*
 * Gives a tile item its outline and interaction effect: Awake secures the outline and switches it
 * off, ToggleHighlight shows or hides it, and OnInteract plays the effect if one is set.
 */
#include "game/world/ChunkItem.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

ISLE_REGISTER_TYPE(ChunkItem, "ChunkItem") {
    type.Base<engine::Behaviour>().Field("_interactPfx", &ChunkItem::_interactPfx).Method("OnInteract", &ChunkItem::OnInteract);
}

void ChunkItem::Awake() {
    engine::Outline* outline = sceneObject().GetComponent<engine::Outline>();
    // An outline already on the object is reused, so its other settings survive; only the mode is
    // overwritten.
    if (outline == nullptr) outline = sceneObject().AddComponent<engine::Outline>();
    outline->outlineMode(engine::Outline::Mode::OutlineVisible);
    _outline = outline;
    ToggleHighlight(false);
}

void ChunkItem::ToggleHighlight(bool isAcive) {
    if (_outline) _outline->enabled(isAcive);
}

void ChunkItem::OnInteract() {
    if (_interactPfx) _interactPfx->Play();
}

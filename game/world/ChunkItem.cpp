#include "game/world/ChunkItem.h"

#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

ISLE_REGISTER_TYPE(ChunkItem, "ChunkItem") {
    type.Base<engine::Behaviour>().Field("_interactPfx", &ChunkItem::_interactPfx).Method("OnInteract", &ChunkItem::OnInteract);
}

void ChunkItem::OnInteract() {
    if (_interactPfx) _interactPfx->Play();
}

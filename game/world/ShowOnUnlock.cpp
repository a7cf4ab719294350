/*
 * Every frame, switches a list of scene objects on or off together, depending on the unlock state
 * of a list of chunks.
 */
#include "game/world/ShowOnUnlock.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/world/LevelChunk.h"

ISLE_REGISTER_TYPE(ShowOnUnlock, "ShowOnUnlock") {
    type.Base<engine::Behaviour>().Field("_show", &ShowOnUnlock::_show).Field("_unlockChunks", &ShowOnUnlock::_unlockChunks);
}

bool ShowOnUnlock::CheckUnlocked() const {
    for (const auto& chunk : _unlockChunks) {
        // An empty reference is ignored rather than counted as locked.
        if (chunk && !chunk->_isUnlocked) return false;
    }
    return true;
}

void ShowOnUnlock::Show(bool value) {
    for (const auto& object : _show) {
        // Called every frame, so it acts only on objects whose state differs.
        if (object && object->activeSelf() != value) object->SetActive(value);
    }
}

/*
 * Registers the per-state follow offset list by name with the reflection system.
 */
#include "game/characters/CameraEdits.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(CameraEdits, "CameraEdits") {
    type.Base<engine::Behaviour>().Field("_camFollowOffsetForState", &CameraEdits::_camFollowOffsetForState);
}

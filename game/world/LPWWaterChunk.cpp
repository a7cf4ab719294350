/*
 * Registers the water tile with its base's fields and nothing more.
 */
#include "game/world/LPWWaterChunk.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(LPWWaterChunk, "LPWWaterChunk") { type.Base<engine::Behaviour>(); }

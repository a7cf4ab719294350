/*
 * Registers the type under ChunkItem, whose highlight and interaction it inherits unchanged.
 */
#include "game/world/ChuckItemBase.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(ChuckItemBase, "ChuckItemBase") { type.Base<ChunkItem>(); }

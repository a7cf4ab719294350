/*
 * Registers the type under ChunkItem, to which its interaction override forwards.
 */
#include "game/world/ChunkItemMotherNode.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(ChunkItemMotherNode, "ChunkItemMotherNode") { type.Base<ChunkItem>(); }

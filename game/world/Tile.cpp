/*
 * Registers the tile type and exposes its list of paintables by name.
 */
#include "game/world/Tile.h"

#include "engine/core/Reflection.h"
#include "game/world/Paintable.h"

ISLE_REGISTER_TYPE(Tile, "Tile") { type.Base<engine::Behaviour>().Field("_paintables", &Tile::_paintables); }

/*
 * Registers Tail by name as a plain Behaviour with no fields.
 */
#include "game/characters/Tail.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(Tail, "Tail") { type.Base<engine::Behaviour>(); }

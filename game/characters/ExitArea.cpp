/*
 * Registers ExitArea by name, with Behaviour as its base.
 */
#include "game/characters/ExitArea.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(ExitArea, "ExitArea") { type.Base<engine::Behaviour>(); }

/*
 * Registers the behaviour asset type with reflection and stores the character passed to it.
 */
#include "game/characters/PlayerBehaviourBase.h"

#include "engine/core/Reflection.h"
#include "game/characters/Player.h"

ISLE_REGISTER_TYPE(PlayerBehaviourBase, "PlayerBehaviourBase") { type.Base<engine::DataAsset>(); }

void PlayerBehaviourBase::Initialise(Player* player) { _player = player; }

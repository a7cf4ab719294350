#include "game/characters/OpponentManager.h"

#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"

bool OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
bool OpponentManager::PLAYERS_RETURN_TO_HUB = false;

namespace {
const bool s_registered = engine::Statics::Register([] {
    OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
    OpponentManager::PLAYERS_RETURN_TO_HUB = false;
});
}

ISLE_REGISTER_TYPE(OpponentManager, "OpponentManager") { type.Base<engine::Behaviour>(); }

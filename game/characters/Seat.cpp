/*
 * Registers the seat's occupant and its two possible parent areas with reflection by name, on top
 * of the Behaviour base.
 */
#include "game/characters/Seat.h"

#include "engine/core/Reflection.h"
#include "game/characters/Couple.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"

ISLE_REGISTER_TYPE(Seat, "Seat") {
    type.Base<engine::Behaviour>()
        .Field("_AI", &Seat::_AI)
        .Field("_parentCoupleArea", &Seat::_parentCoupleArea)
        .Field("_parentMatchArea", &Seat::_parentMatchArea);
}

#pragma once
// The paint match's director. For now only the shared flags that the character and the
// joystick read.

#include "engine/core/Behaviour.h"

class OpponentManager : public engine::Behaviour {
public:
    /// The match's intro countdown runs; the stand-alone joystick holds the character still.
    static bool MATCH_COUNTDOWN_IN_PROGRESS;
    /// The match is over and the players go back; the character takes no joystick movement.
    static bool PLAYERS_RETURN_TO_HUB;
};

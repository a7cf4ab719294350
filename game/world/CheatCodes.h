#pragma once
// Developer buttons bound in scene data: give money or gems, clear both, clear the save.

#include "engine/core/Behaviour.h"

class CheatCodes : public engine::Behaviour {
public:
    /// The scene object whose position is a new game's start of the character.
    static constexpr const char* SPAWN_OBJECT = "Spawn";

    void GiveMoney(int amount);
    void GiveGems(int amount);
    /// Takes all gems, then all money; the argument is unused.
    void ClearCurrency(int amount);
    /// Empties the character's inventory, deletes the global save keys, resets the economy in
    /// memory and puts the character back at "Spawn", so the next save writes none of the
    /// old values back.
    void ClearSaveData();
};

#pragma once
// Developer buttons bound in scene data: give money or gems, clear both, clear the save.

#include "engine/core/Behaviour.h"

class CheatCodes : public engine::Behaviour {
public:
    void GiveMoney(int amount);
    void GiveGems(int amount);
    /// Takes all gems, then all money; the argument is unused.
    void ClearCurrency(int amount);
    /// Empties the character's inventory, deletes the global save keys and resets the
    /// economy in memory, so the next save writes none of the old values back.
    void ClearSaveData();
};

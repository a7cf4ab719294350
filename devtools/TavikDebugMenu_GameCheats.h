#pragma once
// "GAME": buttons for the game's operations that nothing in play calls, so every part of the
// game can be reached while playing: experience, money and gems, filling the inventory, the
// tutorial flags and the live-tuning object's cheats.

#include <string>

#include "devtools/menu/TavikDebugMenu.h"

class TavikDebugMenu_GameCheats : public TavikDebugMenu {
public:
    static constexpr int XP_STEP = 100;
    static constexpr double MONEY_STEP = 1000.0;
    static constexpr double GEMS_STEP = 10.0;

    explicit TavikDebugMenu_GameCheats(std::string menuName);
    /// Registers one "GAME" page as a root page.
    static void Register();
    /// Economy, tutorial and cheat state, one fact a line.
    [[nodiscard]] static std::string GetDebugText();
    /// Adds as many of every item kind as the character's inventory takes; the items added.
    static int FillInventory();
};

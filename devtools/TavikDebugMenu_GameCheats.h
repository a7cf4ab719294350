#pragma once
// "GAME": buttons for the game's operations that nothing in play calls, so every part of the
// game can be reached while playing: experience, money and gems, the crowd count, filling the
// inventory, the tutorial flags, the stage's forced match and the live-tuning object's cheats.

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
    /// Adds a full slot of every item kind while the character's inventory has room; the items added.
    static int FillInventory();
};

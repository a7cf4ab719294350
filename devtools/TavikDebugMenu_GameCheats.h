#pragma once
// "GAME": buttons for the game's operations that nothing in play calls, so every part of the
// game can be reached while playing: experience, money and gems, the crowd count, filling the
// inventory, the tutorial flags, the stage's forced match, the live-tuning object's cheats and
// combat: hits and deaths of the character and the nearest animal, and animals' respawns; and
// boarding and take-off of the nearest helicopter.

#include <string>

#include "devtools/menu/TavikDebugMenu.h"

class AnimalAI;
class Helicopter;

class TavikDebugMenu_GameCheats : public TavikDebugMenu {
public:
    static constexpr int XP_STEP = 100;
    static constexpr double MONEY_STEP = 1000.0;
    static constexpr double GEMS_STEP = 10.0;
    static constexpr int DAMAGE_STEP = 5;

    explicit TavikDebugMenu_GameCheats(std::string menuName);
    /// Registers one "GAME" page as a root page.
    static void Register();
    /// Economy, tutorial and cheat state, one fact a line.
    [[nodiscard]] static std::string GetDebugText();
    /// Adds a full slot of every item kind while the character's inventory has room; the items added.
    static int FillInventory();
    /// The living animal nearest the character (nearest the origin without one); null when none.
    [[nodiscard]] static AnimalAI* NearestAnimal();
    /// Animals waiting to respawn come into view now, wherever the character is; how many.
    static int RespawnAnimals();
    /// The helicopter nearest the character (nearest the origin without one); null when none.
    [[nodiscard]] static Helicopter* NearestHelicopter();
};

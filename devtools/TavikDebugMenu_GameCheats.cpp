/*
 * The page turns static game state and live scene objects into buttons and a block of text. The
 * constructor builds the buttons once, and their closures look up the player, animals, helicopters
 * and cheat controller at each press or label read, so objects that come and go are not held. A
 * missing target makes its action do nothing. Each button's action ends in RefreshText, which
 * brings the page in line with the new state.
 */
#include "devtools/TavikDebugMenu_GameCheats.h"

#include <functional>
#include <memory>
#include <vector>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/world/CheatController.h"
#include "game/world/CurrencyController.h"
#include "game/world/Helicopter.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "game/world/Tutorial.h"

namespace {

// On its own line, so a narrow phone cell never breaks the brackets apart.
std::string Mark(bool on) { return on ? "\n[X]" : "\n[ ]"; }

// Where "nearest" is measured from: the character, or the origin without one.
engine::Vector3 NearestFrom() {
    const engine::Transform* character = Player::GetTransform();
    return character != nullptr ? character->position() : engine::Vector3::zero();
}

// Linear search by straight-line distance; the strict comparison lets the earlier candidate win a
// tie. With distances 7, 4 and 4 the second is returned, and an empty list gives null. Entries
// must not be null, as each is dereferenced.
template <typename T>
T* NearestOf(const std::vector<T*>& candidates) {
    const engine::Vector3 from = NearestFrom();
    T* nearest = nullptr;
    float best = 0.0f;
    for (T* candidate : candidates) {
        const float distance = engine::Vector3::Distance(from, candidate->transform().position());
        // The value of best means nothing until a candidate is held, so the null test lets the
        // first one in whatever its distance.
        if (nearest == nullptr || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

// States beyond the three named ones, whatever their value, read as IDLE.
const char* FlightName(Helicopter::FlightState state) {
    switch (state) {
        case Helicopter::FlightState::TAKEOFF: return "TAKEOFF";
        case Helicopter::FlightState::FLYING: return "FLYING";
        case Helicopter::FlightState::LANDING: return "LANDING";
        default: return "IDLE";
    }
}

const char* MatchName(CheatController::MATCH_FORCE_TYPE type) {
    switch (type) {
        case CheatController::MATCH_FORCE_TYPE::FAIL: return "FAIL";
        case CheatController::MATCH_FORCE_TYPE::SUCCESS: return "SUCCESS";
        default: return "NONE";
    }
}

}  // namespace

// The local helpers add and toggle die with this constructor, so the button closures copy the
// label, action or flag getter they need. The page itself is captured as a pointer, so the buttons
// must not be pressed after it is gone.
TavikDebugMenu_GameCheats::TavikDebugMenu_GameCheats(std::string menuName) : TavikDebugMenu(std::move(menuName), false) {
    AddInfoTextFunction(&TavikDebugMenu_GameCheats::GetDebugText);
    auto add = [this](std::string label, std::function<void()> action) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::move(label), [this, action] {
            action();
            RefreshText();
        }));
    };
    // The flag comes as a function returning a reference, so the label and the press reach the
    // same variable: the label reads it afresh each time and the press flips it in place.
    auto toggle = [this](std::string label, std::function<bool&()> flag) {
        AddButton(std::make_shared<TavikDebugMenuButton>(
            *this, TavikDebugMenuButton::TextProvider([label, flag] { return label + Mark(flag()); }), [this, flag] {
                flag() = !flag();
                RefreshText();
            }));
    };
    add("Add " + std::to_string(XP_STEP) + " XP", [] { CurrencyController::AddXP(XP_STEP); });
    add("Level Up", [] { CurrencyController::LevelUp(); });
    add("Add 1000 Money", [] { CurrencyController::AddMoney(MONEY_STEP); });
    add("Add 10 Gems", [] { CurrencyController::AddGems(GEMS_STEP); });
    add("Add Crowd", [] { CurrencyController::AddMobling(); });
    add("Fill Inventory", [] { FillInventory(); });
    add("Hit Character", [] {
        if (Player* player = Player::_instance.get()) player->TakeDamage(DAMAGE_STEP);
    });
    // The damage is the full maximum rather than the health left, unlike for the animal below.
    add("Kill Character", [] {
        if (Player* player = Player::_instance.get()) player->TakeDamage(player->_MaxHealth);
    });
    add("Hit Animal", [] {
        if (AnimalAI* animal = NearestAnimal()) animal->TakeDamage(DAMAGE_STEP);
    });
    add("Kill Animal", [] {
        if (AnimalAI* animal = NearestAnimal()) animal->TakeDamage(animal->GetHealth());
    });
    add("Respawn Animals", [] { RespawnAnimals(); });
    // Boarding needs both a player and a helicopter, while take-off below asks only for a
    // helicopter.
    add("Board Helicopter", [] {
        Player* player = Player::_instance.get();
        Helicopter* heli = NearestHelicopter();
        if (player != nullptr && heli != nullptr) heli->BoardHeli(player);
    });
    add("Helicopter Take Off", [] {
        if (Helicopter* heli = NearestHelicopter()) heli->StartTakeOff();
    });
    toggle("Tutorial Complete", []() -> bool& { return Tutorial::COMPLETE; });
    toggle("Island Arrow", []() -> bool& { return Tutorial::ARRIVED_AT_ISLAND_ARROW; });
    toggle("Intro Finished", []() -> bool& { return Tutorial::INTRO_FINISHED; });
    toggle("XP Event", []() -> bool& { return Tutorial::ADD_XP_EVENT; });
    toggle("Force Love Match", []() -> bool& { return MatchArea::FORCE_MATCH; });
    // The forced match and the two flags after it live on the controller object, which may be
    // absent. There would then be no variable for toggle's reference to name, so these buttons are
    // written out with their own null tests.
    AddButton(std::make_shared<TavikDebugMenuButton>(
        *this,
        TavikDebugMenuButton::TextProvider([] {
            CheatController* cheats = CheatController::_instance.get();
            return std::string("Force Match: ") + (cheats ? MatchName(cheats->_MATCH_OVERRIDE) : "-");
        }),
        [this] {
            if (CheatController* cheats = CheatController::_instance.get()) {
                // Steps through three values and wraps: 0 gives 1, 1 gives 2, and 2 gives (2 + 1)
                // % 3 = 0. This relies on the enum's values being 0 to 2.
                cheats->_MATCH_OVERRIDE = static_cast<CheatController::MATCH_FORCE_TYPE>((static_cast<int>(cheats->_MATCH_OVERRIDE) + 1) % 3);
            }
            RefreshText();
        }));
    AddButton(std::make_shared<TavikDebugMenuButton>(
        *this,
        TavikDebugMenuButton::TextProvider([] {
            CheatController* cheats = CheatController::_instance.get();
            return std::string("Fixed Camera") + (cheats ? Mark(cheats->FIXED_CAMERA) : std::string("\n-"));
        }),
        [this] {
            if (CheatController* cheats = CheatController::_instance.get()) cheats->FIXED_CAMERA = !cheats->FIXED_CAMERA;
            RefreshText();
        }));
    AddButton(std::make_shared<TavikDebugMenuButton>(
        *this,
        TavikDebugMenuButton::TextProvider([] {
            CheatController* cheats = CheatController::_instance.get();
            return std::string("Zoom Override") + (cheats ? Mark(cheats->ZOOM_OVERRIDE) : std::string("\n-"));
        }),
        [this] {
            if (CheatController* cheats = CheatController::_instance.get()) cheats->ZOOM_OVERRIDE = !cheats->ZOOM_OVERRIDE;
            RefreshText();
        }));
}

void TavikDebugMenu_GameCheats::Register() { TavikDebugMenuManager::RegisterRootDebugMenu(std::make_shared<TavikDebugMenu_GameCheats>("GAME")); }

// Builds the whole text anew from current state on every call. It needs no page instance, and
// copes with a missing player, animal, helicopter or inventory.
std::string TavikDebugMenu_GameCheats::GetDebugText() {
    std::string text;
    auto line = [&](const std::string& label, const std::string& value) { text += label + value + NEW_LINE; };
    // The cast drops any fraction, so 1250.75 is shown as 1250.
    line("Money: ", std::to_string(static_cast<long long>(CurrencyController::_pMoney())));
    line("Gems: ", std::to_string(static_cast<long long>(CurrencyController::_pGems())));
    line("Level: ", std::to_string(CurrencyController::_pStarLevel()));
    line("XP: ", std::to_string(CurrencyController::_pCurrentProgress()) + " / " + std::to_string(CurrencyController::_pNextProgress()));
    line("Crowd: ", std::to_string(CurrencyController::_pCurrentMobling()) + " / " + std::to_string(CurrencyController::_pCapMobling()));
    Player* player = Player::_instance.get();
    line("Health: ", player != nullptr ? std::to_string(player->_health) + " / " + std::to_string(player->_MaxHealth) : "-");
    AnimalAI* animal = NearestAnimal();
    line("Nearest animal health: ", animal != nullptr ? std::to_string(animal->GetHealth()) : "-");
    Helicopter* heli = NearestHelicopter();
    line("Helicopter: ", heli == nullptr ? std::string("-")
                                         : std::string(FlightName(heli->GetFlightState())) + (heli->_playerOnBoard ? ", boarded" : ""));
    line("Tutorial complete: ", Tutorial::COMPLETE ? "True" : "False");
    // Sums the pieces in the stacks, not the slots: stacks of 20 and 5 count as 25. Without
    // storage the total stays 0.
    int items = 0;
    if (Inventory::InventoryStorage* storage = Player::GetInventoryStorage()) {
        for (const Inventory::ItemStack& stack : storage->GetItems()) items += stack.stack;
    }
    line("Inventory items: ", std::to_string(items));
    return text;
}

int TavikDebugMenu_GameCheats::FillInventory() {
    Inventory::InventoryStorage* storage = Player::GetInventoryStorage();
    if (storage == nullptr) return 0;
    int added = 0;
    using Inventory::InventoryItemData;
    for (InventoryItemData* kind : engine::Resources::LoadAll<InventoryItemData>(InventoryItemData::RESOURCE_FOLDER)) {
        const int wanted = kind->stackMax;  // a full slot of every kind, while slots are free
        // Modify's result is taken as the part that did not fit: with 20 wanted and 5 returned, 15
        // are counted. If all 20 come back, the kind adds 0 and the loop still tries the next one.
        added += wanted - storage->Modify(kind, wanted);
    }
    return added;
}

AnimalAI* TavikDebugMenu_GameCheats::NearestAnimal() {
    std::vector<AnimalAI*> alive = engine::FindObjectsOfType<AnimalAI>();
    // The dead go before distances are compared, otherwise a nearer corpse would hide a living
    // animal.
    std::erase_if(alive, [](const AnimalAI* animal) { return !animal->IsAlive(); });
    return NearestOf(alive);
}

Helicopter* TavikDebugMenu_GameCheats::NearestHelicopter() { return NearestOf(engine::FindObjectsOfType<Helicopter>()); }

int TavikDebugMenu_GameCheats::RespawnAnimals() {
    int respawned = 0;
    for (AnimalAI* animal : engine::FindObjectsOfType<AnimalAI>()) {
        // A respawn clone waits out its delay hidden; its restart is what its delay ends in.
        if (!animal->_hasRespawned || animal->_spawnDelayTime <= 0.0f) continue;
        // Cleared before Init runs, so the restart begins with no delay left over.
        animal->_spawnDelayTime = 0.0f;
        animal->Init();
        ++respawned;
    }
    return respawned;
}

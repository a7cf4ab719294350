// The "GAME" page: its buttons reach the operations nothing in play calls.

#include "devtools/TavikDebugMenu_GameCheats.h"

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/world/CheatController.h"
#include "game/world/CurrencyController.h"
#include "game/world/Helicopter.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"
#include "game/world/InventoryStorage.h"
#include "game/world/Tutorial.h"

namespace {

// Presses buttons on the debug page named GAME and checks both the game state and the text the
// page shows afterwards. SetUp points the data path at the test items, creates the menu host,
// steps a frame, then looks up the page among the root pages and opens it, so the tests share it
// through page. A test adds a character, wolves, a helicopter or islands only when it needs them,
// and first presses some buttons without them to show that a missing object is tolerated. The
// checks within a test build on the presses before them, so their order matters.
class TavikDebugMenu_GameCheatsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/game");  // two item kinds: Shell (3 a slot), Pearl
        engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        runtime.StepFrames(1);
        for (const auto& root : TavikDebugMenuManager::_pRootMenus()) {
            if (root->_pDebugMenuName() == "GAME") page = root;
        }
        // A fatal failure in SetUp makes GoogleTest leave out the test body, so no test goes on
        // with a null page.
        ASSERT_NE(page, nullptr);
        TavikDebugMenuManager::_pInstance()->NavigateTo(page);
    }
    // The data path is static and outlives this fixture, so it is put back for tests that run
    // later in the same process.
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }
    std::shared_ptr<TavikDebugMenuButton> Button(const std::string& label) const {
        for (const auto& button : page->_pButtons()) {
            // Only the start of the text has to match, because some labels carry their state:
            // "Force Match" finds "Force Match: -" as well as "Force Match: FAIL". "Force Love
            // Match" is not caught by it. The shared pointer keeps the button alive through its
            // own press, even if the page drops it from its list.
            if (button->_pButtonText().rfind(label, 0) == 0) return button;
        }
        ADD_FAILURE() << "no button " << label;
        return nullptr;
    }
    // A character with an inventory of two slots, at the origin.
    Player* AddPlayer() {
        // Storage and controller are linked by hand here. Callers step a frame afterwards, before
        // they rely on the character being found through Player or through the page.
        engine::SceneObject* object = engine::SceneObject::Create("Player");
        auto* storage = object->AddComponent<Inventory::InventoryStorage>();
        storage->_storageSize = 2;
        auto* player = object->AddComponent<Player>();
        player->_characterController = object->AddComponent<engine::CharacterController>();
        player->_inventoryStorage = storage;
        player->_saveInventory = false;
        return player;
    }
    static AnimalAI* AddWolf(const engine::Vector3& position) {
        engine::SceneObject* object = engine::SceneObject::Create("Wolf");
        object->transform().position(position);
        auto* animal = object->AddComponent<AnimalAI>();
        animal->_animalType = AnimalAI::AnimalType::WOLF;  // 10 health: one step does not kill
        return animal;
    }
    std::shared_ptr<TavikDebugMenu> page;
};

TEST_F(TavikDebugMenu_GameCheatsTest, EconomyAndTutorialButtonsChangeTheGameAndTheText) {
    // Money is compared with what was there before the press, while the gems further down must be
    // exactly 10, so they have to start at zero.
    const double money = CurrencyController::_pMoney();
    Button("Add 1000 Money")->Press();
    EXPECT_DOUBLE_EQ(CurrencyController::_pMoney(), money + 1000.0);
    // Money is a double but is printed as a whole number. The new figure has to be in the text
    // straight after the press, with no frame stepped in between.
    EXPECT_NE(page->_pDebugText().find("Money: " + std::to_string(static_cast<long long>(money + 1000.0))), std::string::npos);
    Button("Add 10 Gems")->Press();
    EXPECT_DOUBLE_EQ(CurrencyController::_pGems(), 10.0);

    Button("Add 100 XP")->Press();
    EXPECT_EQ(CurrencyController::_pCurrentProgress(), 100);  // no level table here: no climb
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "ADD XP:100"));

    // The flag is static. Were it already set, the label would not start at "[ ]" and the press
    // would prove nothing, so the test stops here.
    ASSERT_FALSE(Tutorial::COMPLETE);
    // The same button is held across the press, so its label has to change on this object and not
    // just on a newly built one.
    std::shared_ptr<TavikDebugMenuButton> tutorial = Button("Tutorial Complete");
    EXPECT_EQ(tutorial->_pButtonText(), "Tutorial Complete\n[ ]");
    tutorial->Press();
    EXPECT_TRUE(Tutorial::COMPLETE);
    EXPECT_EQ(tutorial->_pButtonText(), "Tutorial Complete\n[X]");
    Button("Force Love Match")->Press();
    EXPECT_TRUE(MatchArea::FORCE_MATCH);
}

TEST_F(TavikDebugMenu_GameCheatsTest, CheatsNeedTheLiveTuningObjectAndFillingNeedsTheCharacter) {
    // With no CheatController in the scene the label shows a dash in place of a state.
    EXPECT_EQ(Button("Force Match")->_pButtonText(), "Force Match: -");
    Button("Force Match")->Press();  // nothing to change: no harm done
    EXPECT_EQ(TavikDebugMenu_GameCheats::FillInventory(), 0);

    // No frame is stepped after this, so the page has to find the controller as soon as it is
    // attached. One press on a new controller then sets the override to FAIL.
    auto* cheats = engine::SceneObject::Create("Cheats")->AddComponent<CheatController>();
    Button("Force Match")->Press();
    EXPECT_EQ(cheats->_MATCH_OVERRIDE, CheatController::MATCH_FORCE_TYPE::FAIL);
    EXPECT_EQ(Button("Force Match")->_pButtonText(), "Force Match: FAIL");
    Button("Fixed Camera")->Press();
    EXPECT_TRUE(CheatController::IsFixedCamera());

    Inventory::InventoryStorage* storage = AddPlayer()->_inventoryStorage.get();
    runtime.StepFrames(1);
    // The page's static helpers are given no character, so the storage must first be reachable
    // through Player. Otherwise a fill would return 0, as it did above.
    ASSERT_EQ(Player::GetInventoryStorage(), storage);
    // Two slots: a full slot of each kind.
    EXPECT_EQ(TavikDebugMenu_GameCheats::FillInventory(), 3 + 5);
    // The call above put in 3 of one kind and 5 of the other, one kind to a slot. Both slots are
    // taken, so this press leaves the total at 8.
    Button("Fill Inventory")->Press();  // full: nothing more goes in
    EXPECT_NE(page->_pDebugText().find("Inventory items: 8"), std::string::npos) << page->_pDebugText();
}

TEST_F(TavikDebugMenu_GameCheatsTest, CharacterButtonsHitAndKillTheCharacter) {
    Button("Hit Character")->Press();  // no character: nothing to hit
    EXPECT_NE(page->_pDebugText().find("Health: -"), std::string::npos);

    Player* player = AddPlayer();
    runtime.StepFrames(1);
    Button("Hit Character")->Press();
    // The step is 5, as the text in the next check shows: 20 - 5 = 15.
    EXPECT_EQ(player->_health, 20 - TavikDebugMenu_GameCheats::DAMAGE_STEP);
    EXPECT_NE(page->_pDebugText().find("Health: 15 / 20"), std::string::npos) << page->_pDebugText();
    Button("Kill Character")->Press();
    EXPECT_EQ(player->_health, 0);
    // Health is 0 right after the press, but the character goes only once its death sequence has
    // played, so time has to pass before the instance is checked.
    runtime.StepSeconds(1.5);
    EXPECT_EQ(Player::_instance.get(), nullptr) << "the death sequence ran to its end";
    Button("Kill Character")->Press();  // gone: no harm done
}

TEST_F(TavikDebugMenu_GameCheatsTest, AnimalButtonsHitAndKillTheNearestAnimalAndBringItsCloneBack) {
    AddPlayer();
    // The character stands at the origin, so this wolf is 3 units away and the other 30. The
    // nearest one stays unambiguous until this one dies.
    AnimalAI* near = AddWolf({3.0f, 0.0f, 0.0f});
    AnimalAI* far = AddWolf({30.0f, 0.0f, 0.0f});
    runtime.StepFrames(1);
    ASSERT_EQ(TavikDebugMenu_GameCheats::NearestAnimal(), near);

    Button("Hit Animal")->Press();
    // One step takes the near wolf from 10 to 5. The far one must keep its 10, which shows that a
    // hit reaches a single animal.
    EXPECT_EQ(near->GetHealth(), 10 - TavikDebugMenu_GameCheats::DAMAGE_STEP);
    EXPECT_EQ(far->GetHealth(), 10);
    EXPECT_NE(page->_pDebugText().find("Nearest animal health: 5"), std::string::npos) << page->_pDebugText();

    Button("Kill Animal")->Press();
    EXPECT_EQ(near->GetHealth(), 0);
    EXPECT_EQ(TavikDebugMenu_GameCheats::NearestAnimal(), far) << "a dying animal is not the nearest";
    runtime.StepSeconds(1.5);
    AnimalAI* clone = nullptr;
    // The clone is a separate object that the test has no pointer to, so it is picked out by its
    // flag. The pointer to the killed wolf is not used again after the death sequence.
    for (AnimalAI* animal : engine::FindObjectsOfType<AnimalAI>()) {
        if (animal->_hasRespawned) clone = animal;
    }
    ASSERT_NE(clone, nullptr) << "the death left a respawn clone";
    EXPECT_GT(clone->_spawnDelayTime, 0.0f);
    EXPECT_EQ(TavikDebugMenu_GameCheats::NearestAnimal(), far) << "the clone is still waiting";

    // The press has to end the wait at once, as no frame follows it. The clone is then alive with
    // its full 10 health, and being closer than the wolf at 30 it becomes the nearest again.
    Button("Respawn Animals")->Press();
    EXPECT_TRUE(clone->IsAlive());
    EXPECT_EQ(clone->GetHealth(), 10);
    EXPECT_EQ(TavikDebugMenu_GameCheats::NearestAnimal(), clone);
    EXPECT_EQ(TavikDebugMenu_GameCheats::RespawnAnimals(), 0) << "nothing left waiting";
}

TEST_F(TavikDebugMenu_GameCheatsTest, HelicopterButtonsBoardTheCharacterAndTakeOffOnlyWithAnIslandToFlyTo) {
    Button("Board Helicopter")->Press();  // neither helicopter nor character: no harm done
    auto* heli = engine::SceneObject::Create("Helicopter")->AddComponent<Helicopter>();
    Button("Board Helicopter")->Press();
    EXPECT_FALSE(heli->_playerOnBoard) << "no character to board";
    Player* player = AddPlayer();
    runtime.StepFrames(1);
    Button("Board Helicopter")->Press();
    EXPECT_EQ(heli->_playerOnBoard.get(), player);
    EXPECT_NE(page->_pDebugText().find("Helicopter: IDLE, boarded"), std::string::npos) << page->_pDebugText();

    // Boarding alone is not enough: without an island to fly to, the state stays IDLE and an error
    // is logged.
    Button("Helicopter Take Off")->Press();
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::IDLE);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Helicopter: no active island 0; the take-off is not started"));

    engine::SceneObject* islands = engine::SceneObject::Create("Islands");
    // A list of one island fills index 0, the index named in the error above, so the same button
    // now leads to TAKEOFF.
    islands->AddComponent<IslandManager>()->_islands = {engine::SceneObject::Create("Island")->AddComponent<Island>()};
    runtime.StepFrames(1);
    Button("Helicopter Take Off")->Press();
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::TAKEOFF);
    EXPECT_NE(page->_pDebugText().find("Helicopter: TAKEOFF"), std::string::npos) << page->_pDebugText();
}

}  // namespace

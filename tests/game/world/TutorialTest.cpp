/*
 * Covers both ways a Tutorial can run. The plain component finishes and removes itself when it
 * starts, while a subclass starts the step routine instead. The routine is led through its stages
 * by changing one piece of game state at a time: the player's position, the held guest, the money,
 * then the tile's unlocked flag. Frames must run after each change before the markers, arrow
 * target and static flags are read. The stages build on each other, so their order can't be
 * changed.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Arrow.h"
#include "game/characters/DatingAI.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/Tutorial.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

namespace {

TEST(Tutorial, StartingMarksTheTutorialCompleteHidesItsMarkersAndRemovesItself) {
    engine::testing::TestRuntime runtime;
    // These flags are read before a Tutorial exists, so the true COMPLETE seen further down must
    // come from the component's own start.
    EXPECT_FALSE(Tutorial::COMPLETE);
    EXPECT_TRUE(Tutorial::DROP_SCRAP);
    EXPECT_FALSE(Tutorial::ARRIVED_AT_ISLAND_ARROW);
    EXPECT_EQ(Tutorial::GetCurrentUnlockChunk(), nullptr);

    auto* object = engine::SceneObject::Create("Tutorial");
    auto* tutorial = object->AddComponent<Tutorial>();
    engine::SceneObject* markers[4] = {engine::SceneObject::Create("Seat"), engine::SceneObject::Create("Couple"),
                                       engine::SceneObject::Create("Gold"), engine::SceneObject::Create("Arrow")};
    // The links go in after AddComponent but before the first frame, because Start runs in that
    // frame and hides whatever they point to.
    tutorial->_firstSeat = markers[0];
    tutorial->_firstCouple = markers[1];
    tutorial->_firstGold = markers[2];
    tutorial->_unlockArrow01 = markers[3];
    runtime.StepFrames(2);

    EXPECT_TRUE(Tutorial::COMPLETE);
    for (auto* marker : markers) EXPECT_FALSE(marker->activeSelf()) << marker->name();
    // Only the component goes. Its object has to survive and stay active, since other components
    // could share it.
    EXPECT_EQ(object->GetComponent<Tutorial>(), nullptr);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(Tutorial::DROP_SCRAP);
}


// The game never starts the step routine; this tutorial does, in place of removing itself.
class SteppedTutorial : public Tutorial {
protected:
    // The base Start is not called, so COMPLETE stays false until the steps reach their end, and
    // the markers have to be hidden by hand.
    void Start() override { StartCoroutine(TutorialSteps()); }
};

// Sets up what the steps read: the HUD with its panels, a player carrying the pointer arrow, and a
// tile to be bought.
class TutorialStepsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        // The HUD has to be in the scene before the frames below run, because the panels instance
        // is fetched after them.
        ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Templates/GameHUD")), nullptr);
        playerObject = engine::SceneObject::Create("Player");
        playerObject->transform().position({0, 1, 0});  // above the floor height, so no fall reset
        player = playerObject->AddComponent<Player>();
        arrowObject = engine::SceneObject::Create("Arrow");
        arrowObject->transform().SetParent(&playerObject->transform(), false);
        arrow = arrowObject->AddComponent<Arrow>();
        // A tile left asleep: only its price and its unlocked flag matter here.
        auto* tileObject = engine::SceneObject::Create("Tile");
        // Put to sleep before LevelChunk is added, so the tile doesn't start up without its
        // ground, pad and walls.
        tileObject->SetActive(false);
        tile = tileObject->AddComponent<LevelChunk>();
        tile->_cost = 100.0;
        runtime.StepFrames(2);
        panels = ScreenLayerDynamicGroups::_pInstance();
        ASSERT_NE(panels, nullptr);
    }

    // Hidden, as the tutorial's start leaves its markers.
    engine::SceneObject* Marker(const char* name, const engine::Vector3& position) {
        auto* marker = engine::SceneObject::Create(name);
        marker->transform().position(position);
        marker->SetActive(false);
        return marker;
    }

    // Opacity of the movement hint: 1 is fully shown, 0 is gone.
    float MovementPanelAlpha() { return panels->GetElement("TutorialMovementPanel").second->alpha(); }

    engine::SceneObject* playerObject = nullptr;
    Player* player = nullptr;
    engine::SceneObject* arrowObject = nullptr;
    Arrow* arrow = nullptr;
    LevelChunk* tile = nullptr;
    ScreenLayerDynamicGroups* panels = nullptr;
};

TEST_F(TutorialStepsTest, LeadsFromTheFirstStepsToTheFirstTileAndStoresTheTutorialComplete) {
    // Each marker stands 20 units from the origin on its own side, so the player near the origin
    // is far from all of them and every arrow target is distinct.
    auto* seat = Marker("FirstSeat", {20, 0, 0});
    auto* couple = Marker("FirstCouple", {0, 0, 20});
    auto* gold = Marker("FirstGold", {-20, 0, 0});
    auto* unlockArrow = Marker("UnlockArrow", {0, 0, -20});
    auto* hiddenPanel = Marker("Panel", {});
    hiddenPanel->SetActive(true);
    auto* guestObject = engine::SceneObject::Create("Guest");
    // The guest never wakes. The routine only needs a non-null NPC in the player's hands.
    guestObject->SetActive(false);
    auto* guest = guestObject->AddComponent<DatingAI>();

    auto* tutorial = engine::SceneObject::Create("Tutorial")->AddComponent<SteppedTutorial>();
    tutorial->_firstSeat = seat;
    tutorial->_firstCouple = couple;
    tutorial->_firstGold = gold;
    tutorial->_unlockArrow01 = unlockArrow;
    tutorial->_hiddenPanels = {hiddenPanel};
    tutorial->_unlockChunk01 = tile;
    // One frame takes the routine through its set-up to its first wait, so the intro flag and the
    // current tile are already in place here.
    runtime.StepFrames(1);
    EXPECT_FALSE(hiddenPanel->activeSelf());
    EXPECT_FALSE(arrowObject->activeSelf());
    EXPECT_TRUE(Tutorial::INTRO_FINISHED);
    EXPECT_EQ(Tutorial::GetCurrentUnlockChunk(), tile);
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(MovementPanelAlpha(), 1.0f) << "the movement panel shows at once";

    // The second move adds only 0.2 units, yet it completes the step. What counts is therefore
    // more than the last move alone, and the limit lies between 1.5 and 1.7 units from the start
    // at x = 0.
    playerObject->transform().position({1.5f, 1, 0});
    runtime.StepFrames(2);
    EXPECT_FALSE(seat->activeSelf()) << "1.5 units is not yet a first step";
    playerObject->transform().position({1.7f, 1, 0});
    runtime.StepFrames(2);
    EXPECT_TRUE(seat->activeSelf());
    EXPECT_TRUE(arrowObject->activeSelf());
    EXPECT_EQ(arrow->target.get(), &seat->transform());
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(MovementPanelAlpha(), 0.0f);

    // Holding a guest ends the seat stage, and letting go below ends the couple stage. The grab
    // must be seen by a frame first, or there would be no release to notice.
    player->_grabbedNPC = guest;
    runtime.StepFrames(2);
    EXPECT_FALSE(seat->activeSelf());
    EXPECT_TRUE(couple->activeSelf());
    EXPECT_EQ(arrow->target.get(), &couple->transform());

    player->_grabbedNPC = nullptr;
    runtime.StepFrames(2);
    EXPECT_FALSE(couple->activeSelf());
    EXPECT_TRUE(gold->activeSelf());
    EXPECT_EQ(arrow->target.get(), &gold->transform());
    EXPECT_TRUE(arrowObject->activeSelf()) << "pointing at far-off coins shows the arrow again";

    // The tile costs 100, so 99 must leave the routine waiting and exactly 100 must move it on:
    // reaching the price is enough.
    CurrencyController::_money = 99.0;
    runtime.StepFrames(2);
    EXPECT_FALSE(unlockArrow->activeSelf());
    CurrencyController::_money = 100.0;
    runtime.StepFrames(2);
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_TRUE(unlockArrow->activeSelf());
    EXPECT_EQ(arrow->target.get(), &unlockArrow->transform());
    // Having the money is not the end. Neither the flag nor the saved key may be set until the
    // tile is really unlocked.
    EXPECT_FALSE(Tutorial::COMPLETE);
    EXPECT_FALSE(SaveDataFacade::HasKey("tutorialComplete"));

    // The flag is set directly, with no purchase, so the routine has to watch the tile and not the
    // money being spent.
    tile->_isUnlocked = true;
    runtime.StepFrames(2);
    EXPECT_FALSE(unlockArrow->activeSelf());
    EXPECT_FALSE(arrowObject->activeSelf());
    EXPECT_TRUE(SaveDataFacade::GetBool("tutorialComplete", false));
    EXPECT_TRUE(Tutorial::COMPLETE);
}

TEST_F(TutorialStepsTest, StartingTheTutorialComponentHidesThePointerArrow) {
    // Confirms that the arrow starts out visible; without this the later check could pass for an
    // arrow that was never shown.
    ASSERT_TRUE(arrowObject->activeSelf());
    // No markers are linked here, so the start also has to get through with empty links.
    engine::SceneObject::Create("Tutorial")->AddComponent<Tutorial>();
    runtime.StepFrames(2);
    EXPECT_FALSE(arrowObject->activeSelf());
    EXPECT_TRUE(Tutorial::COMPLETE);
}

}  // namespace

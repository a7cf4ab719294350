/*
 * Tests items lying in the world: how they are made from a kind, collected into a storage, thrown,
 * and moved through the real HUD. The first fixture works without a scene, with a bare two-slot
 * storage and the shipped kinds. The second loads the game scene over a store file and drives it
 * with injected touches, so walking, collecting, dragging and saving run together. Its restart
 * test quits the runtime, resets the statics and opens the same file again, in that order.
 */
#include "game/world/InventoryItemGameObject.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Statics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventorySlotUI.h"
#include "game/world/InventoryStackDisplay.h"
#include "game/world/InventoryStorage.h"
#include "game/world/ScreenLayerInventory.h"
#include "game/world/ScreenLayerUIEffects.h"

using engine::Vector2;
using engine::Vector3;
using Inventory::InventoryItemData;
using Inventory::InventoryItemGameObject;
using Inventory::InventoryStorage;

namespace {

// Items made from the shipped kinds: Shell holds 5 to a slot, Pearl 3.
class InventoryItemGameObjectTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The kinds are looked up among the shipped assets, so the data path has to be set first.
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        shell = InventoryStorage::FindItemData("Shell");
        pearl = InventoryStorage::FindItemData("Pearl");
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(pearl, nullptr);
        storage = engine::SceneObject::Create("Storage")->AddComponent<InventoryStorage>();
        storage->_storageSize = 2;
    }

    InventoryItemData* shell = nullptr;
    InventoryItemData* pearl = nullptr;
    InventoryStorage* storage = nullptr;
};

TEST_F(InventoryItemGameObjectTest, MadeFromAKindItLiesWhereAskedAsATriggerHoldingTheCount) {
    // Four shells stay below the limit of 5 to a slot, so one item can carry them all.
    InventoryItemGameObject* item = InventoryItemGameObject::CreateFromData(shell, 4, {2.0f, 0.0f, 3.0f});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemData(), shell);
    EXPECT_EQ(item->stack(), 4);
    EXPECT_EQ(item->transform().position(), Vector3(2.0f, 0.0f, 3.0f));
    EXPECT_TRUE(item->GetComponent<engine::Collider>()->isTrigger()) << "no rigid body: the player walks into it";

    // With the last argument true, the item is made with its collider switched off, so nothing can
    // touch it.
    InventoryItemGameObject* hidden = InventoryItemGameObject::CreateFromData(pearl, 1, {}, true);
    EXPECT_FALSE(hidden->GetComponent<engine::Collider>()->enabled());
}

TEST_F(InventoryItemGameObjectTest, AKindWithoutAWorldTemplateMakesNothingAndSaysWhy) {
    // A kind built in code, with an id but no template, so creation must return null and log the
    // id.
    auto* bare = engine::DataAsset::CreateInstance<InventoryItemData>();
    bare->id = "Driftwood";
    EXPECT_EQ(InventoryItemGameObject::CreateFromData(bare, 1, {}), nullptr);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().message, "InventoryItemGameObject: kind Driftwood has no world template");
}

TEST_F(InventoryItemGameObjectTest, CollectingWhatFitsKeepsTheRestAndAFullStorageRefusesAll) {
    storage->_storageSize = 1;
    InventoryItemGameObject* item = InventoryItemGameObject::CreateFromData(pearl, 5, {});
    // A partial collect still returns false: 3 of the 5 pearls fit the single slot and 2 stay on
    // the item. True means that the whole stack was taken.
    EXPECT_FALSE(item->Collect(storage));
    EXPECT_EQ(storage->GetItemCount(pearl), 3);
    EXPECT_EQ(item->stack(), 2) << "the rest stays in the world";

    EXPECT_FALSE(item->Collect(storage)) << "the only slot is full";
    EXPECT_EQ(storage->GetItemCount(pearl), 3);
    EXPECT_EQ(item->stack(), 2);
    // Longer than the 0.21 s a collected item takes to vanish, so a wrongly started removal would
    // show here.
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(item != nullptr && engine::Ref<InventoryItemGameObject>(item)) << "a refused item stays";
}

TEST_F(InventoryItemGameObjectTest, ACollectedItemShrinksAwayAndCountsOnce) {
    // Held through a reference, which turns false when the item is destroyed; a raw pointer would
    // dangle after the last step.
    engine::Ref<InventoryItemGameObject> item = InventoryItemGameObject::CreateFromData(shell, 2, {});
    engine::SceneObject* model = item->_itemDisplay.get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(item->Collect(storage));
    // The item still exists during its shrink, so a second collect must be refused or the 2 shells
    // would count twice.
    EXPECT_FALSE(item->Collect(storage)) << "while it shrinks it can't be taken again";
    EXPECT_EQ(storage->GetItemCount(shell), 2);

    runtime.StepSeconds(0.1);
    EXPECT_TRUE(item);
    // Brings the total to 0.25 s, just past the 0.21 s at which the item goes.
    runtime.StepSeconds(0.15);
    EXPECT_FALSE(item) << "gone 0.21 s after the collect";
}

TEST_F(InventoryItemGameObjectTest, AThrowGivesItABodyAndMakesItSolid) {
    InventoryItemGameObject* item = InventoryItemGameObject::CreateFromData(shell, 1, {0.0f, 5.0f, 0.0f});
    // An item starts as a trigger without a body; the throw adds the body and turns the trigger
    // off so that it can land on things.
    item->Throw({2.0f, 1.0f, 0.0f});
    ASSERT_NE(item->rb.get(), nullptr);
    EXPECT_FALSE(item->GetComponent<engine::Collider>()->isTrigger());
    // Read before any frame runs, so the timer still has its full starting value.
    EXPECT_FLOAT_EQ(item->_throwtimer, 10.0f);
    runtime.StepSeconds(0.2);
    EXPECT_GT(item->transform().position().x, 0.0f) << "the impulse pushed it along x";
}

// The shipped game scene, saved to a store file between two runs.
class InventoryItemGameObjectPlayTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        // The store is opened before a test loads the scene, so the game starts from this file and
        // saves to it.
        ASSERT_TRUE(engine::Prefs::Open(File()));
    }
    // The path stays the same for the whole test, which lets the second run find what the first
    // one saved.
    std::string File() const { return runtime.dataFolder() + "/prefs.sqlite"; }

    void StartGame() {
        ASSERT_NE(engine::SceneManager::LoadScene("Game"), nullptr);
        runtime.StepSeconds(1.0);
        ASSERT_NE(Player::_instance.get(), nullptr);
        ASSERT_NE(ScreenLayerInventory::_pInstance(), nullptr);
    }

    // Holds a drag on the empty left of the screen towards `target` until `done` or 6 s.
    template <typename Done>
    void WalkTowards(const Vector3& target, Done done) {
        // The drag starts here and its offset from this point gives the walking direction, as with
        // a joystick.
        const Vector2 centre{120.0f, 300.0f};
        engine::InputInjector::TouchBegin(0, centre);
        runtime.StepFrames(1);
        for (int frame = 0; frame < 360 && !done(); ++frame) {
            // The direction is worked out anew each frame, so the character keeps heading for the
            // target even when something pushes it aside. World x and z become screen x and y, and
            // the finger stays 60 pixels from the start.
            const Vector3 to = target - Player::GetTransform()->position();
            const Vector2 flat = Vector2{to.x, to.z}.normalized();
            engine::InputInjector::TouchMove(0, centre + flat * 60.0f);
            runtime.StepFrames(1);
        }
        engine::InputInjector::TouchEnd(0);
        // Gives the release time to reach the game before the caller looks at the result.
        runtime.StepFrames(2);
    }

    static Inventory::InventorySlotUI* Slot(int index) { return ScreenLayerInventory::_pInstance()->GetSlot(index); }
};

TEST_F(InventoryItemGameObjectPlayTest, WalkingOverAnItemPutsItInASlotAndARestartKeepsIt) {
    StartGame();
    InventoryStorage* storage = Player::GetInventoryStorage();
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(ScreenLayerInventory::_pInstance()->storage(), storage) << "the layer shows the character's inventory";
    InventoryItemData* shell = InventoryStorage::FindItemData("Shell");
    // The start tile holds two shells a few steps ahead of the character.
    engine::SceneObject* lying = engine::SceneObject::Find("ShellItem0");
    ASSERT_NE(lying, nullptr);
    const Vector3 at = lying->transform().position();

    // The walk stops as soon as the shells are counted, since the item lies on the ground and is
    // collected by contact.
    WalkTowards(at, [&] { return storage->GetItemCount(shell) > 0; });
    ASSERT_EQ(storage->GetItemCount(shell), 2);
    EXPECT_EQ(storage->Peek(0).itemData.get(), shell);
    // Has to be checked right after the pickup, because the icon is destroyed when its flight
    // ends.
    EXPECT_NE(engine::SceneObject::Find("ItemCollectEffect"), nullptr) << "an icon flies from the character to the slot";
    auto* carried = Player::_instance->GetComponentInChildren<Inventory::InventoryStackDisplay>();
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->_display[0]) << "the character carries the shells";
    Inventory::InventorySlotUI* slot = Slot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->_itemData.get(), shell);
    EXPECT_EQ(slot->_stack, 2);
    EXPECT_EQ(slot->_stackText->text(), "2");
    EXPECT_TRUE(slot->_stackText->enabled());
    runtime.StepSeconds(0.5);
    EXPECT_EQ(engine::SceneObject::Find("ShellItem0"), nullptr) << "the collected item left the world";

    // Items lying in the tiles are scene content and lie there again next run; step off the
    // spot and let the autosave keep the new position.
    WalkTowards({-2.0f, 0.0f, -5.0f}, [] { return (Player::GetTransform()->position() - Vector3{-2.0f, 0.1f, -5.0f}).magnitude() < 1.0f; });
    // Waits just over one full autosave interval, so at least one save falls after the walk.
    runtime.StepSeconds(Player::AUTOSAVE_INTERVAL + 0.1);

    // A new run on the same store file.
    runtime.Quit();
    // Both runs share one process, so static state has to be cleared or the second run would see
    // leftovers of the first.
    engine::Statics::ResetAll();
    ASSERT_TRUE(engine::Prefs::Open(File()));
    StartGame();
    // Both pointers are fetched again, as the old ones belong to the run that was quit.
    storage = Player::GetInventoryStorage();
    shell = InventoryStorage::FindItemData("Shell");
    EXPECT_EQ(storage->Peek(0).itemData.get(), shell);
    EXPECT_EQ(storage->Peek(0).stack, 2);
    EXPECT_EQ(Slot(0)->_itemData.get(), shell);
    EXPECT_EQ(Slot(0)->_stack, 2);
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

}  // namespace

namespace {

// Real touches on the shipped HUD: a stack dragged to an empty slot moves, one dragged out
// over the island lands on the floor as a world item.
TEST_F(InventoryItemGameObjectPlayTest, AStackDraggedBetweenSlotsMovesAndOneDraggedOutIsThrown) {
    StartGame();
    // The shipped HUD hides empty slots; show them so there is an empty one to drop onto.
    ScreenLayerInventory::_pInstance()->_hideEmptySlots = false;
    // Covers slots 0 to 3, the range that the drags below use.
    for (int slot = 0; slot < 4; ++slot) Slot(slot)->Show(true);
    InventoryStorage* storage = Player::GetInventoryStorage();
    InventoryItemData* pearl = InventoryStorage::FindItemData("Pearl");
    storage->Modify(pearl, 2);
    runtime.StepSeconds(0.5);
    const auto screenOf = [](int slot) {
        const Vector3 at = Slot(slot)->_slotImage->transform().position();  // overlay canvas: world is pixels
        return Vector2{at.x, at.y};
    };
    const auto drag = [this](Vector2 from, Vector2 to) {
        engine::InputInjector::TouchBegin(0, from);
        runtime.StepFrames(1);
        // Moves the finger in eight equal steps, one per frame, so the HUD sees a real drag and
        // not a jump.
        for (int step = 1; step <= 8; ++step) {
            engine::InputInjector::TouchMove(0, from + (to - from) * (static_cast<float>(step) / 8.0f));
            runtime.StepFrames(1);
        }
        engine::InputInjector::TouchEnd(0);
        runtime.StepFrames(2);
    };

    drag(screenOf(0), screenOf(3));
    EXPECT_EQ(storage->Peek(0).stack, 0);
    EXPECT_EQ(storage->Peek(3).itemData.get(), pearl);
    EXPECT_EQ(Slot(3)->_itemData.get(), pearl);

    // A floor point two units to the side and two ahead of the character, projected to the screen
    // so that the finger lets go above the island.
    const Vector3 ground = engine::Camera::main()->WorldToScreenPoint(Player::GetTransform()->position() + Vector3{-2.0f, 0.0f, 2.0f});
    drag(screenOf(3), {ground.x, ground.y});
    EXPECT_EQ(storage->Peek(3).stack, 0);
    const auto items = engine::FindObjectsOfType<InventoryItemGameObject>();
    // The scene has items of its own, so the thrown one is picked out by kind and count.
    const auto thrown = std::find_if(items.begin(), items.end(), [pearl](InventoryItemGameObject* item) {
        return item->itemData() == pearl && item->stack() == 2;
    });
    ASSERT_NE(thrown, items.end()) << "the stack lies in the world";
    EXPECT_NE((*thrown)->rb.get(), nullptr);
}

}  // namespace

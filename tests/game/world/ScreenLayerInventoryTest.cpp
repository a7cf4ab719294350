/*
 * Builds an inventory layer over a storage of six slots and checks that the slot views mirror it.
 * Changes are made on the storage through Modify, Move and RemoveAt; the layer hears of them
 * through handlers on the storage's item events and updates its views, which the tests read by
 * index. Init ties the two together and can be called again with the same storage or another one,
 * and a destroyed layer has to take its handlers with it.
 */
#include "game/world/ScreenLayerInventory.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventorySlotUI.h"
#include "game/world/InventoryStorage.h"
#include "tests/engine/ui/UiTestSupport.h"

using Inventory::InventoryItemData;
using Inventory::InventorySlotUI;
using Inventory::InventoryStorage;

namespace {

using uitest::MakeUi;

// The layer on a canvas with the shipped slot template, over a storage of six slots.
class ScreenLayerInventoryTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        shell = InventoryStorage::FindItemData("Shell");
        pearl = InventoryStorage::FindItemData("Pearl");
        engine::SceneObject* canvas = MakeUi("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        layer = MakeUi("Inventory", &canvas->transform())->AddComponent<ScreenLayerInventory>();
        layer->_inventoryPanel = static_cast<engine::RectTransform*>(&MakeUi("Panel", &layer->transform())->transform());
        layer->_inventorySlotPrefab = engine::Resources::LoadTemplate("Templates/HUD/InventorySlot");
        storage = engine::SceneObject::Create("Storage")->AddComponent<InventoryStorage>();
        // The size is set before Init, because Init makes one view per storage slot.
        storage->_storageSize = 6;
        layer->Init(storage);
    }

    InventoryItemData* shell = nullptr;
    InventoryItemData* pearl = nullptr;
    ScreenLayerInventory* layer = nullptr;
    InventoryStorage* storage = nullptr;
};

TEST_F(ScreenLayerInventoryTest, MakesOneSlotViewPerStorageSlotUnderThePanel) {
    ASSERT_EQ(layer->_inventorySlots.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        InventorySlotUI* view = layer->GetSlot(i);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->slotIndex(), i);
        EXPECT_EQ(view->transform().parent(), layer->_inventoryPanel.get());
    }
    layer->Init(storage);
    EXPECT_EQ(layer->_inventorySlots.size(), 6u) << "the same storage again builds nothing new";
    EXPECT_EQ(layer->GetSlot(0)->slotIndex(), 0);
}

TEST_F(ScreenLayerInventoryTest, ViewsFollowAdditionsRemovalsAndMoves) {
    storage->Modify(shell, 7);  // 5 in slot 0, 2 in slot 1
    EXPECT_EQ(layer->GetSlot(0)->_itemData.get(), shell);
    EXPECT_EQ(layer->GetSlot(0)->_stack, 5);
    EXPECT_EQ(layer->GetSlot(1)->_stack, 2);
    EXPECT_EQ(layer->GetSlot(1)->_stackText->text(), "2");

    storage->Modify(shell, -5);  // slot 0 runs out exactly, slot 1 untouched
    EXPECT_EQ(layer->GetSlot(0)->_itemData.get(), nullptr) << "a slot updated to 0 is cleared";
    EXPECT_EQ(layer->GetSlot(0)->_stack, 0);

    ASSERT_TRUE(storage->Move(1, 4));
    EXPECT_EQ(layer->GetSlot(1)->_itemData.get(), nullptr);
    EXPECT_EQ(layer->GetSlot(4)->_itemData.get(), shell);
    EXPECT_EQ(layer->GetSlot(4)->_stack, 2);
}

TEST_F(ScreenLayerInventoryTest, HidesTheEmptySlotsOnlyWhenAsked) {
    storage->Modify(shell, 1);
    // A pearl cannot join the shell stack, so it lands in slot 1, from where it is moved to leave
    // a gap between the two items.
    storage->Modify(pearl, 1);
    ASSERT_TRUE(storage->Move(1, 3));  // items in slots 0 and 3
    runtime.StepSeconds(0.5);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(layer->GetSlot(i)->sceneObject().activeSelf()) << i;

    // No storage change follows the flag, so no event can trigger the hiding: the layer has to
    // pick the flag up while frames run.
    layer->_hideEmptySlots = true;
    runtime.StepSeconds(0.5);  // out at 1200 units a second: 300 units take a quarter second
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->GetSlot(i)->sceneObject().activeSelf(), i == 0 || i == 3) << i;

    // Pearls go from 1 to 2 in slot 3. Shells go from 1 to 6: slot 0 takes four, up to its limit
    // of 5, and the last one opens slot 1, whose view was hidden.
    storage->Modify(pearl, 1);  // slot 3 tops up, nothing new shows
    storage->Modify(shell, 5);  // slot 0 fills, the rest goes to slot 1
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(layer->GetSlot(1)->sceneObject().activeSelf()) << "a slot that fills slides back in";
    // An x of 0 shows that the slide has finished, not just that the object is active again.
    EXPECT_FLOAT_EQ(layer->GetSlot(1)->_visuals->transform().localPosition().x, 0.0f);
}

// The storage lives on the character, which outlives a HUD that a scene reload replaces.
TEST_F(ScreenLayerInventoryTest, ADestroyedLayerLeavesNoHandlerOnTheStorage) {
    ASSERT_EQ(storage->_ponItemAdded.Count(), 1u);
    // DestroyImmediate works within the call, so the handler counts can be read without stepping a
    // frame.
    engine::DestroyImmediate(&layer->sceneObject());
    EXPECT_EQ(storage->_ponItemAdded.Count(), 0u);
    EXPECT_EQ(storage->_ponItemRemoved.Count(), 0u);
    EXPECT_EQ(storage->_ponItemUpdated.Count(), 0u);
    EXPECT_EQ(storage->_ponItemMoved.Count(), 0u);
    storage->Modify(shell, 3);
    // Slot 0 is emptied as a whole, so the pearl added next takes it and the move to slot 5
    // carries that one pearl. The calls from Modify to Move would each run into a handler left
    // behind by the destroyed layer.
    storage->RemoveAt(0);
    storage->Modify(pearl, 1);
    EXPECT_TRUE(storage->Move(0, 5));
    EXPECT_EQ(storage->Peek(5).stack, 1) << "the storage works on without the layer";
}

TEST_F(ScreenLayerInventoryTest, ASecondStorageReplacesTheFirst) {
    auto* other = engine::SceneObject::Create("Other")->AddComponent<InventoryStorage>();
    other->_storageSize = 2;
    // The pearls go in before Init attaches the layer, so no event reports them; Init itself has
    // to read what the storage already holds.
    other->Modify(pearl, 2);
    layer->Init(other);
    runtime.StepFrames(1);
    ASSERT_EQ(layer->_inventorySlots.size(), 2u);
    EXPECT_EQ(layer->GetSlot(0)->_itemData.get(), pearl) << "what the storage holds shows at once";
    EXPECT_EQ(storage->_ponItemAdded.Count(), 0u) << "the old storage no longer reaches the layer";
    // The shell enters slot 0 of the first storage, the same index as the pearls in the second, so
    // a handler still attached there would overwrite view 0.
    storage->Modify(shell, 1);
    EXPECT_EQ(layer->GetSlot(0)->_itemData.get(), pearl);
}

}  // namespace

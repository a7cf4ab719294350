/*
 * Puts a storage and its display on one object, changes the storage, and reads back the heights
 * and models the display keeps for each slot. Filled slots must form a column without gaps, a load
 * must bring models back, and a disabled display must stop reacting. New models are expected at
 * once, while a removed one is checked after a frame has been stepped.
 */
#include "game/world/InventoryStackDisplay.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"

using engine::Vector3;
using Inventory::InventoryItemData;
using Inventory::InventoryStackDisplay;
using Inventory::InventoryStorage;

namespace {

class InventoryStackDisplayTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        shell = InventoryStorage::FindItemData("Shell");
        pearl = InventoryStorage::FindItemData("Pearl");
        engine::SceneObject* carrier = engine::SceneObject::Create("Carrier");
        carrier->SetActive(false);  // fields first, then the display wakes and subscribes
        storage = carrier->AddComponent<InventoryStorage>();
        storage->_storageSize = 6;
        display = carrier->AddComponent<InventoryStackDisplay>();
        display->_storage = storage;
        carrier->SetActive(true);
    }

    // Local height, so it is relative to the slot's parent. The slot must lie within 0 to 5, as
    // the index is not checked.
    float HeightOf(int slot) const { return display->_slots[static_cast<std::size_t>(slot)]->transform().localPosition().y; }

    InventoryItemData* shell = nullptr;
    InventoryItemData* pearl = nullptr;
    InventoryStorage* storage = nullptr;
    InventoryStackDisplay* display = nullptr;
};

// Height follows a slot's rank among the filled ones, not its number: with 0, 2 and 5 filled, slot
// 5 stands at 2.
TEST_F(InventoryStackDisplayTest, OccupiedSlotsStandInAGaplessColumnInSlotOrder) {
    ASSERT_EQ(display->_slots.size(), 6u);
    EXPECT_EQ(display->_slots[2]->name(), "slot 2");
    storage->Modify(shell, 1);
    storage->Modify(pearl, 1);
    ASSERT_TRUE(storage->Move(1, 2));
    storage->Modify(InventoryStorage::FindItemData("Coconut"), 1);  // slot 1 again
    ASSERT_TRUE(storage->Move(1, 5));  // occupied: 0, 2, 5
    EXPECT_FLOAT_EQ(HeightOf(0), 0.0f);
    EXPECT_FLOAT_EQ(HeightOf(2), 1.0f);
    EXPECT_FLOAT_EQ(HeightOf(5), 2.0f);
    for (int slot : {0, 2, 5}) {
        engine::SceneObject* model = display->_display[static_cast<std::size_t>(slot)].get();
        ASSERT_NE(model, nullptr) << slot;
        EXPECT_EQ(model->GetComponentInChildren<engine::Collider>(true), nullptr) << "a carried model is never picked up";
        EXPECT_FLOAT_EQ(model->transform().localPosition().z, storage->Peek(slot).itemData->carryOffset);
    }

    // Slot 5 is now the second filled slot, so it drops from height 2 to 1.
    storage->RemoveAt(2);
    runtime.StepFrames(1);
    EXPECT_FALSE(display->_display[2]);
    EXPECT_FLOAT_EQ(HeightOf(5), 1.0f) << "the column closes up";
}

TEST_F(InventoryStackDisplayTest, AStorageLoadedFromTheSaveShowsItsModels) {
    storage->Modify(pearl, 2);
    storage->Save("carry");
    // Emptied first, so that a model seen after the load can only come from the load.
    storage->RemoveAt(0);
    runtime.StepFrames(1);
    EXPECT_FALSE(display->_display[0]);
    storage->Load("carry");
    EXPECT_TRUE(display->_display[0]) << "a load reports each filled slot as a move from -1";
}

TEST_F(InventoryStackDisplayTest, ADisabledDisplayNoLongerFollows) {
    display->enabled(false);
    // Disabling has to drop the subscription itself; the change below then reaches no listener and
    // makes no model.
    EXPECT_EQ(storage->_ponItemUpdated.Count(), 0u);
    storage->Modify(shell, 1);
    EXPECT_FALSE(display->_display[0]);
}

}  // namespace

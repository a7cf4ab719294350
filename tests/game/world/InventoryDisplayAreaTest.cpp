/*
 * Checks how a display area empties a character's storage into matching slots and shows the
 * transfer as items jumping one by one. The fixture replaces the HUD hook that makes world items,
 * so a deposit leaves a text in `made` and a reference in `items` at the same index. The test
 * fills the storage, deposits once, compares the counts, and then steps the clock through the
 * jumps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/world/InventoryDisplayArea.h"
#include "game/world/InventoryDisplaySlot.h"
#include "tests/game/world/QuestTestSupport.h"

using Inventory::InventoryItemData;

namespace {

class InventoryDisplayAreaTest : public engine::testing::RuntimeTest {
protected:
    std::vector<std::string> made;
    std::vector<engine::Ref<engine::SceneObject>> items;

    void SetUp() override {
        HudBridge::Calls& hud = HudBridge::Get();
        hud.CreateWorldItem = [this](InventoryItemData* kind, int count, const engine::Vector3& at, const engine::Quaternion& turn) {
            made.push_back(kind->id + " x" + std::to_string(count));
            engine::SceneObject* item = questtest::MakeWorldItemStandIn(kind, at, turn);
            items.emplace_back(item);
            return item;
        };
    }

    InventoryDisplaySlot* MakeSlot(InventoryItemData* kind, float x) {
        auto* object = engine::SceneObject::Create("Slot" + kind->id);
        object->transform().position(engine::Vector3(x, 0.0f, 0.0f));
        // Inactive while its fields are filled in, so the slot wakes with its kind and storage
        // already set.
        object->SetActive(false);
        auto* slot = object->AddComponent<InventoryDisplaySlot>();
        slot->_validItemType = kind;
        slot->_storage = object->AddComponent<Inventory::InventoryStorage>();
        slot->_storage->_storageSize = 1;
        // The single storage slot must hold all deposits of its kind, 2 + 4 = 6 for A, whatever
        // the stack limit is.
        slot->_storage->_ignoreStackMax = true;
        object->SetActive(true);
        return slot;
    }

    // An item waits at scale 0 until its jump begins; the reference turns false once the item is
    // destroyed.
    [[nodiscard]] bool Grown(std::size_t i) const { return items[i] && items[i]->transform().localScale().x > 0.0f; }
};

TEST_F(InventoryDisplayAreaTest, DepositsSlotBySlotAndTheItemsJumpOneAfterAnother) {
    InventoryItemData* a = questtest::MakeKind("A", 1);
    InventoryItemData* b = questtest::MakeKind("B", 1);
    auto* area = engine::SceneObject::Create("Area")->AddComponent<InventoryDisplayArea>();
    area->_slots = {MakeSlot(a, 10.0f), MakeSlot(b, 20.0f)};
    Inventory::InventoryStorage* storage = questtest::MakeStorage(4, "Character");
    storage->Modify(a, 2);   // slot 0
    storage->Modify(b, 3);   // slot 1
    // Written directly into the storage, because Modify could merge these four with the A stack in
    // slot 0.
    storage->GetItems()[3] = {a, 4};  // A again, after a gap
    ASSERT_EQ(storage->Peek(3).stack, 4);

    area->AddToSlot(storage, &storage->sceneObject());
    // The order follows the display slots, not the storage: both A stacks go before B, although B
    // lies between them.
    EXPECT_EQ(made, (std::vector<std::string>{"A x2", "A x4", "B x3"}));
    EXPECT_EQ(area->_slots[0]->GetItemCount(), 6);
    EXPECT_EQ(area->_slots[1]->GetItemCount(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(storage->Peek(i).stack, 0) << i;

    // Delays 0, 0.3 and 0.6 s: each item grows only once its turn has come.
    runtime.StepSeconds(0.15);
    EXPECT_TRUE(Grown(0));
    EXPECT_FALSE(Grown(1));
    EXPECT_FALSE(Grown(2));
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(Grown(1));
    EXPECT_FALSE(Grown(2));
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(Grown(2));
    runtime.StepSeconds(0.3);
    for (const auto& item : items) EXPECT_FALSE(item) << "every jumping item is gone after its jump";
}

}  // namespace

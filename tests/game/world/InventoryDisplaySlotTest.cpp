#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/world/InventoryDisplaySlot.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/QuestTestSupport.h"

using Inventory::InventoryItemData;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

class InventoryDisplaySlotTest : public engine::testing::RuntimeTest {
protected:
    InventoryItemData* fish = questtest::MakeKind("Fish", 7.5);
    InventoryItemData* crab = questtest::MakeKind("Crab", 3);
    std::vector<std::string> madeItems;

    void SetUp() override {
        HudBridge::Calls& hud = HudBridge::Get();
        hud.CreateWorldItem = [this](InventoryItemData* kind, int count, const engine::Vector3& at, const engine::Quaternion& turn) {
            madeItems.push_back(kind->id + " x" + std::to_string(count));
            return questtest::MakeWorldItemStandIn(kind, at, turn);
        };
    }

    /// A slot for fish at `position`, with its labels and stand, woken.
    InventoryDisplaySlot* MakeSlot(const engine::Vector3& position, const std::string& name = "Slot") {
        auto* object = engine::SceneObject::Create(name);
        object->transform().position(position);
        // The slot must not wake before its kind, storage, labels and stand are in place, so the
        // object is activated last.
        object->SetActive(false);
        auto* slot = object->AddComponent<InventoryDisplaySlot>();
        slot->_validItemType = fish;
        slot->_storage = object->AddComponent<Inventory::InventoryStorage>();
        slot->_storage->_storageSize = 1;
        slot->_textCost = engine::SceneObject::Create("Cost")->AddComponent<engine::TextLabel>();
        slot->_textCount = engine::SceneObject::Create("Count")->AddComponent<engine::TextLabel>();
        auto* stand = engine::SceneObject::Create("Stand");
        stand->transform().position(position + engine::Vector3(0.0f, 1.0f, 0.0f));
        slot->_itemDisplayPoint = &stand->transform();
        object->SetActive(true);
        return slot;
    }
};

TEST_F(InventoryDisplaySlotTest, KeepsItsCountUnderItsTruncatedPositionAcrossARestart) {
    // Coordinates are cut towards zero, not floored: -3.9 gives -3, 0.2 gives 0 and 14.99 gives
    // 14.
    InventoryDisplaySlot* slot = MakeSlot({-3.9f, 0.2f, 14.99f});
    EXPECT_EQ(slot->SaveKey(), "InvDispSlot-3_0_14_");
    // A height of -0.5 becomes plain 0, with no minus sign in the key.
    EXPECT_EQ(InventoryDisplaySlot::SaveKeyFor({12.7f, -0.5f, 3.0f}), "InvDispSlot12_0_3_");
    EXPECT_EQ(slot->Modify({fish, 5}, 0.0f), (std::pair<bool, int>{true, 0}));
    // A foreign kind is refused, and the saved count stays at the 5 fish.
    EXPECT_EQ(slot->Modify({crab, 2}, 0.0f), (std::pair<bool, int>{false, 0}));
    // The default of -1 tells a missing entry from a stored count of 0.
    EXPECT_EQ(SaveDataFacade::GetInt("InvDispSlot-3_0_14_", -1), 5);

    engine::Destroy(&slot->sceneObject());
    // Destruction needs a frame to take effect; the old slot has to be gone before its successor
    // claims the same key.
    runtime.StepFrames(1);
    // A different position within the same whole numbers, so it cuts to -3, 0, 14 again and finds
    // the 5 fish.
    slot = MakeSlot({-3.2f, 0.7f, 14.1f});
    EXPECT_EQ(slot->GetItemCount(), 5);
    EXPECT_EQ(slot->_textCount->text(), "5x");
}

TEST_F(InventoryDisplaySlotTest, ASecondSlotOnTheSameWholeNumberSpotGetsItsOwnKey) {
    InventoryDisplaySlot* first = MakeSlot({1.2f, 0.0f, 2.9f}, "First");
    // Both spots cut to 1, 0, 2. The slot that wakes second gets a 2 appended to its key and logs
    // a warning.
    InventoryDisplaySlot* second = MakeSlot({1.8f, 0.4f, 2.1f}, "Second");
    EXPECT_EQ(first->SaveKey(), "InvDispSlot1_0_2_");
    EXPECT_EQ(second->SaveKey(), "InvDispSlot1_0_2_2");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[InventoryDisplaySlot] Save key InvDispSlot1_0_2_ is already used by another display slot; "
                                         "Second saves under InvDispSlot1_0_2_2"));
    first->Modify({fish, 3}, 0.0f);
    second->Modify({fish, 8}, 0.0f);
    // Reading both keys back shows that neither slot overwrote the other's count.
    EXPECT_EQ(SaveDataFacade::GetInt(first->SaveKey(), -1), 3);
    EXPECT_EQ(SaveDataFacade::GetInt(second->SaveKey(), -1), 8);
}

TEST_F(InventoryDisplaySlotTest, BuyingTakesWhatIsThereAndNothingFromAnEmptySlot) {
    InventoryDisplaySlot* slot = MakeSlot({0.0f, 0.0f, 0.0f});
    // An empty slot sells nothing, with or without a place for the model to fly to, and makes no
    // model either.
    EXPECT_EQ(slot->Buy(3).stack, 0);
    EXPECT_EQ(slot->Buy(3, {5.0f, 0.0f, 0.0f}).stack, 0);
    EXPECT_TRUE(madeItems.empty());

    slot->Modify({fish, 4}, 0.0f);
    // Asking for 6 when 4 are there yields the 4 and leaves the slot empty.
    const Inventory::ItemStack bought = slot->Buy(6, {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(bought.itemData.get(), fish);
    EXPECT_EQ(bought.stack, 4);
    EXPECT_EQ(madeItems, (std::vector<std::string>{"Fish x1"}));  // one model flies off
    EXPECT_EQ(slot->GetItemCount(), 0);
    EXPECT_EQ(SaveDataFacade::GetInt(slot->SaveKey(), -1), 0);

    slot->Modify({fish, 5}, 0.0f);
    // A purchase smaller than the stock leaves the rest: 5 - 2 = 3.
    EXPECT_EQ(slot->Buy(2).stack, 2);
    EXPECT_EQ(slot->GetItemCount(), 3);
}

TEST_F(InventoryDisplaySlotTest, LabelsShowThePriceAfterAnInlineSpriteAndTheCount) {
    InventoryDisplaySlot* slot = MakeSlot({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(slot->_textCost->text(), "<sprite index=0 tint=0>7.5");
    EXPECT_EQ(slot->_textCount->text(), "0x");
    // The label keeps the fraction of the price, while the money value is a whole number: 7.5
    // becomes 8.
    EXPECT_EQ(slot->GetDefaultMoneyValue(), 8);
}

}  // namespace

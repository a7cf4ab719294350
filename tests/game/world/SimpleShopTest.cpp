/*
 * Walks a carrier into a shop and follows the timed sale of what its storage holds. Entering the
 * trigger sells slot 0 at once, and the following slots are visited one at a time as time passes,
 * up to the end of the storage. Pay shows up as coin bursts in the recorded HUD, and the steps
 * leave log messages that the tests count. The last test covers the price labels of a shop with
 * display slots.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/TextLabel.h"
#include "game/world/InventoryDisplaySlot.h"
#include "game/world/SimpleShop.h"
#include "tests/game/world/QuestTestSupport.h"

using Inventory::InventoryItemData;

namespace {

// Contacts reach the shop as the physics step would deliver them.
class ContactShop : public SimpleShop {
public:
    using SimpleShop::OnTriggerEnter;
    using SimpleShop::OnTriggerExit;
};

class SimpleShopTest : public engine::testing::RuntimeTest {
protected:
    questtest::HudRecord hud;
    // The number is the value of one item: 3 A pay 3 * 4 = 12 and 2 B pay 2 * 10 = 20.
    InventoryItemData* a = questtest::MakeKind("A", 4);
    InventoryItemData* b = questtest::MakeKind("B", 10);
    ContactShop* shop = nullptr;
    Inventory::InventoryStorage* carried = nullptr;
    engine::Collider* carrier = nullptr;

    void SetUp() override {
        hud.Install();
        auto* shopObject = engine::SceneObject::Create("Shop");
        shopObject->transform().position(engine::Vector3(3.0f, 1.0f, 5.0f));
        shop = shopObject->AddComponent<ContactShop>();
        carried = questtest::MakeStorage(3, "Character");
        // The collider goes on the storage's own object, because the shop is handed just the
        // collider and has to find the storage through it.
        carrier = carried->sceneObject().AddComponent<engine::BoxCollider>();
        runtime.StepFrames(1);
    }

    int Messages(const std::string& text) const {
        int count = 0;
        for (const engine::LogEntry& entry : engine::Log::Captured()) {
            if (entry.type == engine::LogType::Log && entry.message == text) ++count;
        }
        return count;
    }
};

TEST_F(SimpleShopTest, SellsOneSlotEveryIntervalAndStopsAtTheEndOfTheStorage) {
    // Slot 0: 3 A, slot 1: empty, slot 2: 2 B.
    carried->Modify(a, 3);
    carried->Modify(b, 2);
    // B went into slot 1, the first free one; moving it to slot 2 leaves the gap that the sale has
    // to step over.
    ASSERT_TRUE(carried->Move(1, 2));
    ASSERT_EQ(carried->Peek(0).stack, 3);
    ASSERT_EQ(carried->Peek(2).stack, 2);

    shop->OnTriggerEnter(*carrier);
    EXPECT_EQ(hud.bursts, (std::vector<double>{12.0}));  // slot 0 at once
    shop->OnTriggerExit(*carrier);                        // leaving does not stop the sale
    // The pause between slots ends after 1.6 s and by 1.65 s, so the index is checked on both
    // sides of that moment.
    runtime.StepSeconds(1.6);
    EXPECT_EQ(shop->_currentItemIndex, 0);
    runtime.StepSeconds(0.05);
    EXPECT_EQ(shop->_currentItemIndex, 1);  // passed over: nothing there
    EXPECT_EQ(hud.bursts.size(), 1u);
    runtime.StepSeconds(1.618);
    EXPECT_EQ(hud.bursts, (std::vector<double>{12.0, 20.0}));
    runtime.StepSeconds(5.0);
    EXPECT_EQ(shop->_currentItemIndex, 3);
    // Four calls for three slots: one each at index 0, 1 and 2, and a last one at index 3 that
    // finds the end of the storage.
    EXPECT_EQ(Messages("ExchangeItemsForCurrency"), 4);
    EXPECT_EQ(Messages("Exchange Item Index 2 player storage 3"), 1);
    EXPECT_EQ(Messages("Player Enter Shop"), 1);
    EXPECT_EQ(Messages("Player Leave Shop"), 1);
    EXPECT_EQ(carried->GetItemCount(a) + carried->GetItemCount(b), 0);

    // The coins land behind the shop at the fixed height, large.
    const HudBridge::CoinBurstRequest& burst = hud.burstRequests.front();
    // The shop stands at (3, 1, 5): x is kept, y is replaced by -0.11, and z goes back by 2.
    EXPECT_EQ(burst.position, engine::Vector3(3.0f, -0.11f, 3.0f));
    EXPECT_FLOAT_EQ(burst.scale, 2.618f);
    EXPECT_EQ(burst.goldPerCoin, 10.0);
}

TEST_F(SimpleShopTest, AKindWorthNothingIsTakenWithoutPayAndEndsTheSale) {
    InventoryItemData* pebble = questtest::MakeKind("Pebble", 0);
    carried->Modify(pebble, 2);
    carried->Modify(b, 1);
    shop->OnTriggerEnter(*carrier);
    runtime.StepSeconds(5.0);
    EXPECT_EQ(carried->GetItemCount(pebble), 0);
    EXPECT_EQ(carried->GetItemCount(b), 1);  // never reached
    // A worthless stack still asks for one burst, of 0, whereas an empty slot asks for none.
    EXPECT_EQ(hud.bursts, (std::vector<double>{0.0}));
}

TEST_F(SimpleShopTest, AnEmptyStorageIsWalkedThroughWithNothingPaid) {
    shop->OnTriggerEnter(*carrier);
    runtime.StepSeconds(6.0);
    // Empty slots do not end the sale as a worthless kind does: three of them and the end of the
    // storage make four calls.
    EXPECT_EQ(Messages("ExchangeItemsForCurrency"), 4);
    EXPECT_EQ(Messages("Exchange Item Index 1 player storage 3"), 1);
    EXPECT_TRUE(hud.bursts.empty());
}

TEST_F(SimpleShopTest, PriceLabelsShowTheSlotsValuesRoundedHalfToEven) {
    struct Row {
        double value;
        const char* label;
    };
    // 2.5 is the row that tells this rule from rounding halves up, which would give 3; 3.5 and 7.5
    // come out as 4 and 8 either way.
    const std::vector<Row> rows = {{2.5, "2"}, {3.5, "4"}, {7.5, "8"}, {4.4, "4"}, {0.0, "0"}};
    auto* object = engine::SceneObject::Create("PricedShop");
    // The shop stays inactive until both of its lists are filled, so that it wakes with them
    // complete. Each slot below gets its item kind before waking for the same reason.
    object->SetActive(false);
    auto* priced = object->AddComponent<SimpleShop>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* slotObject = engine::SceneObject::Create("Slot" + std::to_string(i));
        slotObject->transform().position(engine::Vector3(static_cast<float>(i) * 3.0f, 0.0f, 40.0f));
        slotObject->SetActive(false);
        auto* slot = slotObject->AddComponent<InventoryDisplaySlot>();
        slot->_validItemType = questtest::MakeKind("K" + std::to_string(i), rows[i].value);
        slotObject->SetActive(true);
        // A slot and its price text belong together by index, so both lists grow in step.
        priced->_slots.emplace_back(slot);
        priced->_slotValueTexts.emplace_back(engine::SceneObject::Create("Price")->AddComponent<engine::TextLabel>());
    }
    object->SetActive(true);
    runtime.StepFrames(1);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(priced->_slotValueTexts[i]->text(), rows[i].label) << rows[i].value;
}

}  // namespace

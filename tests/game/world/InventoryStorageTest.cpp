/*
 * Drives a slot storage through adding, removing, moving, saving and loading, and checks the
 * stacks, the returned remainder and the exact order of the events raised. Listeners write each
 * event as text into one shared list, which tests clear after their setup steps so that only the
 * step under test is compared. Saved data is checked key by key as well as by loading it into a
 * second storage.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/WorldTestSupport.h"

using Inventory::InventoryItemData;
using Inventory::InventoryStorage;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

class InventoryStorageTest : public worldtest::WorldTest {
protected:
    InventoryStorage* storage = nullptr;
    InventoryItemData* shell = nullptr;  // stackMax 3
    InventoryItemData* pearl = nullptr;  // stackMax 5
    // Shared by all storages that MakeStorage builds, so events of a second storage land in the
    // same list.
    std::vector<std::string> events;

    void SetUp() override {
        WorldTest::SetUp();
        shell = InventoryStorage::FindItemData("Shell");
        pearl = InventoryStorage::FindItemData("Pearl");
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(pearl, nullptr);
        storage = MakeStorage(4);
    }

    // Size is set after the component is added and before anything uses the slots. The listeners
    // capture the fixture, so it has to outlive any event the storage raises.
    InventoryStorage* MakeStorage(int size) {
        auto* s = engine::SceneObject::Create("Storage")->AddComponent<InventoryStorage>();
        s->_storageSize = size;
        s->_ponItemAdded.Add([this](int i) { events.push_back("added(" + std::to_string(i) + ")"); });
        s->_ponItemUpdated.Add([this](int i) { events.push_back("updated(" + std::to_string(i) + ")"); });
        s->_ponItemRemoved.Add([this](int i) { events.push_back("removed(" + std::to_string(i) + ")"); });
        s->_ponItemMoved.Add([this](std::pair<int, int> m) {
            events.push_back("moved(" + std::to_string(m.first) + "," + std::to_string(m.second) + ")");
        });
        return s;
    }

    // Reads the fixture's own storage only; a second storage has to be checked through Peek.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (const auto& slot : storage->GetItems()) counts.push_back(slot.stack);
        return counts;
    }
};

// With a limit of 3, five shells split into 3 and 2. A slot that gets its first items reports
// added and then updated.
TEST_F(InventoryStorageTest, AddingFillsSlotsUpToTheirLimitInOrder) {
    EXPECT_EQ(storage->Modify(shell, 5), 0);
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"added(0)", "updated(0)", "added(1)", "updated(1)"}));

    events.clear();
    EXPECT_EQ(storage->Modify(shell, 1), 0);  // tops up slot 1 before any empty slot
    EXPECT_EQ(Counts(), (std::vector<int>{3, 3, 0, 0}));
    // Slot 0 was already full and takes nothing, yet it still reports an update because it holds
    // the same kind.
    EXPECT_EQ(events, (std::vector<std::string>{"updated(0)", "updated(1)"}));
}

TEST_F(InventoryStorageTest, AFullStorageHandsBackWhatFindsNoRoom) {
    // Four slots of five pearls each, so 20 fills the storage exactly.
    storage->Modify(pearl, 20);
    events.clear();
    EXPECT_EQ(storage->Modify(pearl, 4), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"updated(0)", "updated(1)", "updated(2)", "updated(3)"}));
    // Every slot holds pearls, so shells find neither a matching stack nor an empty slot and both
    // come back.
    EXPECT_EQ(storage->Modify(shell, 2), 2);
}

TEST_F(InventoryStorageTest, RemovalTakesAcrossSlotsOfTheKindAndReportsWhatWasMissing) {
    storage->Modify(shell, 5);  // 3 and 2
    events.clear();
    // Takes 3 from slot 0 and the last 1 from slot 1. The slot that runs empty reports only
    // removed, the one with a rest only updated.
    EXPECT_EQ(storage->Modify(shell, -4), 0);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"removed(0)", "updated(1)"}));

    storage->Modify(shell, -1);  // runs out exactly: updated with count 0, then no kind
    EXPECT_EQ(storage->Peek(1).itemData.get(), nullptr);
    EXPECT_EQ(storage->Peek(1).stack, 0);

    storage->Modify(shell, 5);
    // Only 5 are there to take, so the missing one comes back with the sign of the request, as -1.
    EXPECT_EQ(storage->Modify(shell, -6), -1);
    EXPECT_EQ(storage->GetItemCount(shell), 0);
}

TEST_F(InventoryStorageTest, ModifyWithoutKindOrCountChangesNothing) {
    // Without a kind nothing can be placed, so the whole count comes back as the remainder.
    EXPECT_EQ(storage->Modify(nullptr, 3), 3);
    EXPECT_EQ(storage->Modify(shell, 0), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(InventoryStorageTest, IgnoringTheLimitPutsEverythingInOneSlot) {
    storage->_ignoreStackMax = true;
    EXPECT_EQ(storage->Modify(shell, 50), 0);
    EXPECT_EQ(Counts(), (std::vector<int>{50, 0, 0, 0}));
}

TEST_F(InventoryStorageTest, MoveGoesOnlyFromAFilledSlotToAnEmptyOne) {
    storage->Modify(shell, 4);  // 3 and 1
    events.clear();
    EXPECT_FALSE(storage->Move(0, 1));  // occupied target
    EXPECT_FALSE(storage->Move(2, 3));  // empty source
    EXPECT_FALSE(storage->Move(0, 9));  // outside the slots
    EXPECT_TRUE(events.empty());
    // A successful move reports removed for the source and also for the target, although the
    // target was empty, and only then the move itself.
    EXPECT_TRUE(storage->Move(0, 3));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0, 3}));
    EXPECT_EQ(events, (std::vector<std::string>{"removed(0)", "removed(3)", "moved(0,3)"}));
    // Peek and RemoveAt answer an index outside the slots with an empty slot instead of failing.
    EXPECT_EQ(storage->Peek(-1).stack, 0);
    EXPECT_EQ(storage->RemoveAt(7).stack, 0);
}

TEST_F(InventoryStorageTest, SavesAndLoadsItsSlotsUnderThePrefix) {
    storage->Modify(shell, 2);
    storage->Modify(pearl, 4);
    storage->Save("playerInventory");
    // The kind's id is stored under prefix plus index, the count under prefix, "stack" and index.
    // An empty slot writes no id key.
    EXPECT_EQ(SaveDataFacade::GetString("playerInventory1", ""), "Pearl");
    EXPECT_EQ(SaveDataFacade::GetInt("playerInventorystack1", 0), 4);
    EXPECT_FALSE(SaveDataFacade::HasKey("playerInventory2"));

    InventoryStorage* loaded = MakeStorage(4);
    events.clear();
    loaded->Load("playerInventory");
    EXPECT_EQ(loaded->Peek(0).itemData.get(), shell);
    EXPECT_EQ(loaded->Peek(0).stack, 2);
    EXPECT_EQ(loaded->Peek(1).itemData.get(), pearl);
    EXPECT_EQ(loaded->Peek(1).stack, 4);
    // A load first reports each slot as removed, then a move from -1 if something was stored for
    // it, before it goes on to the next slot.
    EXPECT_EQ(events, (std::vector<std::string>{"removed(0)", "moved(-1,0)", "removed(1)", "moved(-1,1)", "removed(2)",
                                                "removed(3)"}));
}

TEST_F(InventoryStorageTest, LoadAcceptsOnlyKnownPlainIdsAndKeepsCountsInRange) {
    struct Row {
        const char* id;
        int count;
        bool filled;
        int loaded;
    };
    const Row rows[] = {
        {"Shell", 2, true, 2},
        {"Unknown", 2, false, 0},            // no such kind
        {"../CSV/xpLevels", 2, false, 0},    // path parts never reach the resources
        {"Shell", 99, true, 3},              // clamped to the kind's limit
        {"Pearl", -4, true, 0},              // and to zero
    };
    // The bound must match both the number of rows and the size of the storage loaded below, as
    // row i is read back from slot i.
    for (int i = 0; i < 5; ++i) {
        SaveDataFacade::SetString("inv" + std::to_string(i), rows[i].id);
        SaveDataFacade::SetInt("invstack" + std::to_string(i), rows[i].count);
    }
    InventoryStorage* loaded = MakeStorage(5);
    loaded->Load("inv");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded->Peek(i).itemData.get() != nullptr, rows[i].filled) << rows[i].id;
        // Pearl with -4 keeps its kind with a count of 0, so a loaded slot can be filled and still
        // hold no items.
        EXPECT_EQ(loaded->Peek(i).stack, rows[i].loaded) << rows[i].id;
    }
    // Rows 1 and 2 were loaded as empty slots, so saving must delete their old id and count keys
    // rather than leave them behind.
    loaded->Save("inv");  // the unknown slots' keys go
    EXPECT_FALSE(SaveDataFacade::HasKey("inv1"));
    EXPECT_FALSE(SaveDataFacade::HasKey("invstack2"));
}

TEST_F(InventoryStorageTest, LoadingAnEmptyPrefixEmptiesEverySlotAndSizeIsKnownBeforeUse) {
    auto* fresh = engine::SceneObject::Create("Fresh")->AddComponent<InventoryStorage>();
    fresh->_storageSize = 6;
    // Read straight after the field is set, with no frame stepped in between.
    EXPECT_EQ(fresh->GetSize(), 6);
    storage->Modify(shell, 3);
    events.clear();
    // No keys exist under this prefix, so the three shells must go rather than survive the load.
    storage->Load("nothing");
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"removed(0)", "removed(1)", "removed(2)", "removed(3)"}));
}

}  // namespace

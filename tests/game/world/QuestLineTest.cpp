/*
 * Checks how a quest line starts quests, takes items for them and stores its state. Typically a
 * test builds a line through the fixture, puts items in the shared storage, calls SubmitItems and
 * compares the recorded event texts with what was taken, what is still missing and what was saved.
 * The save keys begin with the line's id "Shore", so destroying a line and making another with
 * that id acts as a restart of the game. Time moves only when a test steps the runtime, so waits
 * can be checked just before and just after they run out.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/world/QuestLine.h"
#include "game/world/QuestObjectHider.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/QuestTestSupport.h"

using Inventory::InventoryItemData;
using Inventory::ItemStack;
using Quests::QuestData;
using Quests::QuestLine;
using Quests::QuestType;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

// GoogleTest makes a new fixture object for each test, so kinds, storage and recorded events do
// not carry over between tests. Within one test they are shared by all the lines it makes.
class QuestLineTest : public engine::testing::RuntimeTest {
protected:
    InventoryItemData* a = questtest::MakeKind("A", 5);
    InventoryItemData* b = questtest::MakeKind("B", 10);
    Inventory::InventoryStorage* storage = questtest::MakeStorage(6);
    // The handlers added in MakeLine append here for as long as a test runs, so a test clears it
    // before a step whose events it wants to see alone.
    std::vector<std::string> events;

    static QuestData Quest(QuestType type, std::vector<ItemStack> requests, float nextDelay = 0.0f) {
        QuestData quest;
        quest.questType = type;
        quest.itemRequests = std::move(requests);
        quest.nextQuestDelay = nextDelay;
        return quest;
    }

    /// A line woken with these quests, its events recorded. Built inactive so the quests are in
    /// place before it wakes, as scene data would have them.
    QuestLine* MakeLine(std::vector<QuestData> quests, float startDelay = 2.0f, bool repeat = true) {
        auto* object = engine::SceneObject::Create("Line");
        object->SetActive(false);
        auto* line = object->AddComponent<QuestLine>();
        line->_id = "Shore";
        line->_quests = std::move(quests);
        line->startDelay = startDelay;
        line->repeatFinalQuest = repeat;
        // The handlers go on before the object is activated because a line with a stored quest
        // raises its start event while waking; added later, they would miss it.
        line->_ponQuestStart.Add([this](int i) { events.push_back("start " + std::to_string(i)); });
        line->_ponQuestComplete.Add([this](int i) { events.push_back("complete " + std::to_string(i)); });
        line->_ponItemSubmitFailed.Add([this](int i) { events.push_back("failed " + std::to_string(i)); });
        line->_ponItemSubmitSuccess.Add([this](const std::vector<ItemStack>& items) {
            std::string text = "success";
            // The number is the stack the event carries. Partial and sell hand-ins report the
            // amount taken, as in "success A2", while a full hand-in reports 0 for each kind, as
            // in "success A0 B0".
            for (const ItemStack& item : items) text += " " + (item.itemData ? item.itemData->id : std::string("?")) + std::to_string(item.stack);
            events.push_back(text);
        });
        object->SetActive(true);
        return line;
    }

    /// Starts a line's first quest at once.
    QuestLine* RunningLine(std::vector<QuestData> quests, bool repeat = true) {
        // A zero delay still gets one frame to run out. The "start 0" it records is dropped, so
        // tests that use this line see only the events of their own steps.
        QuestLine* line = MakeLine(std::move(quests), 0.0f, repeat);
        runtime.StepFrames(1);
        events.clear();
        return line;
    }

    // Counts still owed per request, in request order. The progress pointer is null while a line
    // waits for its first quest, and the result is then empty.
    static std::vector<int> Missing(const QuestLine& line) {
        std::vector<int> counts;
        if (const auto* progress = line.GetCurrentProgress().second) {
            for (const ItemStack& request : *progress) counts.push_back(request.stack);
        }
        return counts;
    }
};

TEST_F(QuestLineTest, FullSubmitTakesEverythingAtOnceOrNothing) {
    struct Case {
        int heldA, heldB;
        bool offered;
        std::vector<std::string> events;
        int leftA, leftB;
    };
    // The quest wants 3 A and 2 B. With 3 A and 1 B the missing B fails the whole hand-in, so the
    // A stay too; with 5 A and 4 B only the wanted amounts go, leaving 2 of each.
    const std::vector<Case> cases = {
        {3, 1, false, {"failed 0"}, 3, 1},
        {0, 0, false, {"failed 0"}, 0, 0},
        {3, 2, true, {"success A0 B0", "complete 0"}, 0, 0},
        {5, 4, true, {"success A0 B0", "complete 0"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heldA) + " A, " + std::to_string(c.heldB) + " B");
        // Without this the next line would pick up the index stored by the case before it. After
        // the third case that index is 1, so the line would begin with the sell quest.
        SaveDataFacade::DeleteAll();
        // The storage outlives each pass of the loop, so leftovers such as the 3 A and 1 B of the
        // first case must go before the new amounts are added.
        storage->RemoveAt(0), storage->RemoveAt(1), storage->RemoveAt(2);
        if (c.heldA) storage->Modify(a, c.heldA);
        if (c.heldB) storage->Modify(b, c.heldB);
        QuestLine* line = RunningLine({Quest(QuestType::FullSubmit, {{a, 3}, {b, 2}}), Quest(QuestType::Sell, {{a, 1}})});
        EXPECT_EQ(line->CanSubmitItems(storage), c.offered);
        line->SubmitItems(storage);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(storage->GetItemCount(a), c.leftA);
        EXPECT_EQ(storage->GetItemCount(b), c.leftB);
        // Every hand-in is stored, the failed ones too.
        EXPECT_TRUE(SaveDataFacade::HasKey("ShorequestIndex"));
        engine::Destroy(&line->sceneObject());
        runtime.StepFrames(1);
    }
}

// Of 5 A wanted, the first hand-in takes the 2 held and leaves 3 missing, which is also the number
// saved. The second finds 7 held, takes only those 3, leaves 4 and completes the quest, moving the
// stored index to 1.
TEST_F(QuestLineTest, PartialSubmitTakesWhatIsHeldUntilNothingIsMissing) {
    QuestLine* line = RunningLine({Quest(QuestType::PartialSubmit, {{a, 5}}), Quest(QuestType::Sell, {{a, 1}})});
    storage->Modify(a, 2);
    line->SubmitItems(storage);
    EXPECT_EQ(events, (std::vector<std::string>{"success A2"}));
    EXPECT_EQ(Missing(*line), (std::vector<int>{3}));
    EXPECT_EQ(SaveDataFacade::GetInt("ShorequestProgressStack0", -1), 3);

    events.clear();
    storage->Modify(a, 7);
    line->SubmitItems(storage);
    EXPECT_EQ(events, (std::vector<std::string>{"success A3", "complete 0"}));
    EXPECT_EQ(storage->GetItemCount(a), 4);
    EXPECT_EQ(SaveDataFacade::GetInt("ShorequestIndex", -1), 1);
}

TEST_F(QuestLineTest, AHandInThatWouldTakeNothingIsNeitherOfferedNorASuccess) {
    // A is met after the first hand-in; B is still missing and the player holds only more A.
    QuestLine* line = RunningLine({Quest(QuestType::PartialSubmit, {{a, 2}, {b, 2}})});
    storage->Modify(a, 2);
    line->SubmitItems(storage);
    events.clear();
    storage->Modify(a, 4);
    EXPECT_FALSE(line->CanSubmitItems(storage));
    line->SubmitItems(storage);
    EXPECT_EQ(events, (std::vector<std::string>{"failed 0"}));
    EXPECT_EQ(storage->GetItemCount(a), 4);

    // One B of the two still wanted is enough for a partial quest to be offered again.
    storage->Modify(b, 1);
    EXPECT_TRUE(line->CanSubmitItems(storage));
}

// The stack of a sell request does not limit the sale: 4 A go against a request for 1, and the
// request still reads 1 afterwards. The second success names B alone because no A was left to buy,
// and an empty storage is not offered a hand-in.
TEST_F(QuestLineTest, SellQuestsBuyEveryHeldItemAndNeverEnd) {
    QuestLine* line = RunningLine({Quest(QuestType::Sell, {{a, 1}, {b, 1}})});
    storage->Modify(a, 4);
    storage->Modify(b, 2);
    ASSERT_TRUE(line->CanSubmitItems(storage));
    line->SubmitItems(storage);
    storage->Modify(b, 3);
    line->SubmitItems(storage);
    EXPECT_EQ(events, (std::vector<std::string>{"success A4 B2", "success B3"}));
    EXPECT_EQ(storage->GetItemCount(a) + storage->GetItemCount(b), 0);
    EXPECT_FALSE(line->CanSubmitItems(storage));
    EXPECT_EQ(Missing(*line), (std::vector<int>{1, 1}));
    EXPECT_TRUE(line->GetCurrentQuest().first);
}

TEST_F(QuestLineTest, ANewGameWaitsBeforeTheFirstQuestAndARestartResumesTheStoredOne) {
    const std::vector<QuestData> quests = {Quest(QuestType::PartialSubmit, {{a, 5}, {b, 2}})};
    QuestLine* line = MakeLine(quests, 2.0f);
    EXPECT_TRUE(line->GetCurrentQuest().first);  // reported running while it waits
    EXPECT_EQ(line->GetCurrentProgress().second, nullptr);
    // The two steps bracket the 2 s delay: nothing at 1.9 s, the start by 2.1 s.
    runtime.StepSeconds(1.9);
    EXPECT_TRUE(events.empty());
    runtime.StepSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0"}));

    // Starting stores nothing: a restart now waits again.
    engine::Destroy(&line->sceneObject());
    runtime.StepFrames(1);
    events.clear();
    line = MakeLine(quests, 2.0f);
    EXPECT_TRUE(events.empty());
    runtime.StepSeconds(2.1);
    ASSERT_EQ(events, (std::vector<std::string>{"start 0"}));

    storage->Modify(a, 3);
    line->SubmitItems(storage);
    engine::Destroy(&line->sceneObject());
    runtime.StepFrames(1);
    events.clear();
    line = MakeLine(quests, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0"}));  // at once, from the save
    // 3 of the 5 A were handed in before the restart, so 2 A and the untouched 2 B are still owed.
    EXPECT_EQ(Missing(*line), (std::vector<int>{2, 2}));
}

TEST_F(QuestLineTest, TheNextQuestStartsAfterItsDelayAndTheFinalOneRepeats) {
    QuestLine* line = RunningLine({Quest(QuestType::FullSubmit, {{a, 1}}), Quest(QuestType::FullSubmit, {{b, 1}}, 3.0f)});
    storage->Modify(a, 1);
    line->SubmitItems(storage);
    // Between two quests the line reports none running, unlike the wait before the very first
    // quest, which it reports as running.
    EXPECT_FALSE(line->GetCurrentQuest().first);
    // Stored at once: a restart between quests starts the next one.
    EXPECT_EQ(SaveDataFacade::GetInt("ShorequestIndex", -1), 1);
    storage->Modify(b, 1);
    // The call is ignored outright: the B stays and no "failed" text is recorded.
    line->SubmitItems(storage);  // between quests nothing runs
    EXPECT_EQ(storage->GetItemCount(b), 1);
    runtime.StepSeconds(3.05);
    EXPECT_EQ(events, (std::vector<std::string>{"success A0", "complete 0", "start 1"}));

    events.clear();
    line->SubmitItems(storage);
    runtime.StepSeconds(2.9);
    EXPECT_EQ(events, (std::vector<std::string>{"success B0", "complete 1"}));
    runtime.StepSeconds(0.2);
    EXPECT_EQ(events.back(), "start 1");
    EXPECT_EQ(line->GetQuestNumber(), 1);
    // The repeated quest begins with its full request again, not with the 0 left by the finished
    // round.
    EXPECT_EQ(Missing(*line), (std::vector<int>{1}));
}

TEST_F(QuestLineTest, WithoutRepeatTheLineFinishesAndStaysFinishedAfterARestart) {
    QuestLine* line = RunningLine({Quest(QuestType::FullSubmit, {{a, 1}})}, false);
    storage->Modify(a, 1);
    line->SubmitItems(storage);
    runtime.StepSeconds(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"success A0", "complete 0"}));
    EXPECT_FALSE(line->GetCurrentQuest().first);
    EXPECT_EQ(line->GetCurrentQuestRewardCount(), 0);

    events.clear();
    engine::Destroy(&line->sceneObject());
    runtime.StepFrames(1);
    // The delay is 0, so a line that had lost its finished state would start quest 0 within the
    // second stepped below.
    line = MakeLine({Quest(QuestType::FullSubmit, {{a, 1}})}, 0.0f, false);
    runtime.StepSeconds(1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(line->GetCurrentQuest().first);
}

TEST_F(QuestLineTest, ADestroyedLineLeavesNoWaitBehind) {
    // A waiting line keeps a hook in the Tweens phase. Comparing with the count taken before the
    // line existed shows that its own hook is gone, whatever others the runtime holds.
    const std::size_t hooksBefore = engine::Runtime::HookOrders(engine::FramePhase::Tweens).size();
    QuestLine* line = MakeLine({Quest(QuestType::FullSubmit, {{a, 1}})}, 5.0f);
    EXPECT_EQ(line->PendingWaits(), 1u);
    EXPECT_GT(engine::Runtime::HookOrders(engine::FramePhase::Tweens).size(), hooksBefore);
    engine::Destroy(&line->sceneObject());
    runtime.StepFrames(1);
    EXPECT_EQ(engine::Runtime::HookOrders(engine::FramePhase::Tweens).size(), hooksBefore);
    runtime.StepSeconds(6.0);  // the start would have been due: nothing runs, nothing is stored
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(SaveDataFacade::HasKey("ShorequestIndex"));
}

TEST_F(QuestLineTest, TheHiderShowsOnlyTheStructuresOfCompletedQuests) {
    std::vector<QuestData> quests(3, Quest(QuestType::FullSubmit, {{a, 1}}));
    std::vector<engine::SceneObject*> structures;
    for (QuestData& quest : quests) {
        structures.push_back(engine::SceneObject::Create("Structure"));
        quest.rewardStructure = structures.back();
        // The first two start hidden and the third shown, the reverse of what index 2 calls for,
        // so the hider has to change every one of them to pass.
        structures.back()->SetActive(structures.size() == 3);  // the last one starts shown
    }
    SaveDataFacade::SetInt("ShorequestIndex", 2);
    auto* holder = engine::SceneObject::Create("Hider");
    holder->SetActive(false);
    QuestLine* line = holder->AddComponent<QuestLine>();
    line->_id = "Shore";
    line->_quests = quests;
    line->startDelay = 100.0f;
    SaveDataFacade::DeleteKey("ShorequestIndex");  // the line itself waits; only the hider reads the index
    holder->SetActive(true);
    SaveDataFacade::SetInt("ShorequestIndex", 2);
    auto* hider = holder->AddComponent<Quests::QuestObjectHider>();
    hider->questlines = {line};
    line->_ponQuestStart.Add([this](int i) { events.push_back("start " + std::to_string(i)); });
    runtime.StepFrames(2);
    EXPECT_TRUE(structures[0]->activeSelf());
    EXPECT_TRUE(structures[1]->activeSelf());
    EXPECT_FALSE(structures[2]->activeSelf());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(line->GetQuestNumber(), 2);
}

}  // namespace

/*
 * Checks the order, limits, cancelling and bookkeeping of an action queue by recording its start,
 * end and all-ended events as text next to what the actions themselves write. Actions are added,
 * then started by DoActions or at once with NOW. A synchronous action ends when its body returns,
 * while an asynchronous one stays active until OnActionComplete or a cancel. The remove policy
 * decides how long ended actions stay counted. Expected ids begin at 0 in each test although
 * queues share one counter, so the tests rely on that counter starting afresh.
 */
#include "framework/ActionQueue.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace {

using TavikEngine::ActionQueue;
using Start = ActionQueue::EActionStart;
using Policy = ActionQueue::EActionRemovePolicy;

// Records the queue's events as text so orders can be compared in one line.
class ActionQueueTest : public engine::testing::RuntimeTest {
protected:
    // The listeners are in place before a test body runs, so events raised while actions are being
    // added, as with NOW, are recorded too.
    void SetUp() override {
        Watch(queue);
    }

    void Watch(ActionQueue& q) {
        q._pOnActionStarted().Add([this](int id) { events.push_back("start " + std::to_string(id)); });
        q._pOnActionEnded().Add([this](int id) { events.push_back("end " + std::to_string(id)); });
        q._pOnAllActionsEnded().Add([this] { events.push_back("all"); });
    }
    // The text is captured by value because the action runs after the argument is gone.
    ActionQueue::Action Say(const std::string& what) {
        return [this, what] { events.push_back(what); };
    }
    // The body is empty and the third argument marks the action as asynchronous, so it stays
    // active after its body has run. That gives tests a running action to count or cancel.
    int AddAsync(ActionQueue& q, Start start = Start::LAST, ActionQueue::GroupId group = nullptr) {
        return q.AddAction([] {}, nullptr, true, "", group, start);
    }

    // The name shows up in log messages as "[ActionQueue:test]".
    ActionQueue queue{"test"};
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ActionQueueTest, SynchronousActionsRunInOrderAndTheQueueEmptiesAfterTheLast) {
    queue.AddAction(Say("a"));
    queue.AddAction(Say("b"));
    queue.AddAction(Say("c"));
    EXPECT_EQ(queue._pTotalCount(), 3);
    queue.DoActions();
    // Each action ends before the next one starts. Under the default policy the ended ones are
    // removed together after the last, which brings the total from 3 to 0.
    EXPECT_EQ(events, (Events{"start 0", "a", "end 0", "start 1", "b", "end 1", "start 2", "c",
                              "end 2", "all"}));
    EXPECT_EQ(queue._pTotalCount(), 0);
    EXPECT_TRUE(queue._pIsAllActionsEnded());
}

TEST_F(ActionQueueTest, ANowActionLearnsItsIdFirstAndStaysActiveUntilReported) {
    int addedId = -1;
    // A NOW action runs inside AddAction, before the id can be returned. The added callback is
    // called earlier still, so the body already sees 0 and not the initial -1.
    const int id = queue.AddAction(
        [&] { events.push_back("run, knows " + std::to_string(addedId)); },
        [&](int i) { addedId = i; }, true, "fetch", nullptr, Start::NOW);
    EXPECT_EQ(addedId, id);
    EXPECT_EQ(events, (Events{"start 0", "run, knows 0"}));
    EXPECT_EQ(queue._pActiveCount(), 1);
    // Empty speaks only of waiting actions. The running one still counts as active, so the queue
    // is empty while not all actions have ended.
    EXPECT_TRUE(queue._pIsEmpty());
    EXPECT_FALSE(queue._pIsAllActionsEnded());
    queue.OnActionComplete(id);
    EXPECT_EQ(events.back(), "all");
    EXPECT_TRUE(queue._pIsAllActionsEnded());
}

TEST_F(ActionQueueTest, NextActionsGoInFrontOfTheWaitingOnesLastAddedFirst) {
    queue.AddAction(Say("a"));
    queue.AddAction(Say("b"));
    // Each NEXT action goes to the very front: c gives c, a, b and then d gives d, c, a, b.
    queue.AddAction(Say("c"), nullptr, false, "", nullptr, Start::NEXT);
    queue.AddAction(Say("d"), nullptr, false, "", nullptr, Start::NEXT);
    queue.SetActionRemovePolicy(Policy::UNMANAGED);
    events.clear();
    // Only the start and end listeners are dropped, so the record holds the bodies and the final
    // "all".
    queue._pOnActionStarted().Clear();
    queue._pOnActionEnded().Clear();
    queue.DoActions();
    EXPECT_EQ(events, (Events{"d", "c", "a", "b", "all"}));
}

TEST_F(ActionQueueTest, ACountLimitCountsTheActionsAlreadyRunning) {
    AddAsync(queue, Start::NOW);
    AddAsync(queue);
    AddAsync(queue);
    // One action already runs, so a limit of 2 leaves room for one more: 1 + 1 = 2, and the third
    // waits. The second call starts nothing because both are still active.
    queue.DoActions(2);
    EXPECT_EQ(queue._pActiveCount(), 2);
    EXPECT_FALSE(queue._pIsEmpty());
    queue.DoActions(2);
    EXPECT_EQ(queue._pActiveCount(), 2);
}

TEST_F(ActionQueueTest, ATimeLimitStopsStartingOnceTheBudgetIsSpent) {
    float now = 10.0f;
    // The clock is the test's own variable and moves only when an action runs. After the third
    // action it reads 11.2, so 1.2 of the 1.0 budget is spent and two actions stay queued. The
    // limit is checked between actions and doesn't interrupt one.
    for (int i = 0; i < 5; ++i) queue.AddAction([&now] { now += 0.4f; });
    queue.DoActions(1.0f, [&now] { return now; });  // starts at 10.0, 10.4, 10.8
    EXPECT_EQ(events.size(), 6u);                   // three starts and three ends
    EXPECT_FALSE(queue._pIsEmpty());
}

TEST_F(ActionQueueTest, ACancelledWaitingActionEndsAtOnceAndIsSkipped) {
    const int a = queue.AddAction(Say("a"));
    queue.AddAction(Say("b"));
    // A waiting action that is cancelled reports its end without ever having started. Its entry
    // stays in the queue, which is why the later completion report still finds it.
    queue.CancelAction(a);
    EXPECT_EQ(events, (Events{"end 0"}));
    queue.OnActionComplete(a);  // cancelled and still queued: silent
    EXPECT_TRUE(engine::Log::Captured().empty());
    queue.DoActions();
    EXPECT_EQ(events, (Events{"end 0", "start 1", "b", "end 1", "all"}));
}

TEST_F(ActionQueueTest, OneEndedPolicyRemovesEachEndedActionWithoutAllEndedOnTheLastCancel) {
    queue.SetActionRemovePolicy(Policy::ON_ONE_ENDED);
    queue.AddAction(Say("a"));
    const int b = queue.AddAction(Say("b"));
    // The limit also covers actions started and finished within the call: a has ended by the time
    // b is considered, yet b is not started.
    queue.DoActions(1);
    EXPECT_EQ(queue._pTotalCount(), 1);
    queue.CancelAction(b);
    EXPECT_EQ(queue._pTotalCount(), 0);
    EXPECT_EQ(events, (Events{"start 0", "a", "end 0", "end 1"}));  // no "all"
    EXPECT_TRUE(queue._pIsEmpty());
}

TEST_F(ActionQueueTest, GroupsAreCancelledTogetherAndReportWhenAllHaveEnded) {
    // Groups are told apart by the addresses of these variables; their values play no part.
    int groupA = 0, groupB = 0;
    AddAsync(queue, Start::LAST, &groupA);
    AddAsync(queue, Start::LAST, &groupB);
    AddAsync(queue, Start::LAST, &groupA);
    queue.DoActions(1);
    EXPECT_FALSE(queue.IsAllActionsEnded(&groupA));
    // The group holds running action 0 and waiting action 2. Both end at once, in the order they
    // were added, and action 1 of the other group is untouched.
    queue.CancelActions(&groupA);
    EXPECT_EQ(events, (Events{"start 0", "end 0", "end 2"}));
    EXPECT_TRUE(queue.IsAllActionsEnded(&groupA));
    EXPECT_FALSE(queue.IsAllActionsEnded(&groupB));
    int unknown = 0;
    // A group with no actions in the queue has nothing left to end, so it counts as ended.
    EXPECT_TRUE(queue.IsAllActionsEnded(&unknown));
    queue.Reset();
    EXPECT_TRUE(queue.IsAllActionsEnded(&groupB));  // its actions left with the reset
    EXPECT_TRUE(queue.IsAllActionsEnded(nullptr));
}

TEST_F(ActionQueueTest, IdsAreUniqueAcrossQueues) {
    ActionQueue other;
    EXPECT_EQ(queue.AddAction(Say("x")), 0);
    EXPECT_EQ(other.AddAction(Say("y")), 1);
    EXPECT_EQ(queue.AddAction(Say("z")), 2);
    // A null action is refused with -1. The total of 2 covers x and z only, since y belongs to the
    // other queue.
    EXPECT_EQ(queue.AddAction(nullptr), -1);
    EXPECT_EQ(queue._pTotalCount(), 2);
}

TEST_F(ActionQueueTest, CompletionReportsThatDoNotFitAreLogged) {
    ActionQueue unnamed;
    // An id the queue doesn't hold is a warning. A known id in the wrong state, as below, is an
    // error.
    unnamed.OnActionComplete(42);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[ActionQueue:unnamed queue] Failed to find action 42"));
    // UNMANAGED keeps the finished action in the queue, so the late report finds it as COMPLETE
    // instead of not finding it.
    queue.SetActionRemovePolicy(Policy::UNMANAGED);
    const int sync = queue.AddAction(Say("s"));
    const int waiting = AddAsync(queue);
    queue.DoActions(1);
    queue.OnActionComplete(waiting);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[ActionQueue:test] Unexpected action state: WAITING"));
    queue.OnActionComplete(sync);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[ActionQueue:test] Unexpected action state: COMPLETE"));
}

TEST_F(ActionQueueTest, AnActionThatCancelsItselfStaysCancelledAndEndsOnce) {
    queue.SetActionRemovePolicy(Policy::UNMANAGED);
    int self = -1;
    // The action learns its own id through the added callback. The cancel raises the single "end
    // 0", and the body returning afterwards neither raises a second end nor turns the state into
    // complete.
    queue.AddAction([&] { queue.CancelAction(self); }, [&](int id) { self = id; });
    queue.DoActions();
    EXPECT_EQ(events, (Events{"start 0", "end 0", "all"}));
    EXPECT_EQ(queue._pActiveCount(), 0);
    queue.OnActionComplete(self);  // still cancelled, not complete: no "unexpected state"
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(ActionQueueTest, AResetFromInsideAnActionLeavesTheCountsSound) {
    // The reset drops the action that is running. When its body returns there is no end event, and
    // the loop finds nothing more to start.
    queue.AddAction([&] { queue.Reset(); });
    queue.AddAction(Say("never"));
    queue.DoActions();
    EXPECT_EQ(events, (Events{"start 0"}));
    EXPECT_EQ(queue._pActiveCount(), 0);
    EXPECT_EQ(queue._pTotalCount(), 0);
    // A fresh action is run to show that the active count still goes up and back to 0, which it
    // would not if the reset had left it off by one.
    queue.AddAction(Say("next"));
    queue.DoActions();
    EXPECT_EQ(queue._pActiveCount(), 0);
    EXPECT_EQ(events.back(), "all");
}

TEST_F(ActionQueueTest, AListenerThatResetsOnStartDoesNotDriveTheActiveCountNegative) {
    // This listener was added after the recording one, so the reset comes between the start of the
    // action and its end. The dropped action must then not be counted down or reported as ended.
    queue._pOnActionStarted().Add([&](int) { queue.Reset(); });
    queue.AddAction(Say("a"));
    queue.DoActions();
    EXPECT_EQ(queue._pActiveCount(), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end 0"), 0);
}

TEST_F(ActionQueueTest, AnActionAddingANowActionRunsItBeforeTheOuterLoopGoesOn) {
    queue.AddAction([&] {
        events.push_back("outer");
        // AddAction runs the inner action before it returns. The end of the inner one doesn't
        // raise "all", because the outer action is still active and another is waiting.
        queue.AddAction(Say("inner"), nullptr, false, "", nullptr, Start::NOW);
    });
    queue.AddAction(Say("after"));
    queue._pOnActionStarted().Clear();
    queue._pOnActionEnded().Clear();
    queue.DoActions();
    EXPECT_EQ(events, (Events{"outer", "inner", "after", "all"}));
}

}  // namespace

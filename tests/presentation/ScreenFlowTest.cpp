/*
 * Drives a screen flow through real frames and checks which screen is current, what the history
 * holds and in which order the screens' hooks run. Screens made by the fixture write into one
 * shared journal, so comparing that journal pins the order across screens and layers. A screen
 * without an animation part enters or leaves inside the ShowScreen call itself. A manual tweener
 * instead holds the flow in its OUT or IN stage, to be finished by hand and picked up on the next
 * frame, or cut short by another request. The last test makes calls on a bare transition that its
 * stage does not accept.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScreenFlow.h"
#include "presentation/ScreenTransition.h"

using engine::Log;
using engine::LogType;
using Transition = TavikEngine::ScreenTransition;
using Stage = TavikEngine::ScreenTransition::EStage;
using Screen = TavikEngine::ScreenBase<>;
using namespace screentest;

namespace {

// Has the same name as the class under test, which is why the engine type is written with its
// namespace throughout.
class ScreenFlow : public engine::testing::RuntimeTest {
protected:
    Journal journal;
    std::shared_ptr<TavikEngine::ScreenFlow> flow = std::make_shared<TavikEngine::ScreenFlow>();
    int changes = 0;

    // Counts each change notice of the shared flow; tests that build a flow of their own do not
    // move this counter.
    void SetUp() override { flow->_pOnScreenChanged().Add([this] { ++changes; }); }

    RecordingScreen* Make(const std::string& name) { return MakeScreen(name, &journal); }

    // Shows `screen` as the flow's current one and forgets the journal so far.
    void ShowFirst(Screen* screen) {
        // The assertion below returns only from this helper, so after a mismatch the calling test
        // carries on with a journal that was not cleared.
        flow->ShowScreen(screen);
        runtime.StepFrames(1);
        ASSERT_EQ(screen, flow->_pCurrentScreen());
        journal.clear();
    }

    // Lists the screens one can go back to, oldest first, as raw pointers that compare directly
    // with what Make returned.
    std::vector<Screen*> History() const {
        std::vector<Screen*> screens;
        for (const auto& entry : flow->_pHistory()) screens.push_back(entry.get());
        return screens;
    }
};

}  // namespace

TEST_F(ScreenFlow, AScreenOnAnIdleFlowIsShownBeforeTheCallReturns) {
    RecordingScreen* a = Make("A");
    bool completed = false;
    // The two flags are, in order, whether to clear the history and whether to add the outgoing
    // screen to it. With nothing shown before, there is no outgoing screen to add, so the history
    // stays empty either way.
    flow->ShowScreen(a, false, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(a, flow->_pCurrentScreen());
    EXPECT_EQ(1, changes);
    EXPECT_FALSE(flow->_pIsTransitioning());
    EXPECT_TRUE(History().empty());
}

TEST_F(ScreenFlow, TheNextScreenComesInOnlyAfterTheOutgoingOneLeft) {
    RecordingScreen* a = Make("A");
    ManualTweener* out = AddTweener(a);
    // Switching off the entry animation lets A appear at once in ShowFirst, so that the tweener
    // holds only A's exit.
    out->autoIn = false;
    RecordingScreen* b = Make("B");
    ShowFirst(a);

    bool completed = false;
    flow->ShowScreen(b, false, true, [&] { completed = true; });
    EXPECT_TRUE(flow->_pIsTransitioningOut());
    EXPECT_EQ(a, flow->_pCurrentScreen()) << "the outgoing screen is current during OUT";
    // Frames alone must not let B in: the exit animation has not been finished, and it blocks by
    // default.
    runtime.StepFrames(2);
    EXPECT_FALSE(b->_pIsShowing());

    out->Finish();
    // Finish only clears the tweener's flags; the flow sees the end of the animation when a frame
    // runs.
    runtime.StepFrames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(b, flow->_pCurrentScreen());
    // The hard exit runs the soft exit inside it, which lets B in; A's own hooks finish after.
    EXPECT_EQ((Journal{"A.exit", "B.show", "B.shown", "A.soft", "A.exited"}), journal);
    EXPECT_EQ((std::vector<Screen*>{a}), History());
}

TEST_F(ScreenFlow, ARequestDuringOutReplacesTheIncomingScreen) {
    RecordingScreen* a = Make("A");
    ManualTweener* out = AddTweener(a);
    out->autoIn = false;
    RecordingScreen* b = Make("B");
    RecordingScreen* c = Make("C");
    ShowFirst(a);

    bool bDone = false, cDone = false;
    flow->ShowScreen(b, false, true, [&] { bDone = true; });
    // A is still animating out, so this request takes B's place as the incoming screen. B's
    // callback is dropped with it, and A still enters the history once, not once per request.
    flow->ShowScreen(c, false, true, [&] { cDone = true; });
    out->Finish();
    runtime.StepFrames(1);
    EXPECT_FALSE(bDone);
    EXPECT_TRUE(cDone);
    EXPECT_FALSE(b->_pIsShowing());
    EXPECT_EQ(c, flow->_pCurrentScreen());
    EXPECT_EQ((std::vector<Screen*>{a}), History());
}

TEST_F(ScreenFlow, ARequestDuringInCancelsTheIncomingScreensAndStartsAgain) {
    RecordingScreen* a = Make("A");
    RecordingScreen* b = Make("B");
    RecordingScreen* bLayer = Make("BLayer");
    b->AddLayer(bLayer);
    // With its default settings the tweener keeps B in the IN stage, which is where the second
    // request has to arrive.
    AddTweener(b);
    RecordingScreen* c = Make("C");
    ShowFirst(a);

    bool bDone = false;
    flow->ShowScreen(b, false, true, [&] { bDone = true; });
    ASSERT_TRUE(flow->_pIsTransitioningIn());
    EXPECT_TRUE(bLayer->_pIsShowing());
    // Cancelling does not wait for B's exit animation: B and its layer are down and C is current
    // before the call returns, with no frame stepped.
    flow->ShowScreen(c);
    EXPECT_FALSE(b->_pIsShowing());
    EXPECT_FALSE(bLayer->_pIsShowing());
    EXPECT_EQ(c, flow->_pCurrentScreen());
    runtime.StepFrames(2);
    EXPECT_FALSE(bDone);
    EXPECT_EQ((std::vector<Screen*>{a}), History()) << "B never became current, so it is not in the history";
}

TEST_F(ScreenFlow, LayersBothScreensShareStayUpThroughTheChange) {
    RecordingScreen* a = Make("A");
    RecordingScreen* b = Make("B");
    RecordingScreen* shared = Make("Shared");
    RecordingScreen* own = Make("Own");
    a->SetLayers({shared, own});
    b->SetLayers({shared});
    flow->ShowScreen(a);
    ASSERT_TRUE(shared->_pIsShowing());
    journal.clear();

    flow->ShowScreen(b);
    // The shared layer writes to this journal too, so the absence of any "Shared" entry proves it
    // was neither exited nor shown again. The outgoing screen finishes before the layer it does
    // not share, and B enters last.
    EXPECT_EQ((Journal{"A.exit", "A.soft", "A.exited", "Own.exit", "Own.soft", "Own.exited", "B.show", "B.shown"}), journal);
    EXPECT_TRUE(shared->_pIsShowing());
    EXPECT_FALSE(own->_pIsShowing());
}

// A layer kept from the screen before the cancelled one would otherwise stay up alone.
TEST_F(ScreenFlow, CancellingDuringInExitsKeptLayersTheNewScreenDoesNotShare) {
    // In each row A and B have the layer and B is interrupted while coming in; the flags choose
    // what interrupts it and whether the layer survives. In the first row the layer is kept from A
    // to B, then must go because C lacks it.
    struct Row {
        const char* why;
        bool nextHasLayer;
        bool end;
        bool layerStaysUp;
    };
    const Row rows[] = {
        {"the next screen lacks the layer", false, false, false},
        {"the next screen has the layer too", true, false, true},
        {"End during IN brings no screen", false, true, false},
    };
    for (const Row& row : rows) {
        // A fresh flow for each row keeps the current screen and history of one case out of the
        // next.
        auto rowFlow = std::make_shared<TavikEngine::ScreenFlow>();
        RecordingScreen* a = Make("A");
        RecordingScreen* b = Make("B");
        RecordingScreen* c = Make("C");
        RecordingScreen* layer = Make("Layer");
        a->AddLayer(layer);
        b->AddLayer(layer);
        if (row.nextHasLayer) c->AddLayer(layer);
        rowFlow->ShowScreen(a);
        // Added just before B is shown, so B stays in its IN stage when the interruption comes.
        AddTweener(b);
        rowFlow->ShowScreen(b);
        ASSERT_TRUE(rowFlow->_pIsTransitioningIn()) << row.why;
        if (row.end) {
            rowFlow->End();
        } else {
            rowFlow->ShowScreen(c);
        }
        EXPECT_EQ(row.layerStaysUp, layer->_pIsShowing()) << row.why;
        EXPECT_FALSE(b->_pIsShowing()) << row.why;
    }
}

TEST_F(ScreenFlow, ANonBlockingOutAnimationLetsTheNextScreenInBeforeTheHardExit) {
    RecordingScreen* a = Make("A");
    // The false makes the exit animation non-blocking: the flow may go on while A is still
    // animating.
    ManualTweener* out = AddTweener(a, false);
    out->autoIn = false;
    RecordingScreen* b = Make("B");
    ShowFirst(a);

    flow->ShowScreen(b);
    EXPECT_TRUE(journal == (Journal{"A.exit"}));
    runtime.StepFrames(1);
    EXPECT_EQ((Journal{"A.exit", "B.show", "B.shown", "A.soft"}), journal) << "soft exit on the first frame of the exit";
    // The soft exit frees the flow for B but leaves A's object active, since its animation is
    // still running; the object goes inactive only with the hard exit.
    EXPECT_TRUE(a->sceneObject().activeSelf());
    EXPECT_EQ(b, flow->_pCurrentScreen());

    out->Finish();
    runtime.StepFrames(1);
    EXPECT_EQ((Journal{"A.exit", "B.show", "B.shown", "A.soft", "A.exited"}), journal) << "no second soft exit";
    EXPECT_FALSE(a->sceneObject().activeSelf());
}

TEST_F(ScreenFlow, EndLeavesTheScreenThenRaisesChangedEndAndTheCallback) {
    RecordingScreen* a = Make("A");
    ShowFirst(a);
    // All three notices write to one list, because separate flags would show that each ran but not
    // in which order.
    std::vector<std::string> order;
    flow->_pOnScreenChanged().Add([&] { order.push_back("changed"); });
    flow->_pOnEnd().Add([&] { order.push_back("end"); });
    flow->End([&] { order.push_back("callback"); });
    EXPECT_EQ((std::vector<std::string>{"changed", "end", "callback"}), order);
    EXPECT_EQ(nullptr, flow->_pCurrentScreen());
    EXPECT_EQ((std::vector<Screen*>{a}), History());
}

TEST_F(ScreenFlow, TheHistoryTakesEachLeavingScreenAndNavigateBackReturnsThem) {
    RecordingScreen* a = Make("A");
    RecordingScreen* b = Make("B");
    RecordingScreen* c = Make("C");
    bool told = false;
    flow->ShowPreviousScreen([&] { told = true; });
    EXPECT_TRUE(told) << "nothing shown: only the callback runs";

    flow->ShowScreen(a);
    flow->ShowScreen(b);
    // Navigation through a screen reaches the flow that shows it. Going forward stacks A, then B;
    // going back takes B off and shows it, and the next step back takes A and leaves the history
    // empty.
    b->Navigate(c);
    EXPECT_EQ((std::vector<Screen*>{a, b}), History());
    c->NavigateBack();
    EXPECT_EQ(b, flow->_pCurrentScreen());
    flow->ShowPreviousScreen();
    EXPECT_EQ(a, flow->_pCurrentScreen());
    EXPECT_TRUE(History().empty());

    flow->ShowScreen(b, false, false);
    EXPECT_TRUE(History().empty()) << "not added when asked not to";
    // This puts B into the history, so the next call has something to clear. That call asks for
    // both clearing and adding, and clearing wins: neither B nor C remains.
    flow->ShowScreen(c);
    flow->ShowScreen(a, true, true);
    EXPECT_TRUE(History().empty()) << "clearing the history also keeps the current screen out";
}

TEST_F(ScreenFlow, ANullScreenIsAnError) {
    // The request stops at the error, so no change notice goes out.
    flow->ShowScreen(nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenFlow] Null nextScreen"));
    EXPECT_EQ(0, changes);
}

TEST(ScreenTransition, RequestsOutsideTheirStageAreErrorsAndChangeNothing) {
    // This test has no fixture, so it brings up its own runtime before touching the transition.
    engine::testing::TestRuntime runtime;
    auto transition = std::make_shared<Transition>();
    transition->Modify(static_cast<Screen*>(nullptr));
    transition->Cancel();
    transition->Init(static_cast<Screen*>(nullptr), nullptr, nullptr);
    transition->EndBlockNextScreenJob();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenTransition] Can only modify transition in OUT stage!"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenTransition] Can only cancel transition in IN stage!"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenTransition] Null screenOut"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenTransition] Unexpected stage: NULL"));
    // After four refused calls the transition is still in the stage it was created with.
    EXPECT_EQ(Stage::NULL_, transition->_pCurrentStage());
}

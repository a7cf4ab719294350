/*
 * Takes single screens through showing, animating, exiting and cancelling, and checks their
 * layers, back key, depth, safe area, navigation and static helpers. Tests make recording screens,
 * add a manual tweener where an animation has to be held open, and read the outcome from callbacks
 * and from a journal of hook calls. The flow passed to ShowScreen stays with the screen until it
 * exits, and it decides whether a further show is a repeat or a refusal. Screens without a tweener
 * complete inside the call; those with one need a stepped frame after the tweener is finished.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/JobCounter.h"
#include "presentation/ScreenBase.h"
#include "presentation/ScreenFlow.h"

using engine::Color;
using engine::Log;
using engine::LogType;
using Screen = TavikEngine::ScreenBase<>;
using TavikEngine::ScreenFlow;
using namespace screentest;

namespace {

// The fixture's name becomes the test suite's name and hides nothing the tests need: the type
// under test goes by the alias Screen, which is why the device class is written out as
// engine::Screen below.
class ScreenBase : public engine::testing::RuntimeTest {
protected:
    // Several screens may write to one journal, so it also fixes the order of hook calls between
    // screens.
    Journal journal;
    std::shared_ptr<ScreenFlow> flow = std::make_shared<ScreenFlow>();
};

}  // namespace

TEST_F(ScreenBase, AShowAndAnExitWithoutAnimationsCompleteInsideTheCall) {
    RecordingScreen* screen = MakeScreen("A", &journal);
    bool completed = false;
    screen->ShowScreen(flow, false, [&] { completed = true; });
    // No frame has been stepped, so the callback must have run before ShowScreen returned.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(screen->_pIsShowing());
    EXPECT_EQ(flow, screen->_pScreenFlow());
    screen->ExitScreen(false);
    EXPECT_EQ((Journal{"A.show", "A.shown", "A.exit", "A.exited"}), journal);
    EXPECT_FALSE(screen->_pIsShowing());
    EXPECT_FALSE(screen->sceneObject().activeSelf());
    // Exiting lets go of the flow; while a screen still holds one, a show on a different flow is
    // refused.
    EXPECT_EQ(nullptr, screen->_pScreenFlow());
}

TEST_F(ScreenBase, AnInAnimationHoldsTheShowUntilItEnds) {
    RecordingScreen* screen = MakeScreen("A", &journal);
    ManualTweener* tweener = AddTweener(screen);
    int completed = 0;
    screen->ShowScreen(flow, false, [&] { ++completed; });
    EXPECT_EQ(Screen::ScreenTweenType::TweenIn, screen->_pCurrentTweenType());
    // Frames pass with the tweener still open, so the callback count has to stay at 0 however
    // often the screen is updated.
    runtime.StepFrames(2);
    EXPECT_EQ(0, completed);
    tweener->Finish();
    // The frame gives the screen an update in which to notice that its tweener has finished.
    runtime.StepFrames(1);
    EXPECT_EQ(1, completed);
    EXPECT_EQ(Screen::ScreenTweenType::Idle, screen->_pCurrentTweenType());
    EXPECT_EQ((Journal{"A.show", "A.shown"}), journal);
}

TEST_F(ScreenBase, ShowingAScreenAlreadyShownOnTheFlowStartsNoAnimationAndCompletesAtOnce) {
    RecordingScreen* screen = MakeScreen("A");
    ManualTweener* tweener = AddTweener(screen);
    screen->ShowScreen(flow, false);
    tweener->Finish();
    runtime.StepFrames(1);
    bool again = false;
    // The screen already holds this flow, so the call is a repeat: the callback runs before it
    // returns and the tweener is not started again.
    screen->ShowScreen(flow, false, [&] { again = true; });
    EXPECT_TRUE(again);
    EXPECT_FALSE(tweener->tweeningIn);
}

// The pending callbacks are taken before they run: one that shows the screen again must
// neither run twice nor recurse.
TEST_F(ScreenBase, ACompletionThatShowsAgainRunsEachCallbackOnce) {
    RecordingScreen* screen = MakeScreen("A");
    int outer = 0, inner = 0;
    screen->ShowScreen(flow, false, [&] {
        ++outer;
        // The inner show completes while the outer callback is still running, with no frame
        // stepped. If the outer callback were still pending at that point, it would be run again
        // and show the screen once more.
        screen->ShowScreen(flow, false, [&] { ++inner; });
    });
    EXPECT_EQ(1, outer);
    EXPECT_EQ(1, inner);
}

TEST_F(ScreenBase, AShowOnASecondFlowIsRefusedButStillReportsBack) {
    RecordingScreen* screen = MakeScreen("A");
    screen->ShowScreen(flow, false);
    auto other = std::make_shared<ScreenFlow>();
    bool told = false;
    screen->ShowScreen(other, false, [&] { told = true; });
    // The callback runs on a refusal too, so a caller waiting for it is not left hanging. It
    // follows that completion does not prove the screen is on the requested flow; _pScreenFlow
    // tells that.
    EXPECT_TRUE(told);
    EXPECT_EQ(flow, screen->_pScreenFlow());
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "ShowScreen: 'A' already has a different screen flow set, ie already shown in a different flow!"));
}

TEST_F(ScreenBase, CancellingAShowDropsItsCallbacksAndExitsAtOnce) {
    RecordingScreen* screen = MakeScreen("A", &journal);
    AddTweener(screen);
    bool completed = false;
    screen->ShowScreen(flow, false, [&] { completed = true; });
    // Nothing finishes the tweener in this test, so the in-animation is still open when the show
    // is cancelled, and the exit must not wait for it.
    screen->CancelShowScreen();
    runtime.StepFrames(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(screen->_pIsShowing());
    // There is no "A.shown" entry, but both exit hooks run, so whatever the show hook set up can
    // be undone in them.
    EXPECT_EQ((Journal{"A.show", "A.exit", "A.exited"}), journal);
}

TEST_F(ScreenBase, EndingATweenPhaseInTheWrongStateIsAnError) {
    RecordingScreen* screen = MakeScreen("A");
    // No phase has begun, so the tween type is Idle; each call reports the state it found.
    screen->EndTweenIn();
    screen->EndTweenOut();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenBase] EndTweenIn - Tween state = Idle"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenBase] EndTweenOut - Tween state = Idle"));
}

TEST_F(ScreenBase, LayersAreListedOnceAndFollowTheirScreen) {
    RecordingScreen* screen = MakeScreen("A");
    RecordingScreen* hud = MakeScreen("Hud");
    RecordingScreen* map = MakeScreen("Map");
    // Of the three adds one counts: the repeat and the null leave the list at a single entry.
    screen->AddLayer(hud);
    screen->AddLayer(hud);
    screen->AddLayer(nullptr);
    ASSERT_EQ(1u, screen->_pLayers().size());

    screen->ShowScreen(flow, false);
    EXPECT_FALSE(hud->_pIsShowing()) << "a show of the screen alone does not show its layers";
    // The layer is listed already, so the duplicate check must guard the list alone and not skip
    // the show.
    screen->AddLayer(hud);
    EXPECT_TRUE(hud->_pIsShowing()) << "adding to a showing screen shows the layer, listed or not";

    // Replacing the list on a showing screen exits the layer that drops out and shows the one that
    // comes in, on the screen's own flow.
    screen->SetLayers({map});
    EXPECT_FALSE(hud->_pIsShowing());
    EXPECT_TRUE(map->_pIsShowing());
    EXPECT_EQ(flow, map->_pScreenFlow());

    // Removing a layer exits it as well, so it does not stay visible with no screen to close it.
    screen->RemoveLayer(map);
    EXPECT_FALSE(map->_pIsShowing());
    EXPECT_TRUE(screen->_pLayers().empty());
}

TEST_F(ScreenBase, ForEachAndFindVisitTheScreenFirstThenMatchingLayersInOrder) {
    RecordingScreen* screen = MakeScreen("A");
    RecordingScreen* one = MakeScreen("One");
    RecordingScreen* two = MakeScreen("Two");
    // Nothing is shown in this test: these walks go over the listed layers whether or not they are
    // showing, unlike the back key further down.
    screen->SetLayers({one, two});
    std::vector<std::string> seen;
    // True as the first argument puts the screen itself ahead of its layers; the filter then drops
    // "One", which leaves "A" and "Two".
    screen->ForEachLayer(true, [&](Screen* s) { seen.push_back(s->name()); },
                         [](Screen* s) { return s->name() != "One"; });
    EXPECT_EQ((std::vector<std::string>{"A", "Two"}), seen);
    EXPECT_EQ(two, screen->FindLayer(true, [](Screen* s) { return s->name() == "Two"; }));
    // A null condition matches whatever comes first: the screen itself when it is included,
    // otherwise the first layer.
    EXPECT_EQ(screen, screen->FindLayer(true, nullptr));
    EXPECT_EQ(one, screen->FindLayer(false, nullptr));
    EXPECT_EQ(nullptr, screen->FindLayer(false, [](Screen*) { return false; }));
}

TEST_F(ScreenBase, ForEachLayerAsyncReturnsItsCounterOnlyWhileActionsRun) {
    RecordingScreen* screen = MakeScreen("A");
    screen->SetLayers({MakeScreen("One"), MakeScreen("Two")});
    int completed = 0;
    // Each action reports done before it returns, so nothing is pending once the walk ends: the
    // completion has already run and there is no counter to hand back.
    auto immediate = screen->ForEachLayerAsync(true, [](Screen*, const Screen::Callback& done) { done(); },
                                               [&] { ++completed; });
    EXPECT_EQ(nullptr, immediate);
    EXPECT_EQ(1, completed);

    // Storing the callbacks keeps all three actions open, one for the screen and one for each of
    // its two layers.
    std::vector<Screen::Callback> pending;
    auto counter = screen->ForEachLayerAsync(
        true, [&](Screen*, Screen::Callback done) { pending.push_back(std::move(done)); }, [&] { ++completed; });
    ASSERT_NE(nullptr, counter);
    ASSERT_EQ(3u, pending.size());
    // The callbacks are run in the order 0, 2, 1 to show that completion depends on how many are
    // left and not on which comes last: the total stays at 1 after two of them and reaches 2 with
    // the third.
    pending[0]();
    pending[2]();
    EXPECT_EQ(1, completed);
    pending[1]();
    EXPECT_EQ(2, completed);

    // Without an action there is nothing to wait for, so the completion still runs and null comes
    // back.
    EXPECT_EQ(nullptr, screen->ForEachLayerAsync(true, nullptr, [&] { ++completed; }));
    EXPECT_EQ(3, completed);
}

TEST_F(ScreenBase, TheBackKeyReachesTheScreenThenItsShowingLayersUntilHandled) {
    RecordingScreen* screen = MakeScreen("A", &journal);
    RecordingScreen* hidden = MakeScreen("Hidden", &journal);
    RecordingScreen* first = MakeScreen("First", &journal);
    RecordingScreen* second = MakeScreen("Second", &journal);
    screen->ShowScreen(flow, false);
    screen->SetLayers({hidden, first, second});
    // SetLayers on a showing screen has just shown all three layers, so this one must be exited to
    // become a layer that is listed but not showing.
    hidden->ExitScreen(false);
    first->handlesBack = true;
    // Drops the show and exit entries so that the comparison below sees the back key alone.
    journal.clear();
    bool handled = false;
    screen->NotifyDeviceBackButtonPressed(handled);
    EXPECT_TRUE(handled);
    // "Hidden" is passed over because it is not showing, and "Second" is not reached because
    // "First" has handled the key.
    EXPECT_EQ((Journal{"A.back", "First.back"}), journal);
}

TEST_F(ScreenBase, DepthChangesReachTheCanvasAndTheStaticEventOnlyWhenTheyChange) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("A");
    auto* canvas = object->AddComponent<engine::Canvas>();
    auto* screen = object->AddComponent<RecordingScreen>();
    int raised = 0;
    // The event is static and carries the screen that changed. The right screen adds 1 and a wrong
    // one 100, so a total of 1 rules out both a repeated event and one for another screen.
    Screen::_pOnScreenDepthChanged().Add([&](Screen* s) { raised += s == screen ? 1 : 100; });
    // A new screen already has depth 0, so setting it is no change and raises nothing.
    screen->_pDepth(0);
    EXPECT_EQ(0, raised);
    screen->_pDepth(7);
    EXPECT_EQ(1, raised);
    EXPECT_EQ(7, canvas->sortingOrder());
    EXPECT_EQ(canvas, screen->_pCanvas());
}

TEST_F(ScreenBase, TheSafeRectangleFollowsTheDeviceSafeArea) {
    engine::Screen::SetSize(1000, 2000);
    // Anchors are fractions of the device size: x runs from 100/1000 = 0.1 to (100 + 800)/1000 =
    // 0.9, y from 200/2000 = 0.1 to (200 + 1600)/2000 = 0.9.
    engine::Screen::SetSafeArea(engine::Rect(100, 200, 800, 1600));
    RecordingScreen* screen = MakeScreen("A");
    engine::SceneObject* safe = engine::SceneObject::CreateWith<engine::RectTransform>("Safe");
    auto* rect = static_cast<engine::RectTransform*>(&safe->transform());
    // The rectangle has to be assigned before the show, since no frame is stepped before the
    // anchors are checked.
    screen->_screenSafeRect = rect;
    screen->ShowScreen(flow, false);
    EXPECT_FLOAT_EQ(0.1f, rect->anchorMin().x);
    EXPECT_FLOAT_EQ(0.1f, rect->anchorMin().y);
    EXPECT_FLOAT_EQ(0.9f, rect->anchorMax().x);
    EXPECT_FLOAT_EQ(0.9f, rect->anchorMax().y);
}

TEST_F(ScreenBase, NavigationWithoutAFlowIsAnErrorAndAfterAnExitUsesTheLastFlow) {
    RecordingScreen* screen = MakeScreen("A");
    RecordingScreen* next = MakeScreen("B");
    // The screen has not been shown yet, so there is no flow to act on; each of the three calls
    // logs an error under its own name.
    screen->Navigate(next);
    screen->NavigateBack();
    screen->EndFlow();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "A: Navigate: Null _screenFlowForNavigateEndFlow"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "A: NavigateBack: Null _screenFlowForNavigateEndFlow"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "A: EndFlow: Null _screenFlowForNavigateEndFlow"));

    flow->ShowScreen(screen);
    flow->ShowNoScreen();
    // The exit has cleared the current flow, but the one used for navigation is kept separately,
    // so code that runs after an exit can still move on to the next screen.
    ASSERT_EQ(nullptr, screen->_pScreenFlow());
    screen->Navigate(next);
    EXPECT_EQ(next, flow->_pCurrentScreen());
}

TEST_F(ScreenBase, LocaliseIsNotSupported) {
    EXPECT_EQ("KEY", MakeScreen("A")->Localise("KEY"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenBase] Localisation not supported!"));
}

TEST_F(ScreenBase, TheTypedBaseHoldsTheLastRegisteredScreenOfItsType) {
    // The instance is static, one for each screen type, so this check also relies on earlier tests
    // leaving no registration behind.
    EXPECT_EQ(nullptr, RecordingScreen::_pInstance());
    RecordingScreen* first = MakeScreen("First");
    RecordingScreen* second = MakeScreen("Second");
    first->RegisterScreen();
    EXPECT_EQ(first, RecordingScreen::_pInstance());
    second->RegisterScreen();
    EXPECT_EQ(second, RecordingScreen::_pInstance());
}

TEST_F(ScreenBase, TheColourRampBlendsThroughTheColoursAndEndsOnTheLast) {
    // The number of colours, not the number of gaps between them, divides the ramp. Progress times
    // 3 gives the segment as its whole part and the blend as its fraction: 0.5 gives 1.5, halfway
    // from green to blue, and 0.9 gives 2.7, which is 0.7 of the way from blue back to red. From
    // 1.0 upwards the last colour is returned as it is.
    const std::vector<Color> rgb{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    struct Row {
        float progress;
        Color expected;
    };
    const Row rows[] = {
        {0.0f, Color(1, 0, 0, 1)},           // the first colour
        {0.5f, Color(0, 0.5f, 0.5f, 1)},     // segment 1, halfway from green to blue
        {0.9f, Color(0.7f, 0, 0.3f, 1)},     // the last segment blends back towards red
        {1.0f, Color(0, 0, 1, 1)},           // the end of the ramp is the last colour, not white
        {1.5f, Color(0, 0, 1, 1)},
    };
    for (const Row& row : rows) {
        const Color c = Screen::getColourFromArray(rgb, row.progress);
        EXPECT_NEAR(row.expected.r, c.r, 1e-4f) << row.progress;
        EXPECT_NEAR(row.expected.g, c.g, 1e-4f) << row.progress;
        EXPECT_NEAR(row.expected.b, c.b, 1e-4f) << row.progress;
    }
    // A single colour cannot be blended: the result is white, with a message at the ordinary log
    // level and not an error.
    EXPECT_EQ(Color::white(), Screen::getColourFromArray({Color(1, 0, 0, 1)}, 0.5f));
    EXPECT_TRUE(Log::HasCaptured(LogType::Log, "ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!"));
}

TEST_F(ScreenBase, DebugNamesSpaceEveryCapitalAndDigit) {
    // A run of capitals is split letter by letter, and the first letter is raised to a capital
    // without a space before it.
    EXPECT_EQ("Screen Game H U D", Screen::formatCamelCaseForDebug("screenGameHUD"));
    EXPECT_EQ("Layer 2", Screen::formatCamelCaseForDebug("layer2"));
    EXPECT_EQ("", Screen::formatCamelCaseForDebug(""));
}

TEST_F(ScreenBase, ADestroyedAnimationPartNoLongerHoldsTheShow) {
    RecordingScreen* screen = MakeScreen("A");
    ManualTweener* tweener = AddTweener(screen);
    bool completed = false;
    screen->ShowScreen(flow, false, [&] { completed = true; });
    // The tweener goes away with its in-animation still open and without Finish being called. The
    // next frame must stop counting it, or the show would wait for good.
    engine::DestroyImmediate(tweener);
    runtime.StepFrames(1);
    EXPECT_TRUE(completed);
}

/*
 * Pins down how Input turns a stream of injected events into state that holds for one frame at a
 * time. Events wait in a queue until the Input phase of the next frame. Key edges, typed text,
 * scrolling and movement deltas last one frame, while held keys and touches stay until they are
 * released. A press and its release in the same frame are spread over two, so a short tap is still
 * seen. The expectations therefore depend on the exact number of frames stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"

using engine::Input;
using engine::InputInjector;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {
// Adds nothing to its base, which supplies `runtime`.
class InputTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(InputTest, KeyIsDownThenHeldThenUpOverFrames) {
    InputInjector::KeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "injection waits for the next Input phase";
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    runtime.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    InputInjector::KeyUp(KeyCode::Space);
    runtime.StepFrames(1);
    // In the frame of the release the key is up already: GetKeyUp and GetKey are not true
    // together.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    runtime.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, PressAndReleaseInOneFrameIsSeenHeldForOneFrame) {
    InputInjector::KeyDown(KeyCode::Escape);
    // Queued before any frame has run, so both events meet the same Input phase. The press is
    // shown first and the release is held back for the next frame.
    InputInjector::KeyUp(KeyCode::Escape);
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    runtime.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesOverFrames) {
    InputInjector::TouchBegin(3, {100, 200});
    runtime.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    auto touch = Input::GetTouch(0);
    // The finger id is the one injected, while the index passed to GetTouch is just the place in
    // the list.
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.position, Vector2(100, 200));
    EXPECT_EQ(touch.tapCount, 1);

    runtime.StepFrames(1);
    // A finger with no event in the frame stays listed as Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The steps are (10, -10) and then (20, -10), both taken in by one frame.
    InputInjector::TouchMove(3, {110, 190});
    InputInjector::TouchMove(3, {130, 180});
    runtime.StepFrames(1, 0.25);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_EQ(touch.deltaPosition, Vector2(30, -20)) << "moves within a frame add up";
    EXPECT_EQ(touch.position, Vector2(130, 180));

    runtime.StepFrames(1);
    // The movement is counted anew each frame, so a resting finger reports zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    InputInjector::TouchEnd(3);
    runtime.StepFrames(1);
    // A lifted finger stays listed for one more frame so that its end can be seen.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runtime.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
    InputInjector::TouchBegin(0, {10, 10});
    // As with keys, the end is put off by a frame, so the touch is listed for two frames in all.
    InputInjector::TouchEnd(0);
    runtime.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    runtime.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runtime.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    for (int tap = 1; tap <= 3; ++tap) {
        // The taps land at x 51, 52 and 53: a pixel or so apart still counts as one place.
        InputInjector::TouchBegin(0, {50.0f + tap, 50});
        runtime.StepFrames(1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap);
        InputInjector::TouchEnd(0);
        // One frame shows the touch as Ended and the next removes it, so finger 0 can begin again.
        runtime.StepFrames(2);
    }
    runtime.StepSeconds(1.0);
    InputInjector::TouchBegin(0, {50, 50});
    runtime.StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1) << "a tap after a pause starts counting again";
}

TEST_F(InputTest, HeldLeftMouseButtonIsOneTouch) {
    InputInjector::MouseMove({40, 60});
    runtime.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "a mouse that only moves is no touch";
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(40, 60));

    InputInjector::MouseDown(0);
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse buttons can also be read as key codes.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    InputInjector::MouseMove({45, 70});
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From (40, 60) to (45, 70).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 10));

    InputInjector::MouseUp(0);
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runtime.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RightButtonIsNoTouch) {
    InputInjector::MouseDown(1);
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealFingerReplacesTheMouseTouch) {
    InputInjector::MouseDown(0);
    // Two frames take the mouse touch past Began before the finger arrives.
    runtime.StepFrames(2);
    InputInjector::TouchBegin(5, {1, 1});
    runtime.StepFrames(1);
    // Both are listed for one frame. The mouse button was never released, so its touch is Canceled
    // and not Ended, which code waiting for a finished tap can tell apart.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
    runtime.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    InputInjector::Text("hé");
    InputInjector::KeyDown(KeyCode::Backspace);
    runtime.StepFrames(1);
    // Backspace shows up in the typed text as a control character, after the letters that came
    // before it.
    EXPECT_EQ(Input::inputString(), "hé\b");
    runtime.StepFrames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, AxesFollowArrowsAndWasdWithSmoothing) {
    runtime.StepFrames(1);  // the first frame has no length
    InputInjector::KeyDown(KeyCode::D);
    runtime.StepFrames(1, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f) << "3 per second for 0.1 s";
    // 0.3 plus 0.5 s at 3 per second would be 1.8, so the value has to stop at 1.
    runtime.StepFrames(5, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "never past 1";

    InputInjector::KeyUp(KeyCode::D);
    // Both changes fall in one frame, so the axis goes straight from right to left.
    InputInjector::KeyDown(KeyCode::LeftArrow);
    runtime.StepFrames(1, 0.1);
    // Without the snap the value would only have come down from 1 to 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversing snaps through 0";

    InputInjector::KeyUp(KeyCode::LeftArrow);
    runtime.StepFrames(1, 0.05);
    // -0.3 plus 3 * 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f) << "falls back at 3 per second";

    InputInjector::KeyDown(KeyCode::UpArrow);
    // Up and S belong to different key pairs but pull the same axis, so the arrows and letters
    // have to be added together.
    InputInjector::KeyDown(KeyCode::S);
    runtime.StepFrames(1, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "opposite keys cancel";
    InputInjector::KeyUp(KeyCode::S);
    runtime.StepFrames(1, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[Input] GetAxis: Input Axis Jump is not setup."));
    // Two reads through different calls leave one entry, so both share the record of names already
    // reported.
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

TEST_F(InputTest, ScrollLastsOneFrame) {
    InputInjector::Scroll({0, 1});
    InputInjector::Scroll({0, 2});
    runtime.StepFrames(1);
    // Scrolling within a frame adds up: 1 + 2.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    runtime.StepFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReturnsBlank) {
    // There are no touches yet, so even index 0 is out of range.
    const auto touch = Input::GetTouch(0);
    // A real touch can have id 0 as well, so callers must check touchCount and not the returned
    // id.
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[Input] GetTouch: Index out of bounds: 0"));
}

// A plain test without the fixture, because it needs two runtimes one after the other.
TEST(InputStatics, ResetClearsHeldKeys) {
    {
        // The inner block ends this runtime while A is still held, before the next one starts.
        engine::testing::TestRuntime runtime;
        InputInjector::KeyDown(KeyCode::A);
        runtime.StepFrames(1);
        ASSERT_TRUE(Input::GetKey(KeyCode::A));
    }
    engine::testing::TestRuntime runtime;
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    InputInjector::KeyDown(KeyCode::B);
    runtime.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B)) << "the Input phase is installed again after a reset";
}

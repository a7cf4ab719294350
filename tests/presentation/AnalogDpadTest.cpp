/*
 * Drives the input axes with injected keys and checks how AnalogDpad turns them into pressed
 * states and one-time edges. The pad reads the axes only in OnUpdate, so a frame must first move
 * the axis and then the pad must be updated before its state is read.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/AnalogDpad.h"

using engine::KeyCode;

namespace {
class Pad : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { runtime.StepFrames(1); }  // the first frame only starts the clock

    // Holds `key` for one frame of `seconds`: the axis moves 3 units per second towards it.
    void HoldFor(KeyCode key, double seconds) {
        // The key is left down afterwards; a test that wants the axis to fall back has to release
        // it itself.
        engine::InputInjector::KeyDown(key);
        runtime.StepFrames(1, seconds);
    }
};
}  // namespace

TEST_F(Pad, AnAxisAtTheThresholdCountsAsPressed) {
    // At 3 units per second, 0.3 s brings the axis to about 0.9: past the middle but short of its
    // limit of 1.
    HoldFor(KeyCode::RightArrow, 0.3);
    const float h = engine::Input::GetAxis("Horizontal");
    ASSERT_GT(h, 0.5f);
    ASSERT_LT(h, 1.0f);

    AnalogDpad atValue("Horizontal", "Vertical", h);
    atValue.OnUpdate();
    EXPECT_TRUE(atValue._pIsPressedRight()) << "a value equal to the threshold is pressed";
    // This is the next float above h, the smallest step that can tell "at least" from "greater
    // than".
    AnalogDpad above("Horizontal", "Vertical", std::nextafter(h, 1.0f));
    above.OnUpdate();
    EXPECT_FALSE(above._pIsPressedRight());

    AnalogDpad pad;
    pad.OnUpdate();
    EXPECT_EQ(pad._pIsPressedRight(), h >= AnalogDpad::PRESS_VALUE_THRESHOLD_DEFAULT);
    EXPECT_FALSE(pad._pIsPressedLeft());
}

TEST_F(Pad, RaisesEachEdgeOnceAndNeverBothUpAndDown) {
    AnalogDpad pad;
    int pressedRight = 0, releasedRight = 0, pressedUp = 0;
    pad._pOnJustPressedRight.Add([&] { ++pressedRight; });
    pad._pOnJustReleasedRight.Add([&] { ++releasedRight; });
    pad._pOnJustPressedUp.Add([&] { ++pressedUp; });

    HoldFor(KeyCode::RightArrow, 1.0);
    pad.OnUpdate();
    EXPECT_TRUE(pad._pIsJustPressedRight());
    // No frame runs in between, so the axis is unchanged. Only the pad's memory of its last update
    // can clear the edge.
    pad.OnUpdate();
    EXPECT_FALSE(pad._pIsJustPressedRight()) << "held for two updates: just pressed once";
    EXPECT_TRUE(pad._pIsPressedRight());
    EXPECT_EQ(pressedRight, 1);

    engine::InputInjector::KeyUp(KeyCode::RightArrow);
    // A full second is more than the axis needs to return from 1 to 0, so the release shows in a
    // single update.
    runtime.StepFrames(1, 1.0);
    pad.OnUpdate();
    EXPECT_TRUE(pad._pIsJustReleasedRight());
    EXPECT_EQ(releasedRight, 1);

    HoldFor(KeyCode::UpArrow, 1.0);
    pad.OnUpdate();
    EXPECT_TRUE(pad._pIsPressedUp());
    EXPECT_FALSE(pad._pIsPressedDown()) << "one axis can't be at both ends";
    EXPECT_EQ(pressedUp, 1);
}

/*
 * Checks how a button press becomes an analog value. AnalogButtonCore moves a ramp between 0 and 1
 * at a rate set by the down and up times, then reads the value from the curve of the current
 * state. AnalogButton feeds it presses and frame time, and adds toggling and an opposite button.
 * The core is tested by direct updates, the component by stepping frames.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector4.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/AnalogButton.h"

using engine::AnimationCurve;
using TavikEngine::AnalogButton;
using TavikEngine::AnalogButtonCore;
using TavikEngine::AnalogButtonParams;

namespace {
// Times as given; the value follows the ramp one to one.
AnalogButtonParams Params(float downTime, float upTime) {
    AnalogButtonParams params;
    params._pDownTime(downTime);
    params._pUpTime(upTime);
    // Straight curves from (0, 0) to (1, 1) make the value equal the ramp, so the tests can check
    // the timing by the value alone.
    params._pDownCurve() = AnimationCurve::Linear(0, 0, 1, 1);
    params._pUpCurve() = AnimationCurve::Linear(0, 0, 1, 1);
    return params;
}

class AnalogButtons : public engine::testing::RuntimeTest {
protected:
    AnalogButton* MakeButton(float downTime, float upTime, bool toggle = false) {
        auto* object = engine::SceneObject::Create("Button");
        // The object sleeps while the fields are filled in, because Start reads the parameters and
        // would otherwise take the defaults.
        object->SetActive(false);
        auto* button = object->AddComponent<AnalogButton>();
        button->_params = Params(downTime, upTime);
        button->_isToggle = toggle;
        object->SetActive(true);
        runtime.StepFrames(1, 0.0);  // Start takes the parameters
        return button;
    }
};
}  // namespace

TEST(AnalogButtonCore, RampsUpWhileHeldAndDownAfterRelease) {
    struct Step {
        bool down;
        float dt;
        float ramp;
    };
    // Down time 0.5 s, up time 1 s: half-way after 0.25 s held; 0.5 s to fall back from 0.5.
    const Step steps[] = {
        {true, 0.25f, 0.5f}, {true, 0.5f, 1.0f}, {true, 0.5f, 1.0f},  // held at 1
        {false, 0.25f, 0.75f}, {false, 0.75f, 0.0f}, {false, 1.0f, 0.0f},
    };
    AnalogButtonCore core;
    core.SetParams(Params(0.5f, 1.0f));
    // One core runs through all the rows, so each row starts from the ramp the last one left. Held
    // for 0.25 s of 0.5 s it gains 0.5; released for 0.25 s of 1 s it drops from 1 to 0.75.
    for (const Step& step : steps) {
        core.Update(step.down, step.dt);
        EXPECT_FLOAT_EQ(core._pCurrTime(), step.ramp);
        EXPECT_FLOAT_EQ(core._pValue(), step.ramp);
    }
}

TEST(AnalogButtonCore, ZeroTimesJumpAndEachStateReadsItsOwnCurve) {
    AnalogButtonParams params = Params(0.0f, 0.0f);
    // A flat up curve at 0.25 differs from the down curve at both ends, so the value shows which
    // curve was read.
    params._pUpCurve() = AnimationCurve::Constant(0, 1, 0.25f);
    AnalogButtonCore core;
    core.SetParams(params);
    // Time and step are both zero here, so a plain dt / time would be 0 / 0. The ramp has to jump
    // to its end instead.
    core.Update(true, 0.0f);
    EXPECT_EQ(core._pCurrTime(), 1.0f);
    EXPECT_EQ(core._pValue(), 1.0f);
    core.Update(false, 0.0f);
    EXPECT_EQ(core._pCurrTime(), 0.0f);
    EXPECT_EQ(core._pValue(), 0.25f) << "released: the up curve";

    params._pUpCurve() = AnimationCurve::Constant(0, 1, 0.75f);
    EXPECT_EQ(core._pValue(), 0.25f) << "the core keeps its own copy";
}

TEST_F(AnalogButtons, APressedButtonRisesOverItsDownTimeAndFallsAfterRelease) {
    AnalogButton* button = MakeButton(0.5f, 1.0f);
    button->OnPressed();
    // Five frames of 0.05 s make 0.25 s, half of the 0.5 s down time. The ten frames after release
    // make 0.5 s, just enough to fall from 0.5 at a 1 s up time.
    runtime.StepFrames(5, 0.05);
    EXPECT_NEAR(button->_pValue(), 0.5f, 1e-4f);
    button->OnReleased();
    runtime.StepFrames(10, 0.05);
    EXPECT_NEAR(button->_pValue(), 0.0f, 1e-4f);
    EXPECT_FALSE(button->_pIsButtonDown());
}

TEST_F(AnalogButtons, AToggleFlipsOnPressAndIgnoresRelease) {
    AnalogButton* button = MakeButton(0.0f, 0.0f, true);
    // No frame runs between these calls, so state and value have to change inside the press
    // itself.
    button->OnPressed();
    button->OnReleased();
    EXPECT_TRUE(button->_pIsButtonDown());
    EXPECT_EQ(button->_pValue(), 1.0f) << "a zero down time reaches 1 at the press";
    button->OnPressed();
    EXPECT_FALSE(button->_pIsButtonDown());
    EXPECT_EQ(button->_pValue(), 0.0f);
}

TEST_F(AnalogButtons, AHeldOppositeButtonKeepsThisOneFullyUp) {
    AnalogButton* left = MakeButton(1.0f, 10.0f);
    AnalogButton* right = MakeButton(1.0f, 10.0f);
    left->_oppositeButton = right;
    left->OnPressed();
    // Half a second of a 1 s down time brings the left button to about 0.5, leaving it a height to
    // drop from.
    runtime.StepFrames(10, 0.05);
    ASSERT_GT(left->_pValue(), 0.4f);
    left->OnReleased();
    right->OnPressed();
    for (int i = 0; i < 3; ++i) {
        runtime.StepFrames(1, 0.05);
        // At its own up time the left button would lose only 0.05 / 10 = 0.005 per frame and still
        // be near 0.5.
        EXPECT_EQ(left->_pCore()->_pCurrTime(), 0.0f) << "dropped at once, not over its 10 s up time";
    }
}

TEST_F(AnalogButtons, SceneDataSetsTimesAndCurveKeys) {
    auto* button = engine::SceneObject::Create("Button")->AddComponent<AnalogButton>();
    // The first two numbers of each key are its time and value, so the second key puts the value 2
    // at time 1.
    const std::vector<engine::Vector4> keys{{0, 0, 0, 0}, {1, 2, 0, 0}};
    ASSERT_TRUE(engine::TypeRegistry::SetField(*button, "_downTime", engine::Variant(0.25f)));
    ASSERT_TRUE(engine::TypeRegistry::SetField(*button, "_downCurve", engine::VariantTraits<std::vector<engine::Vector4>>::To(keys)));
    EXPECT_EQ(button->_params._pDownTime(), 0.25f);
    ASSERT_EQ(button->_params._pDownCurve().length(), 2);
    EXPECT_EQ(button->_params._pDownCurve()[1].value, 2.0f);
    // Reading the field back must give the same keys, so scene data survives a round trip through
    // the curve.
    EXPECT_EQ(engine::TypeRegistry::GetField(*button, "_downCurve"), engine::VariantTraits<std::vector<engine::Vector4>>::To(keys));
}

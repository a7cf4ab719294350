/*
 * Checks the bounce curve at known points, then a component that multiplies an object's scale by
 * that curve. The tests step the runtime by a fixed frame time and keep their own countdown from 1
 * beside the component's, so the scale after a frame can be compared with the curve at that
 * moment.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ReactBounce.h"

using TavikEngine::ReactBounce;

namespace {
constexpr float kDt = 1.0f / 60.0f;
class ReactBounceTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { runtime.StepFrames(1, kDt); }  // the engine's first frame has no length
};
}  // namespace

TEST_F(ReactBounceTest, ElasticCurveAndFactorMeetTheirEndsAndSettleToOne) {
    EXPECT_FLOAT_EQ(ReactBounce::Elastic(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ReactBounce::Elastic(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ReactBounce::Factor(1.0f), 0.618f);
    EXPECT_NEAR(ReactBounce::Factor(0.001f), 1.0f, 1e-3f);
    // 0.5: 1 + 2^-5 sin((-0.575) 2pi / 0.3)
    EXPECT_NEAR(ReactBounce::Elastic(0.5f), 1.0f + std::exp2(-5.0f) * std::sin(-0.575f * 2.0f * 3.14159265f / 0.3f), 1e-5f);
}

TEST_F(ReactBounceTest, BounceOnScaleTwoStartsAt1236AndFollowsTheCurveToItsBase) {
    engine::SceneObject* object = engine::SceneObject::Create("Counter");
    object->transform().localScale({2, 2, 2});
    auto* bounce = object->AddComponent<ReactBounce>();
    bounce->animSpeed = 2.0f;
    bounce->Bounce();
    // Mirrors the component's countdown: a frame applies the factor for the current time and only
    // then subtracts frame time times animSpeed. With 2/60 per frame, frame 30 uses t = 1/30.
    float t = 1.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        runtime.StepFrames(1, kDt);
        SCOPED_TRACE(frame);
        const float f = 2.0f * ReactBounce::Factor(t);
        engine::testing::ExpectNear({f, f, f}, object->transform().localScale());
        if (frame == 1) {
            EXPECT_NEAR(f, 1.236f, 1e-5f);
        }
        t -= kDt * 2.0f;
    }
    // Rounding may leave a sliver of time after frame 30, which these frames use up. The scale
    // keeps the last factor applied, hence the wide 0.01 tolerance.
    runtime.StepFrames(5, kDt);
    EXPECT_FLOAT_EQ(bounce->reactAnimTime, 0.0f);
    engine::testing::ExpectNear({2, 2, 2}, object->transform().localScale(), 0.01f);
}

TEST_F(ReactBounceTest, ABounceThatEndsExactlyKeepsItsLastFactorAndARetriggerRestartsFromOne) {
    engine::SceneObject* object = engine::SceneObject::Create("Counter");
    auto* bounce = object->AddComponent<ReactBounce>();
    // The factors are taken at 1, 0.75, 0.5 and 0.25; then the time is 0 and the scale is left
    // alone.
    bounce->animSpeed = 15.0f;  // four frames of exactly 0.25
    bounce->Bounce();
    runtime.StepFrames(4, kDt);
    const engine::Vector3 last = object->transform().localScale();
    EXPECT_NEAR(last.x, ReactBounce::Factor(0.25f), 1e-4f);
    runtime.StepFrames(3, kDt);
    EXPECT_EQ(object->transform().localScale(), last);

    bounce->Bounce();
    runtime.StepFrames(1, kDt);
    EXPECT_NEAR(object->transform().localScale().x, 0.618f, 1e-5f);
}

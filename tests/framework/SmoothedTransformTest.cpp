/*
 * Checks the smoothing rules as pure functions, then a component that applies them per axis while
 * following a target. The function tests pass current value, target and time step directly. The
 * component tests use one fixture whose axes have different rules, so a single frame shows several
 * of them side by side. Which engine pass moves the follower is chosen by its update type, and
 * without a target it stays where it is.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Extensions.h"
#include "framework/SmoothedTransform.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using Spec = SmoothedTransform::SmoothingSpec;
using Type = SmoothedTransform::ESmoothingType;

TEST(SmoothedTransform, EachRuleOnOneAxis) {
    // The number in a spec depends on its rule. EXP takes it as the fraction of the remaining
    // distance to cover, so 0.25 moves 0 to 2.5 of 10. LAMBDA takes it as a half-life, so two of
    // them leave a quarter of the distance and give 7.5; a half-life of 0 goes straight to the
    // target.
    struct Case { Spec spec; float current, target, dt, result; };
    const Case cases[] = {
        {{Type::IGNORE, 5}, 0, 10, 1, 0},
        {{static_cast<Type>(9), 5}, 0, 10, 1, 0},  // unknown rules ignore too
        {{Type::NO_SMOOTH, 0}, 0, 10, 1, 10},
        {{Type::EXP, 0.25f}, 0, 10, 1, 2.5f},
        {{Type::EXP, 1}, 0, 10, 1, 10},
        {{Type::EXP, 0}, 3, 10, 1, 3},
        {{Type::LAMBDA, 1}, 0, 10, 1, 5},   // one half-life halves the distance
        {{Type::LAMBDA, 1}, 0, 10, 2, 7.5f},
        {{Type::LAMBDA, 0}, 0, 10, 0.1f, 10},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.result, SmoothedTransform::SmoothValue(c.spec, c.current, c.target, c.dt));
}

TEST(SmoothedTransform, AnglesTakeTheShortWayRound) {
    Spec half{Type::EXP, 0.5f};
    EXPECT_FLOAT_EQ(0, SmoothedTransform::SmoothAngle(half, 350, 10, 1));  // through 0, not 180
    // The current angle is shifted by whole turns until it lies within half a turn of the target,
    // so results stay near the target's value. Here 20 becomes 740, and halfway to 700 is 720.
    EXPECT_FLOAT_EQ(0, SmoothedTransform::SmoothAngle(half, 20, -20 + 720, 1) - 720);
    EXPECT_FLOAT_EQ(10, SmoothedTransform::SmoothAngle({Type::NO_SMOOTH, 0}, 350, 10, 1));
    // Even an ignored angle is shifted this way: 350 comes back as -10, the same heading.
    EXPECT_FLOAT_EQ(350 - 360, SmoothedTransform::SmoothAngle({Type::IGNORE, 0}, 350, 10, 1));
}

class SmoothedTransformFollow : public engine::testing::RuntimeTest {
protected:
    // The follower starts at the origin, so its expected values follow from the target's position:
    // x jumps to 4, y stays 0, and z covers half the remaining distance to 16 per step.
    void SetUp() override {
        target = SceneObject::Create("Target");
        follower = SceneObject::Create("Follower")->AddComponent<SmoothedTransform>();
        follower->SetTarget(&target->transform());
        follower->_smoothingSpecPosX = {Type::NO_SMOOTH, 0};
        follower->_smoothingSpecPosY = {Type::IGNORE, 0};
        follower->_smoothingSpecPosZ = {Type::EXP, 0.5f};
        follower->_smoothingSpecRotY = {Type::NO_SMOOTH, 0};
        target->transform().position({4, 8, 16});
        target->transform().rotation(Quaternion::Euler(0, 90, 0));
    }
    SceneObject* target = nullptr;
    SmoothedTransform* follower = nullptr;
};

TEST_F(SmoothedTransformFollow, FollowsPerAxisInTheChosenPass) {
    runtime.StepFrames(1);
    Vector3 p = follower->transform().position();
    EXPECT_FLOAT_EQ(4, p.x);
    EXPECT_FLOAT_EQ(0, p.y);
    EXPECT_FLOAT_EQ(8, p.z);
    EXPECT_NEAR(90, follower->transform().eulerAngles().y, 0.01f);
    runtime.StepFrames(1);
    // Half of the remaining 8 is added to the previous 8.
    EXPECT_FLOAT_EQ(12, follower->transform().position().z);
    for (auto pass : {TavikEngine::EUpdateType::LATE_UPDATE, TavikEngine::EUpdateType::FIXED_UPDATE}) {
        follower->_updateType = pass;
        float before = follower->transform().position().z;
        runtime.StepFrames(3, 0.02);
        // Halving still leaves a gap to 16, so z can grow in both passes. Checking only for growth
        // avoids depending on how many steps a pass ran.
        EXPECT_GT(follower->transform().position().z, before) << static_cast<int>(pass);
    }
    follower->_updateType = TavikEngine::EUpdateType::MANUAL;
    float before = follower->transform().position().z;
    runtime.StepFrames(3);
    EXPECT_FLOAT_EQ(before, follower->transform().position().z);
}

TEST_F(SmoothedTransformFollow, StandsStillWithoutATarget) {
    follower->SetTarget(nullptr);
    runtime.StepFrames(2);
    EXPECT_EQ(Vector3::zero(), follower->transform().position());
}

TEST_F(SmoothedTransformFollow, SpecsCanBeSetByName) {
    // Scene data reaches a rule's fields by path, as the inspector does.
    engine::Variant spec = Extensions::GetFieldOrProperty(engine::Variant(follower), "_smoothingSpecPosY");
    // Writing through the variant changes the follower itself, so the variant refers to the spec
    // in place instead of holding a copy. The integer is converted to the enum on the way.
    Extensions::SetFieldOrProperty(spec, "_type", static_cast<int>(Type::NO_SMOOTH));
    EXPECT_EQ(Type::NO_SMOOTH, follower->_smoothingSpecPosY._type);
}

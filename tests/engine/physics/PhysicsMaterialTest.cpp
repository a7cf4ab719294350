// Surface materials and sleep as game code and scene data set them: how two materials combine,
// that bounce and friction reach the simulation, and that a never-sleeping body stays awake.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using Combine = PhysicsMaterialCombine;

namespace {
class PhysicsMaterialTest : public engine::testing::RuntimeTest {
protected:
    // Uses the same frame length as Steps, so each later frame stands for 0.02 seconds of
    // simulation.
    void SetUp() override { runtime.StepFrames(1, 0.02); }
    void Steps(int n) { runtime.StepFrames(n, 0.02); }

    // The top surface is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    static BoxCollider* Floor() {
        auto* floor = SceneObject::Create("Floor");
        floor->transform().position({0, -0.5f, 0});
        auto* box = floor->AddComponent<BoxCollider>();
        box->size({40, 1, 40});
        return box;
    }
    static Rigidbody* Ball(const Vector3& at) {
        auto* ball = SceneObject::Create("Ball");
        ball->transform().position(at);
        ball->AddComponent<SphereCollider>()->radius(0.5f);
        return ball->AddComponent<Rigidbody>();
    }
};
}  // namespace

TEST(PhysicsMaterialCombine, TheHigherModeWinsAndEachModeCombinesAsNamed) {
    struct Row {
        Combine a, b;
        float expected;
    };
    // The higher mode stands on the left in some rows and on the right in others, so the order of
    // the two materials can't matter. Average against Multiply gives 0.2 * 0.8 = 0.16, and Maximum
    // against Minimum gives 0.8.
    const Row rows[] = {
        {Combine::Average, Combine::Average, 0.5f},   // (0.2 + 0.8) / 2
        {Combine::Minimum, Combine::Average, 0.2f},
        {Combine::Average, Combine::Multiply, 0.16f},
        {Combine::Maximum, Combine::Minimum, 0.8f},
        {Combine::Multiply, Combine::Maximum, 0.8f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, row.a, 0.8f, row.b), row.expected, 1e-6f)
            << static_cast<int>(row.a) << " with " << static_cast<int>(row.b);
    }
    EXPECT_TRUE(PhysicsMaterial{}.IsDefault());
}

TEST_F(PhysicsMaterialTest, SceneDataSetsMaterialsAndSleepMode) {
    // Scene data stores modes as numbers: 1 reads as Minimum, 3 as Maximum, and sleepMode 1 as
    // NeverSleep. Renumbering those enums would change the meaning of existing scenes.
    ASSERT_NE(SceneManager::LoadSceneFromText("Mats", R"({"objects": [
        {"name": "Ice", "components": [{"type": "engine.BoxCollider",
            "fields": {"material": {"friction": 0.05, "bounciness": 0.3, "frictionCombine": 1, "bounceCombine": 3}}}]},
        {"name": "Crate", "components": [{"type": "engine.BoxCollider"}, {"type": "engine.Rigidbody", "fields": {"sleepMode": 1}}]}]})"),
              nullptr);
    const PhysicsMaterial& ice = SceneObject::Find("Ice")->GetComponent<BoxCollider>()->material;
    EXPECT_FLOAT_EQ(ice.friction, 0.05f);
    EXPECT_FLOAT_EQ(ice.bounciness, 0.3f);
    EXPECT_EQ(ice.frictionCombine, Combine::Minimum);
    EXPECT_EQ(ice.bounceCombine, Combine::Maximum);
    EXPECT_EQ(SceneObject::Find("Crate")->GetComponent<Rigidbody>()->sleepMode(), RigidbodySleepMode::NeverSleep);
}

TEST_F(PhysicsMaterialTest, ABouncyMaterialSendsABallBackUpWhereTheDefaultDoesNot) {
    BoxCollider* floor = Floor();
    Rigidbody* plain = Ball({-5, 3, 0});
    Rigidbody* bouncy = Ball({5, 3, 0});
    bouncy->GetComponent<SphereCollider>()->material.bounciness = 0.9f;
    // The floor keeps its default material. Maximum outranks the other modes, so the ball's 0.9
    // counts even though the floor isn't bouncy.
    bouncy->GetComponent<SphereCollider>()->material.bounceCombine = Combine::Maximum;
    (void)floor;
    bool touchedPlain = false, touchedBouncy = false;
    float plainHigh = 0.0f, bouncyHigh = 0.0f;
    for (int i = 0; i < 150; ++i) {
        // Stepping one at a time lets the loop sample each height and catch the peak of the
        // bounce.
        Steps(1);
        const float p = plain->position().y, b = bouncy->position().y;
        // A resting centre is at 0.5, so below 0.6 counts as having landed. Heights are recorded
        // from then on; otherwise the drop height of 3 would pass for a bounce.
        touchedPlain |= p < 0.6f;
        touchedBouncy |= b < 0.6f;
        if (touchedPlain) plainHigh = std::max(plainHigh, p);
        if (touchedBouncy) bouncyHigh = std::max(bouncyHigh, b);
    }
    ASSERT_TRUE(touchedPlain && touchedBouncy);
    EXPECT_LT(plainHigh, 0.7f) << "no bounce between default materials";
    EXPECT_GT(bouncyHigh, 1.5f) << "the bouncy ball comes back up";
}

TEST_F(PhysicsMaterialTest, FrictionDecidesHowFarASlidingBoxGoes) {
    Floor();
    auto slide = [&](float friction, float x) {
        auto* crate = SceneObject::Create("Crate");
        crate->transform().position({x, 0.5f, -10});
        auto* box = crate->AddComponent<BoxCollider>();
        box->material.friction = friction;
        // Minimum lets a crate's own low friction win over the floor's: with 0 the pair has no
        // friction at all.
        box->material.frictionCombine = Combine::Minimum;
        auto* body = crate->AddComponent<Rigidbody>();
        // The crate starts at floor height with its sliding speed already set, so no fall disturbs
        // the comparison.
        body->velocity({0, 0, 6});
        return body;
    };
    Rigidbody* grippy = slide(1.0f, -5);
    Rigidbody* slippery = slide(0.0f, 5);
    // Two seconds at 6 units a second carry the crate without friction about 12 units, from z =
    // -10 to about 2, well short of the floor's edge at 20.
    Steps(100);
    EXPECT_GT(slippery->position().z, grippy->position().z + 5.0f);
}

TEST_F(PhysicsMaterialTest, ANeverSleepingBodyStaysAwakeAtRest) {
    Floor();
    Rigidbody* normal = Ball({-3, 0.5f, 0});
    Rigidbody* awake = Ball({3, 0.5f, 0});
    awake->sleepMode(RigidbodySleepMode::NeverSleep);
    Steps(250);  // five seconds at rest
    // The ordinary ball is the control: it shows that the wait was long enough to fall asleep, so
    // the other ball is awake because of its mode.
    EXPECT_TRUE(normal->IsSleeping());
    EXPECT_FALSE(awake->IsSleeping());
    // Going back to Normal must make sleep possible again, not just stop holding it off for later
    // bodies.
    awake->sleepMode(RigidbodySleepMode::Normal);
    Steps(250);
    EXPECT_TRUE(awake->IsSleeping());
}

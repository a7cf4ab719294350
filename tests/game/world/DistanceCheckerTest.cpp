/*
 * Checks a one-time decision about the player's distance: out of range, or with no player at all,
 * the checker's object removes itself; in range, it switches an effect on and that effect is
 * destroyed about eight seconds later. The tests set the fields before the first frame, in which
 * the decision falls.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/DistanceChecker.h"

namespace {

constexpr double kFrame = 0.02;

class DistanceCheckerTest : public engine::testing::RuntimeTest {
protected:
    // A checker at the origin with range 10 and an effect that starts off.
    DistanceChecker* Make(float playerDistance) {
        player = engine::SceneObject::Create("Player");
        player->tag("Player");
        player->transform().position({playerDistance, 0, 0});
        effect = engine::SceneObject::Create("Sparkles");
        effect->SetActive(false);
        checker = engine::SceneObject::Create("Checker");
        auto* component = checker->AddComponent<DistanceChecker>();
        component->_RangeToPlayerBeforeTriggerParticle = 10.0f;
        component->_ParticleToPlay = effect;
        return component;
    }
    engine::SceneObject* player = nullptr;
    engine::SceneObject* effect = nullptr;
    // A Ref tests false once its object is destroyed, which a raw pointer can't show.
    engine::Ref<engine::SceneObject> checker;
};

TEST_F(DistanceCheckerTest, APlayerOutOfRangeAtStartRemovesTheChecker) {
    Make(20.0f);
    runtime.StepFrames(2, kFrame);
    EXPECT_FALSE(checker) << "the checker's object is gone";
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(DistanceCheckerTest, APlayerInRangePlaysTheEffectInTheFirstFrameAndItGoesEightSecondsLater) {
    Make(5.0f);
    engine::Ref<engine::SceneObject> effectRef(effect);
    runtime.StepFrames(1, kFrame);
    EXPECT_TRUE(effect->activeSelf());
    // One frame plus 7.9 s is 7.92 s, just short of eight; the 0.2 s below brings it to 8.12 s.
    runtime.StepSeconds(7.9, kFrame);
    ASSERT_TRUE(effectRef) << "later frames in range do not postpone it, nor bring it forward";
    runtime.StepSeconds(0.2, kFrame);
    EXPECT_FALSE(effectRef);
    runtime.StepFrames(5, kFrame);  // keeps quiet once the effect is gone
    EXPECT_TRUE(checker);
}

TEST_F(DistanceCheckerTest, WithoutAPlayerItRemovesItselfInsteadOfFailing) {
    effect = engine::SceneObject::Create("Sparkles");
    checker = engine::SceneObject::Create("Checker");
    // The range keeps its default here, since without a player there is no distance to compare.
    checker->AddComponent<DistanceChecker>()->_ParticleToPlay = effect;
    runtime.StepFrames(2, kFrame);
    EXPECT_FALSE(checker);
}

}  // namespace

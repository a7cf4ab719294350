/*
 * Checks the movement a CharacterHitAnim plays on impact, the choice of its animation flag, and
 * how it finds the animator, controller and agent among its children. The movement tests step one
 * frame, call OnImpact, then sample the position at known times, using frames of a hundredth of a
 * second so the expected heights can be worked out by hand. The search tests change the hierarchy
 * between frames and expect the component to notice by the next one.
 */
#include "game/characters/CharacterHitAnim.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/TestRuntime.h"

using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 100.0;

class CharacterHitAnimTest : public ::testing::Test {
protected:
    CharacterHitAnim* AddCharacter(CharacterHitAnim::HitType type) {
        engine::SceneObject* object = engine::SceneObject::Create("Character");
        // The start isn't at the origin, so a movement that forgot its starting height or position
        // would fail the checks.
        object->transform().position({2.0f, 0.5f, 3.0f});
        auto* hit = object->AddComponent<CharacterHitAnim>();
        hit->_hitType = type;
        return hit;
    }
    engine::testing::TestRuntime runtime;
};

TEST_F(CharacterHitAnimTest, AHopLiftsOneUnitAtOnceAndComesDownLinearlyInHalfASecond) {
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::JUMP_UP);
    runtime.StepFrames(1, kFrame);
    hit->OnImpact();
    runtime.StepFrames(1, kFrame);
    // One frame is 0.01 of 0.5 seconds, so 2% of the one-unit hop is already gone, leaving 0.98.
    EXPECT_NEAR(hit->transform().position().y, 0.5f + 0.98f, 1e-3f);
    runtime.StepSeconds(0.24, kFrame);  // a quarter second in: half way down
    EXPECT_NEAR(hit->transform().position().y, 0.5f + 0.5f, 1e-3f);
    runtime.StepSeconds(0.3, kFrame);
    EXPECT_FLOAT_EQ(hit->_takeDamageAnimTime, 0.0f);
    // x and z never move during a hop.
    EXPECT_FLOAT_EQ(hit->transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(hit->transform().position().z, 3.0f);
}

TEST_F(CharacterHitAnimTest, ARecoilStartsHighAndBouncesDown) {
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::JUMP_UP_RECOIL);
    // Set so that the height limits below can be read directly in units: the peak is at most 2.618
    // above the start.
    hit->_movementScale = 1.0f;
    runtime.StepFrames(1, kFrame);
    hit->OnImpact();
    runtime.StepFrames(1, kFrame);
    EXPECT_GT(hit->transform().position().y, 0.5f + 2.0f);
    EXPECT_LE(hit->transform().position().y, 0.5f + 2.618f + 1e-3f);
    float lowest = 10.0f;
    bool roseAgain = false;
    float last = hit->transform().position().y;
    // With the frame above this covers 0.49 seconds, and sampling every frame is what makes a
    // short rise visible.
    for (int i = 0; i < 48; ++i) {
        runtime.StepFrames(1, kFrame);
        const float y = hit->transform().position().y;
        lowest = std::min(lowest, y);
        // A plain fall would never be higher than the frame before, so a single rise is enough to
        // prove a bounce. The small margin ignores rounding.
        if (y > last + 1e-4f) roseAgain = true;
        last = y;
    }
    EXPECT_TRUE(roseAgain) << "a bounce";
    EXPECT_LT(lowest, 0.5f + 0.1f);
}

TEST_F(CharacterHitAnimTest, APushBackSlidesBackwardsBetweenOneAndOneAndAHalfUnitsFastAtFirst) {
    // The slide length is random, so the seed is fixed to make the run repeatable. The checks
    // accept the whole range and don't depend on this particular seed.
    engine::Random::InitState(5);
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::PUSH_BACK);
    runtime.StepFrames(1, kFrame);
    hit->OnImpact();
    const Vector3 start{2.0f, 0.5f, 3.0f};
    // The end point is chosen inside OnImpact, before any frame moves the character.
    const float slide = Vector3::Distance(hit->_endImpactPos, start);
    EXPECT_GE(slide, 1.0f);
    EXPECT_LE(slide, 1.5f);
    EXPECT_LT(hit->_endImpactPos.z, start.z) << "backwards from the facing (+z)";
    runtime.StepSeconds(0.25, kFrame);
    // Compared with the character's own slide length, since that varies with the random draw.
    EXPECT_GT(Vector3::Distance(hit->transform().position(), start), slide * 0.7f) << "most of the way in a quarter";
    runtime.StepSeconds(0.8, kFrame);
    EXPECT_FLOAT_EQ(hit->_pushBackAnimTime, 0.0f);
    EXPECT_NEAR(Vector3::Distance(hit->transform().position(), hit->_endImpactPos), 0.0f, 1e-3f);
}

TEST_F(CharacterHitAnimTest, AnImpactFlagIndexOutsideTheParametersIsLoggedAndPicksNothing) {
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::JUMP_UP);
    hit->_paramsBool = {"HIT"};
    // The list holds one name, so index 3 is out of range and must not be used to read it.
    hit->_selectedIndex = 3;
    runtime.StepFrames(1, kFrame);
    hit->OnImpact();
    EXPECT_TRUE(hit->_impactAnimName.empty());
    bool warned = false;
    for (const engine::LogEntry& entry : engine::Log::Captured()) {
        // Looks for a fragment, so the rest of the warning can be reworded as long as it names the
        // bad index.
        if (entry.type == engine::LogType::Warning && entry.message.find("index 3") != std::string::npos) warned = true;
    }
    EXPECT_TRUE(warned);
    // The bad index doesn't stop the impact itself, which is still logged.
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "HIT ON IMPACT:"));

    hit->_selectedIndex = 0;
    // A valid index on the same component works straight away, so the earlier failure leaves
    // nothing behind.
    hit->OnImpact();
    EXPECT_EQ(hit->_impactAnimName, "HIT");
}

// [SECTION] Finding the parts

TEST_F(CharacterHitAnimTest, APartMissingAtFirstIsFoundOnceItTurnsUpAmongTheChildren) {
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::JUMP_UP);
    // Two frames without any parts show that a failed search is survived and doesn't count as
    // found.
    runtime.StepFrames(2, kFrame);
    EXPECT_FALSE(hit->_hasFoundAnimator || hit->_hasFoundCharacterController || hit->_hasFoundNavMeshAgent);

    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->SetParent(&hit->sceneObject());
    auto* animator = body->AddComponent<engine::Animator>();
    runtime.StepFrames(1, kFrame);
    EXPECT_EQ(hit->_animator.get(), animator) << "a part added to a new child";

    // A controller on a child that is switched off counts once the child is on.
    engine::SceneObject* feet = engine::SceneObject::Create("Feet");
    // Attached below the body and not directly to the character, so the search has to go deeper
    // than the first level.
    feet->SetParent(body);
    feet->SetActive(false);
    auto* controller = feet->AddComponent<engine::CharacterController>();
    runtime.StepFrames(1, kFrame);
    EXPECT_FALSE(hit->_hasFoundCharacterController);
    feet->SetActive(true);
    runtime.StepFrames(1, kFrame);
    EXPECT_EQ(hit->_characterController.get(), controller);

    // An agent on an object moved in from elsewhere.
    engine::SceneObject* legs = engine::SceneObject::Create("Legs");
    auto* agent = legs->AddComponent<engine::NavMeshAgent>();
    runtime.StepFrames(1, kFrame);
    // While the object is outside the hierarchy its agent must not be picked up, even though it is
    // active in the scene.
    EXPECT_FALSE(hit->_hasFoundNavMeshAgent);
    legs->SetParent(body);
    runtime.StepFrames(1, kFrame);
    EXPECT_EQ(hit->_navAgent.get(), agent);
}

TEST_F(CharacterHitAnimTest, AFoundFlagClearedLooksAgainThoughTheChildrenStayAsTheyWere) {
    CharacterHitAnim* hit = AddCharacter(CharacterHitAnim::HitType::JUMP_UP);
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->SetParent(&hit->sceneObject());
    auto* animator = body->AddComponent<engine::Animator>();
    runtime.StepFrames(1, kFrame);
    ASSERT_EQ(hit->_animator.get(), animator);

    // What a change in the immediate-mode interface does.
    hit->_hasFoundAnimator = false;
    hit->_animator = nullptr;
    runtime.StepFrames(1, kFrame);
    EXPECT_TRUE(hit->_hasFoundAnimator);
    EXPECT_EQ(hit->_animator.get(), animator);
}

}  // namespace

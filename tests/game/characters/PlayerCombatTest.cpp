// The character's damage and death (PlayerCombat.cpp).

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/Arrow.h"
#include "game/characters/Player.h"
#include "engine/ui/RectTransform.h"
#include "presentation/HealthBar.h"

namespace {

// Builds a floor, a character and its health bar by hand for the tests below, which set or hit the
// character directly and then step time to watch the result. The runtime member is constructed
// before the constructor body runs, so a runtime exists by the time scene objects are created.
class PlayerCombatTest : public ::testing::Test {
protected:
    PlayerCombatTest() {
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size({100.0f, 1.0f, 100.0f});
        engine::SceneObject* object = engine::SceneObject::Create("Player");
        // The character stays inactive until its controller and bar are assigned, so it does not
        // become active with those references still empty.
        object->SetActive(false);
        object->transform().position({0.0f, 1.0f, 0.0f});
        player = object->AddComponent<Player>();
        player->_characterController = object->AddComponent<engine::CharacterController>();
        engine::SceneObject* barObject = engine::SceneObject::Create("HealthBar");
        barObject->transform().SetParent(&object->transform(), false);
        bar = barObject->AddComponent<TavikEngine::HealthBar>();
        // The trail is what the bar's own auto-hide reads.
        engine::SceneObject* trail = engine::SceneObject::Create("Trail");
        // The trail must hang under the bar and be assigned before activation, because hiding
        // depends on it.
        trail->transform().SetParent(&barObject->transform(), false);
        bar->_layoutTrailPanel = trail->AddComponent<engine::RectTransform>();
        player->_healthBarUI = bar;
        object->SetActive(true);
    }

    engine::testing::TestRuntime runtime;
    Player* player = nullptr;
    TavikEngine::HealthBar* bar = nullptr;
};

TEST_F(PlayerCombatTest, DamageShowsTheBarAndHidesItTwoAndAHalfSecondsLater) {
    runtime.StepFrames(2);
    EXPECT_EQ(bar->GetStatus(), TavikEngine::HealthBar::DisplayStatus::Hidden) << "hidden at start";
    ASSERT_TRUE(player->TakeDamage(5));
    EXPECT_EQ(player->_health, 15);
    EXPECT_EQ(bar->GetStatus(), TavikEngine::HealthBar::DisplayStatus::Showing);
    // 2.3 s is just short of the 2.5 s limit; the next 0.3 s brings the total to 2.6 s, just past
    // it.
    runtime.StepSeconds(2.3);
    EXPECT_EQ(bar->GetStatus(), TavikEngine::HealthBar::DisplayStatus::Showing);
    runtime.StepSeconds(0.3);
    EXPECT_EQ(bar->GetStatus(), TavikEngine::HealthBar::DisplayStatus::Hidden);
}

TEST_F(PlayerCombatTest, AFatalHitEndsWithTheCharacterGoneAndNothingStillPointingAtIt) {
    runtime.StepFrames(2);
    ASSERT_EQ(Player::_instance.get(), player);
    engine::SceneObject* object = &player->sceneObject();
    // The hit is larger than the 20 health the character starts with, so health must stop at 0 and
    // not reach -30.
    ASSERT_TRUE(player->TakeDamage(50));
    EXPECT_EQ(player->_health, 0);
    EXPECT_FALSE(player->TakeDamage(1)) << "no health left";
    runtime.StepSeconds(1.0);
    EXPECT_NE(Player::_instance.get(), nullptr) << "still there before 1.132 s";
    runtime.StepSeconds(0.2);
    // By 1.2 s the character is gone, so the checks go through the static accessors and no longer
    // touch the player pointer.
    EXPECT_EQ(Player::_instance.get(), nullptr);
    EXPECT_EQ(Player::GetArrow(), nullptr);
    EXPECT_EQ(Player::GetDesiredMoveDirection(), engine::Vector3{});
    EXPECT_EQ(engine::FindObjectOfType<Player>(), nullptr);
    (void)object;
}

TEST_F(PlayerCombatTest, APunchLandsAndHitsItsAnimalForTwo) {
    engine::SceneObject* animalObject = engine::SceneObject::Create("Wolf");
    auto* animal = animalObject->AddComponent<AnimalAI>();
    animal->_animalType = AnimalAI::AnimalType::WOLF;
    runtime.StepFrames(2);
    ASSERT_EQ(animal->GetHealth(), 10);
    player->_attackType = Player::AttackType::Punch;
    player->_attackAnimal = animal;
    // The punch is set up by writing its state directly. Damage comes at the end of the countdown:
    // none at 0.5 s, then exactly one hit of 2 by 1.1 s, when type and time are cleared.
    player->_attackTime = 1.0f;
    runtime.StepSeconds(0.5);
    EXPECT_GT(player->_attackTime, 0.0f);
    EXPECT_EQ(animal->GetHealth(), 10);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(animal->GetHealth(), 8);
    EXPECT_EQ(player->_attackType, Player::AttackType::Unknown);
    EXPECT_FLOAT_EQ(player->_attackTime, 0.0f);
}

}  // namespace

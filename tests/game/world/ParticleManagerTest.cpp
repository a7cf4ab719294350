/*
 * Checks the registry that hands out effect templates by name or by getter, using the shipped
 * assets. SetUp instantiates the registry and lets a frame pass, after which it must be the
 * instance that the static getters read from. The tests then instantiate the effects, run time
 * forward and look at the particles, at what happens with an unknown name or a second registry,
 * and at how the character's pickup uses an effect.
 */
#include "game/world/ParticleManager.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Player.h"

namespace {

// The shipped registry with its effect templates.
class ParticleManagerTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The asset path is set first because Make loads the registry's template from there.
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        registry = Make();
        runtime.StepFrames(1);
        ASSERT_EQ(ParticleManager::_instance(), registry);
    }
    static ParticleManager* Make() {
        engine::SceneObject* object = engine::Instantiate(*engine::Resources::LoadTemplate("Templates/ParticleManager"));
        return object != nullptr ? object->GetComponent<ParticleManager>() : nullptr;
    }
    ParticleManager* registry = nullptr;
};

TEST_F(ParticleManagerTest, EveryEffectByNamePlaysWhereItIsMade) {
    ASSERT_EQ(ParticleManager::EffectNames().size(), 26u);
    for (std::string_view name : ParticleManager::EffectNames()) {
        engine::Template* effect = ParticleManager::GetByName(name);
        ASSERT_NE(effect, nullptr) << name;
        engine::SceneObject* instance = engine::Instantiate(*effect, {0.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
        ASSERT_NE(instance, nullptr) << name;
        auto* particles = instance->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr) << name;
        runtime.StepSeconds(0.1);
        EXPECT_TRUE(particles->isPlaying()) << name;
        EXPECT_GT(particles->particleCount(), 0) << name << " shows nothing";
        engine::Destroy(instance);
    }
    EXPECT_EQ(ParticleManager::GetByName("FloatingHeartsFX"), ParticleManager::Get_FloatingHeartsFX());
    // The name and the field differ here: DustTrailFX is served from _bloodFX, and this check
    // holds the pairing in place.
    EXPECT_EQ(ParticleManager::GetByName("DustTrailFX"), registry->_bloodFX.get());
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

TEST_F(ParticleManagerTest, OneShotEffectsGoAwayOnceTheyHavePlayed) {
    // Held as a Ref because the object destroys itself while time runs; the Ref then tests false,
    // where a raw pointer would dangle.
    engine::Ref<engine::SceneObject> burst = engine::Instantiate(*ParticleManager::Get_CollectItemFX());
    runtime.StepSeconds(3.0);
    EXPECT_FALSE(burst);
}

TEST_F(ParticleManagerTest, AnUnknownNameIsAnErrorAndNothing) {
    EXPECT_EQ(ParticleManager::GetByName("RainbowFX"), nullptr);
    // Asserted first, since calling back() on an empty log is undefined.
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().type, engine::LogType::Error);
    EXPECT_EQ(engine::Log::Captured().back().message, "No effect with name: RainbowFX");
}

TEST_F(ParticleManagerTest, TheFirstRegistryServesAndASecondChangesNothing) {
    ParticleManager* second = Make();
    // Gives the second registry a different hearts effect, so the getter's result shows which of
    // the two is serving.
    second->_heartsFX = second->_zapFX;
    runtime.StepFrames(1);
    EXPECT_EQ(ParticleManager::_instance(), registry);
    EXPECT_EQ(ParticleManager::Get_FloatingHeartsFX(), registry->_heartsFX.get());
    // Removing the idle registry must not clear the instance; removing the serving one must, and
    // the getters then return null. The fixture's registry pointer is dead after that.
    engine::DestroyImmediate(&second->sceneObject());
    EXPECT_EQ(ParticleManager::_instance(), registry);
    engine::DestroyImmediate(&registry->sceneObject());
    EXPECT_EQ(ParticleManager::_instance(), nullptr);
    EXPECT_EQ(ParticleManager::Get_FloatingHeartsFX(), nullptr);
}

TEST_F(ParticleManagerTest, RandomHitsComeEvenlyFromTheList) {
    ASSERT_EQ(registry->_hits.size(), 3u);
    // The fixed seed makes the draws repeatable. 3000 draws over 3 effects average 1000 each with
    // a spread of about 26, so 120 leaves ample room.
    engine::Random::InitState(7);
    std::map<engine::Template*, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[ParticleManager::Get_RandomHitFX()];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [effect, count] : seen) EXPECT_NEAR(count, 1000, 120) << effect->path();
}

}  // namespace

namespace {

// Users take their effects from the registry: the character's pickup ends in the collect burst.
TEST_F(ParticleManagerTest, ThePickupAnimationEndsInTheCollectBurstForOneAndAHalfSeconds) {
    engine::SceneObject* character = engine::SceneObject::Create("Player");
    character->transform().position({0.0f, 1.0f, 0.0f});
    character->AddComponent<Player>();
    engine::SceneObject* item = engine::SceneObject::Create("Coin");
    item->transform().position({0.0f, 0.0f, 10.0f});
    runtime.StepFrames(1);
    Player::CollectItemFX(item);
    const auto bursts = [] {
        int count = 0;
        for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>()) count += p->sceneObject().name() == "CollectItem(Clone)";
        return count;
    };
    // No burst may exist at 0.6 s and one must at 0.8 s. Lasting 1.5 s, it ends between 2.1 and
    // 2.3 s, so it is gone at the last check, 2.4 s in.
    runtime.StepSeconds(0.6);  // the rise, then most of the shrink
    EXPECT_EQ(bursts(), 0);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(bursts(), 1);
    runtime.StepSeconds(1.6);
    EXPECT_EQ(bursts(), 0);
}

}  // namespace

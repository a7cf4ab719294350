// The hub's props and grass every frame. Goal: 2,000 grass tufts and 200 props cost less than
// 0.2 ms per headless frame.
//
// BM_PropCodeOnlyFrame is that figure: the prop and grass components on bare objects, so only
// their own per-frame work, timed calls, routines and punches count. The other three place the
// shipped templates: BM_HubSceneryFrame with every prop and grass component switched off (the
// engine drawing and colliding the shapes, which any scenery costs), BM_HubPropsStillGrassFrame
// with the grass at rest, and BM_HubPropsFrame with it wobbling, where each punch rescales a
// tuft's pickup volume and the physics world rebuilds that collider.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/Tweens.h"
#include "game/world/AutoCollection.h"
#include "game/world/CropPatch.h"
#include "game/world/DelayActive.h"
#include "game/world/DistanceChecker.h"
#include "game/world/GameObjectSequence.h"
#include "game/world/GrassTuft.h"
#include "game/world/Printer3DController.h"
#include "game/world/RotateAroundCenterOrigin.h"
#include "game/world/Rotator.h"
#include "game/world/WheelController.h"

namespace {

constexpr int kTufts = 2000;
constexpr int kProps = 200;

void Place(const std::string& path, int count, float spacing, float offset) {
    auto original = engine::Resources::LoadTemplate(path);
    if (!original) return;
    const int side = 50;
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(offset + spacing * static_cast<float>(i % side), 0.0f, offset + spacing * static_cast<float>(i / side));
        engine::Instantiate(*original, at, engine::Quaternion::identity());
    }
}

void BuildHub(engine::testing::TestRuntime& runtime) {
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    // The sparkles only stay when the player starts near them.
    engine::SceneObject::Create("Player")->tag("Player");
    Place("Props/GrassTuft", kTufts, 1.5f, -37.0f);
    const std::array<const char*, 8> kinds{"Windmill", "Cart", "Printer", "SignalPost", "WelcomeSparkle", "FlagPole", "CropPatch", "LuckyCoin"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        Place(std::string("Props/") + kinds[k], kProps / static_cast<int>(kinds.size()), 2.0f, -5.0f + static_cast<float>(k));
    }
    runtime.StepSeconds(3.0);  // every tuft grown and wobbling
}

void BM_HubPropsFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    BuildHub(runtime);
    for (auto _ : state) runtime.StepFrames(1);
}
BENCHMARK(BM_HubPropsFrame)->Unit(benchmark::kMicrosecond);

// The same with the grass at rest (wobbling over): the punches rescale the tufts' pickup volumes,
// and each rescaled collider is rebuilt in the physics world.
void BM_HubPropsStillGrassFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    BuildHub(runtime);
    for (GrassTuft* tuft : engine::Object::FindObjectsOfTypeAll<GrassTuft>()) tuft->CancelInvoke("NoticeMe");
    engine::Tweens::KillAll(true);
    runtime.StepFrames(10);
    for (auto _ : state) runtime.StepFrames(1);
}
BENCHMARK(BM_HubPropsStillGrassFrame)->Unit(benchmark::kMicrosecond);

// The prop and grass code alone: the same components on bare objects (no meshes, no colliders),
// so only their own per-frame work, their timed calls and their punches are measured.
void BM_PropCodeOnlyFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject::Create("Player")->tag("Player");
    for (int i = 0; i < kTufts; ++i) {
        engine::SceneObject* root = engine::SceneObject::Create("Tuft");
        root->SetActive(false);
        engine::SceneObject* grass = engine::SceneObject::Create("Grass");
        grass->transform().SetParent(&root->transform(), false);
        grass->transform().localPosition({0, 0.2f, 0});
        grass->SetActive(false);
        root->AddComponent<GrassTuft>()->_grassObj = grass;
        root->SetActive(true);
    }
    for (int i = 0; i < kProps / 8; ++i) {
        engine::SceneObject::Create("Sails")->AddComponent<Rotator>()->Setup({0, 0, 1}, 0.25f, true);
        engine::SceneObject* cart = engine::SceneObject::Create("Cart");
        cart->AddComponent<RotateAroundCenterOrigin>();
        auto* wheels = cart->AddComponent<WheelController>();
        wheels->_wheelsFront = &engine::SceneObject::Create("Front")->transform();
        wheels->_wheelsBack = &engine::SceneObject::Create("Back")->transform();
        auto* printer = engine::SceneObject::Create("Printer")->AddComponent<Printer3DController>();
        printer->_liquidResinObj = engine::SceneObject::Create("Resin");
        printer->_3dLazerObj = engine::SceneObject::Create("Laser");
        engine::SceneObject* post = engine::SceneObject::Create("Post");
        post->SetActive(false);
        auto* sequence = post->AddComponent<GameObjectSequence>();
        for (int lamp = 0; lamp < 3; ++lamp) sequence->_gameObjects.emplace_back(engine::SceneObject::Create("Lamp"));
        post->SetActive(true);
        auto* sparkle = engine::SceneObject::Create("Sparkle")->AddComponent<DistanceChecker>();
        sparkle->_RangeToPlayerBeforeTriggerParticle = 20.0f;
        sparkle->_ParticleToPlay = engine::SceneObject::Create("Confetti");
        engine::SceneObject::Create("Flag")->AddComponent<DelayActive>()->_childToActivate = engine::SceneObject::Create("Cloth");
        engine::SceneObject::Create("Patch")->AddComponent<CropPatch>();
        engine::SceneObject::Create("Coin")->AddComponent<AutoCollection>();
    }
    runtime.StepSeconds(3.0);
    for (auto _ : state) runtime.StepFrames(1);
}
BENCHMARK(BM_PropCodeOnlyFrame)->Unit(benchmark::kMicrosecond);

template <typename T>
void SwitchOff() {
    for (T* component : engine::Object::FindObjectsOfTypeAll<T>()) component->enabled(false);
}

void BM_HubSceneryFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    BuildHub(runtime);
    SwitchOff<GrassTuft>();
    SwitchOff<Rotator>();
    SwitchOff<WheelController>();
    SwitchOff<RotateAroundCenterOrigin>();
    SwitchOff<Printer3DController>();
    SwitchOff<GameObjectSequence>();
    SwitchOff<DistanceChecker>();
    SwitchOff<DelayActive>();
    SwitchOff<AutoCollection>();
    engine::Tweens::KillAll(true);
    runtime.StepFrames(10);
    for (auto _ : state) runtime.StepFrames(1);
}
BENCHMARK(BM_HubSceneryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

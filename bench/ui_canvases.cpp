// The hub's user interface on its own: 200 world-space bubbles over heads that walk about,
// each turned to the camera and scaled every frame as the game's bubbles and health bars
// do, beside a screen HUD of 40 buttons under a mask while a finger is held on it.
//
// Goal: a frame of it under 100 µs (the reported time, thread CPU per frame), and no bubble
// rebuilt while nothing inside it changes ("rebuilds_per_frame" near 0: only the one bubble
// whose icon changes colour each frame).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ThreadCpuClock.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kBubbles = 200;
constexpr int kButtons = 40;
constexpr int kFramesPerIteration = 60;

using uitest::MakeUi;

struct Bubble {
    SceneObject* head = nullptr;
    RectTransform* root = nullptr;
    engine::Image* icon = nullptr;
};

struct Scene {
    engine::Camera* camera = nullptr;
    std::vector<Bubble> bubbles;

    void Build() {
        SceneObject* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->tag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->transform().position({0, 10, -20});
        for (int i = 0; i < kBubbles; ++i) {
            Bubble b;
            b.head = SceneObject::Create("Head");
            b.head->transform().position({static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20)});
            SceneObject* root = SceneObject::CreateWith<RectTransform>("Bubble");
            b.root = &uitest::RectOf(root);
            b.root->SetParent(&b.head->transform(), false);
            b.root->sizeDelta({96, 96});
            b.root->localScale({0.01f, 0.01f, 0.01f});
            root->AddComponent<engine::Canvas>()->renderMode(engine::RenderMode::WorldSpace);
            root->AddComponent<engine::CanvasGroup>();
            b.icon = MakeUi("Icon", *b.root, {0, 0}, {96, 96})->AddComponent<engine::Image>();
            b.icon->raycastTarget(false);
            bubbles.push_back(b);
        }
        SceneObject* hud = SceneObject::CreateWith<RectTransform>("HUD");
        hud->AddComponent<engine::Canvas>();
        SceneObject* panel = MakeUi("Panel", hud->transform(), {0, 0}, {400, 400});
        panel->AddComponent<engine::RectMask2D>();
        for (int i = 0; i < kButtons; ++i) {
            MakeUi("Button", panel->transform(), {static_cast<float>(i % 8) * 50.0f, static_cast<float>(i / 8) * 50.0f}, {45, 45})
                ->AddComponent<engine::Image>();
        }
        SceneObject* events = SceneObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::StandaloneInputModule>();
    }

    // What the game does to its bubbles every frame.
    void Animate(int frame) {
        const engine::Quaternion facing = camera->transform().rotation();
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            Bubble& b = bubbles[i];
            const float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            b.head->transform().position({std::cos(a) * 10.0f, 0.0f, std::sin(a) * 10.0f});
            b.root->rotation(facing);
            b.root->localScale(b.root->localScale());
        }
        // One bubble's icon changes every frame, as one does while a guest is being looked at.
        bubbles[static_cast<std::size_t>(frame) % bubbles.size()].icon->color({1, 1, 1, 0.5f + 0.5f * static_cast<float>((frame / kBubbles) % 2)});
    }
};

void BM_HubUi(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    Scene scene;
    scene.Build();
    int frame = 0;
    for (; frame < 10; ++frame) {
        scene.Animate(frame);
        runtime.StepFrames(1);
    }
    engine::InputInjector::TouchBegin(0, {100, 100});
    double total = 0.0;
    const int before = engine::CanvasSystem::rebuildCount();
    int frames = 0;
    for (auto _ : state) {
        const double t0 = isle_bench::ThreadCpuSeconds();
        for (int i = 0; i < kFramesPerIteration; ++i, ++frame, ++frames) {
            engine::InputInjector::TouchMove(0, {100.0f + static_cast<float>(frame % 50), 100.0f});
            scene.Animate(frame);
            runtime.StepFrames(1);
        }
        const double t1 = isle_bench::ThreadCpuSeconds();
        total += t1 - t0;
        state.SetIterationTime((t1 - t0) / kFramesPerIteration);
    }
    state.counters["rebuilds_per_frame"] = static_cast<double>(engine::CanvasSystem::rebuildCount() - before) / frames;
    state.counters["canvases"] = static_cast<double>(engine::Canvas::all().size());
}

BENCHMARK(BM_HubUi)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

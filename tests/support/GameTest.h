#pragma once
// The fixture for game tests: a headless runtime reading the packaged content, one scene
// loaded with its start-up jobs finished, simulated time and injected input.
//
//     class Coins : public isletest::GameTest {};
//
//     TEST_F(Coins, APickedCoinAddsToTheWallet) {
//         LoadScene("Game");                      // returns once every start-up job has finished
//         auto* coin = Find("Coin");              // by path from a root, "Parent/Child"
//         Tap({200, 300});                        // GUI point, origin top-left
//         Press(engine::KeyCode::Space);
//         Seconds(2.0);                           // simulated time, 60 frames a second
//         EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "..."));
//     }
//
// Logs are captured (ISLE_TEST_LOG=1 echoes them), the preference store is in memory and the
// data folder is temporary, so tests never see each other's saves. Use LoadSceneText for a
// small scene written in the test; the start-up jobs it places run the same way.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "framework/InitialisationFacade.h"

namespace isletest {

class GameTest : public engine::testing::RuntimeTest {
protected:
    /// Frames a scene may take to finish its start-up jobs before the test fails.
    static constexpr int kStartUpFrameLimit = 600;

    GameTest() { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    /// Loads `name` from the build list and runs frames until its start-up jobs are done.
    void LoadScene(std::string_view name) {
        ASSERT_NE(engine::SceneManager::LoadScene(name), nullptr) << "scene " << name << " did not load";
        FinishStartUp();
    }

    /// Loads a scene written in the test (scene JSON) the same way.
    void LoadSceneText(std::string_view name, std::string_view json) {
        ASSERT_NE(engine::SceneManager::LoadSceneFromText(name, json), nullptr) << "scene " << name << " did not load";
        FinishStartUp();
    }

    /// Runs frames until the start-up queue reports every job finished.
    void FinishStartUp() {
        runtime.StepFrames(1);  // wakes the scene; the queue starts its jobs from the next frame
        for (int frame = 0; frame < kStartUpFrameLimit; ++frame) {
            if (!InitialisationFacade::_pExists() || InitialisationFacade::_pInstance()->_pHasFinished()) return;
            runtime.StepFrames(1);
        }
        FAIL() << "the start-up jobs did not finish within " << kStartUpFrameLimit << " frames";
    }

    /// The object at `path` ("Root/Child/Grandchild") in the loaded scenes, or null.
    static engine::SceneObject* Find(std::string_view path) { return engine::SceneObject::Find(path); }

    void Frames(int count = 1) { runtime.StepFrames(count); }
    void Seconds(double seconds) { runtime.StepSeconds(seconds); }

    void Tap(engine::Vector2 guiPoint) { engine::testing::TapGui(runtime, guiPoint); }
    void Click(engine::Vector2 guiPoint) { engine::testing::ClickGui(runtime, guiPoint); }
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) { engine::testing::DragGui(runtime, from, to, steps); }
    void Press(engine::KeyCode key) { engine::testing::PressKey(runtime, key); }
    /// Holds `key` for `seconds` of simulated time, then lets it go.
    void Hold(engine::KeyCode key, double seconds) {
        engine::InputInjector::KeyDown(key);
        runtime.StepSeconds(seconds);
        engine::InputInjector::KeyUp(key);
        runtime.StepFrames(1);
    }
};

}  // namespace isletest

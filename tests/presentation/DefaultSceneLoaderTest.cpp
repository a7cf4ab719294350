/*
 * Runs real scene loads from a test data folder and checks refusals, the list of loaded scene
 * names and the moment of the completion callback. An asynchronous load advances only while frames
 * are stepped, so the tests start one, step until the callback has set a flag, and then look at
 * the result. A blocking load has to set the flag before the call returns. The fixture shares its
 * name with the class under test, which is why that class goes by the alias Loader here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Facades.h"
#include "presentation/DefaultSceneLoader.h"
#include "presentation/SceneLoader.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenFlowInit.h"

using engine::Log;
using engine::LogType;
using TavikEngine::SceneLoader;
using Names = std::vector<std::string>;
using Loader = TavikEngine::DefaultSceneLoader;

namespace {

class DefaultSceneLoader : public engine::testing::RuntimeTest {
protected:
    // The data path is global to the application, so TearDown has to put the assets folder back or
    // later tests would look for their scenes in the test data.
    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    // Takes the flag by reference because the load's callback changes it while frames are stepped;
    // a copy would never turn true. The frame limit makes a load that never completes fail the
    // test instead of hanging it.
    bool RunUntil(const bool& done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done; ++i) runtime.StepFrames(1);
        return done;
    }
};

}  // namespace

TEST_F(DefaultSceneLoader, RefusesNamesItCannotLoad) {
    EXPECT_FALSE(Loader::LoadLevel(""));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[DefaultSceneLoader] LoadLevel() - sceneName is null or empty"));
    EXPECT_FALSE(Loader::LoadLevel("Nowhere"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[DefaultSceneLoader] LoadLevel() - Scene \"Nowhere\" is not in build settings"));
    // LoadLevel("") has already logged the message that ReloadLevel is expected to log, so without
    // this the next check would pass on the old entry.
    Log::ClearCaptured();
    Loader::ReloadLevel();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[DefaultSceneLoader] LoadLevel() - sceneName is null or empty"))
        << "nothing loaded yet: no name to reload";
    // Clearing goes through the ordinary load of a scene called "Empty", so it is refused like any
    // other name missing from the build settings.
    Loader::ClearScene();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[DefaultSceneLoader] LoadLevel() - Scene \"Empty\" is not in build settings"));
    EXPECT_EQ(nullptr, engine::SceneObject::Find("DefaultSceneLoader")) << "a refused load makes no loader";
}

TEST_F(DefaultSceneLoader, LoadsSingleAdditiveAndBlockingThroughOneKeptLoader) {
    bool done = false;
    ASSERT_TRUE(Loader::LoadLevel("Alpha", true, false, false, [&] { done = true; }));
    runtime.StepFrames(2);
    EXPECT_FALSE(done) << "an asynchronous load waits two frames first";
    EXPECT_EQ(nullptr, engine::SceneManager::GetSceneByName("Alpha"));
    ASSERT_TRUE(RunUntil(done));
    EXPECT_EQ((Names{"Alpha"}), SceneLoader::_sLoadedSceneNames());
    engine::SceneObject* kept = engine::SceneObject::Find("DefaultSceneLoader");
    ASSERT_NE(nullptr, kept);

    done = false;
    ASSERT_TRUE(Loader::LoadLevel("Beta", true, true, false, [&] { done = true; }));
    ASSERT_TRUE(RunUntil(done));
    // An additive load appends to the list in load order; the single load of Gamma below replaces
    // both names.
    EXPECT_EQ((Names{"Alpha", "Beta"}), SceneLoader::_sLoadedSceneNames());

    done = false;
    ASSERT_TRUE(Loader::LoadLevel("Gamma", false, false, false, [&] { done = true; }));
    EXPECT_TRUE(done) << "a blocking load completes inside the call";
    EXPECT_EQ((Names{"Gamma"}), SceneLoader::_sLoadedSceneNames());
    EXPECT_EQ(kept, engine::SceneObject::Find("DefaultSceneLoader")) << "the loader survives and is reused";

    done = false;
    Loader::ReloadLevel([&] { done = true; });
    ASSERT_TRUE(RunUntil(done)) << "a reload loads the scene already loaded";
    EXPECT_EQ((Names{"Gamma"}), SceneLoader::_sLoadedSceneNames());
}

// The starter of the new scene is suspended during the load; the completion waits for the
// scene's start-up jobs and comes after the suspension was lifted.
TEST_F(DefaultSceneLoader, CanWaitForTheNewScenesStartUpWithItsScreenStartersSuspended) {
    bool done = false;
    // Starts out true so that the final check can pass only if the callback really ran and saw the
    // suspension lifted.
    bool suspendedAtEnd = true;
    ASSERT_TRUE(Loader::LoadLevel("Starter", true, false, false,
                                  [&] {
                                      done = true;
                                      suspendedAtEnd = TavikEngine::ScreenFlowInit::_pIsDisableAll();
                                  },
                                  true, true));
    EXPECT_TRUE(TavikEngine::ScreenFlowInit::_pIsDisableAll());
    ASSERT_TRUE(RunUntil(done, 40));
    EXPECT_FALSE(suspendedAtEnd);
    auto* facade = Facades<TavikEngine::ScreenFacade>::Instance();
    ASSERT_NE(nullptr, facade);
    EXPECT_EQ(nullptr, facade->_pCurrentScreen()) << "the starter finished without showing its screen";
    EXPECT_NE(nullptr, facade->FindScreen("Game"));
}

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

// The shipped scenes use types from every layer, so they are loaded where every layer is linked.
TEST(ShippedScenes, TheEngineBuildListLoadsEveryScene) {
    engine::testing::TestRuntime runtime;
    Application::dataPath(ISLE_ASSETS_DIR);
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        Scene* scene = SceneManager::LoadScene(i);
        ASSERT_NE(scene, nullptr) << SceneManager::GetBuildSceneName(i);
        EXPECT_EQ(scene->name(), SceneManager::GetBuildSceneName(i));
    }
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.type, LogType::Error) << entry.message;
}

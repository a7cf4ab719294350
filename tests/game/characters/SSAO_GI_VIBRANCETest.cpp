/*
 * Takes a camera effect through one frame, a disable and an enable, and checks that its init flag
 * and its material come and go together.
 */
#include "game/characters/SSAO_GI_VIBRANCE.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/testing/TestRuntime.h"

namespace {

TEST(SSAO_GI_VIBRANCETest, SetsUpOnTheBuiltInPassAndRecreatesItsMaterialAfterADisable) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* object = engine::SceneObject::Create("Main Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* effect = object->AddComponent<SSAO_GI_VIBRANCE>();
    runtime.StepFrames(1);
    ASSERT_TRUE(effect->isInit);
    ASSERT_TRUE(effect->material);
    EXPECT_EQ(effect->material->shader()->name(), "Hidden/SSAO_GI_VIBRANCE");
    // Only the depth bit is tested, so other depth texture flags on the camera cannot disturb the
    // check.
    EXPECT_NE(camera->depthTextureMode() & engine::DepthTextureDepth, 0);
    const engine::Material* first = effect->material.get();

    effect->enabled(false);
    EXPECT_FALSE(effect->isInit);
    EXPECT_FALSE(effect->material);
    effect->enabled(true);
    // No frame is stepped after the enable, so the material has to be back by the time that call
    // returns.
    ASSERT_TRUE(effect->material);
    EXPECT_TRUE(effect->isInit);
    (void)first;
}

}  // namespace

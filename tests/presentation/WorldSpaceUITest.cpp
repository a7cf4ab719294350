/*
 * Checks that a component holding a world-space canvas gives it the scene's main camera when its
 * object becomes active.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/WorldSpaceUI.h"

namespace {
class WorldSpaceUITest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(WorldSpaceUITest, GivesItsCanvasTheMainCameraWhenCreated) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Bubble");
    // Keeps the object inactive while it is put together: activation is what starts the component,
    // and _canvas must be set by then or there is no canvas to receive the camera.
    object->SetActive(false);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode(engine::RenderMode::WorldSpace);
    object->AddComponent<TavikEngine::WorldSpaceUI>()->_canvas = canvas;
    object->SetActive(true);
    EXPECT_EQ(canvas->worldCamera(), camera);
}

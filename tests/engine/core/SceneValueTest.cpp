/*
 * Loads a scene from JSON text and checks that the components on its objects hold the same shared
 * assets that code gets by asking for them directly. The fixture points the data path at the test
 * data, the test loads the scene, finds objects by name and compares asset pointers. Two frames at
 * the end draw the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/ContentErrors.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace {
class SceneValueTest : public engine::testing::RuntimeTest {
protected:
    // The data path is static state that outlives a test, so TearDown sets it back to the assets
    // directory for the tests that follow.
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

// One scene file whose objects carry a primitive and a model mesh, a material file, a
// sprite and a font: everything resolves from the file alone.
TEST_F(SceneValueTest, ASceneFileGivesItsObjectsMeshesMaterialsSpritesAndFonts) {
    const auto text = ContentErrors::ReadFile(std::string(ISLE_TEST_DATA_DIR) + "/scenes/Content.scene.json");
    ASSERT_TRUE(text.has_value());
    Scene* scene = SceneManager::LoadSceneFromText("Content", *text);
    ASSERT_NE(scene, nullptr);
    // A load can return a scene and still have logged errors, so each one is reported here with
    // its message.
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.type, LogType::Error) << entry.message;

    SceneObject* crate = SceneObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    // Pointers are compared, not contents: an equal copy of the cube mesh would fail.
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->sharedMesh(), Primitives::GetMesh(PrimitiveType::Cube));
    EXPECT_EQ(crate->GetComponent<MeshRenderer>()->sharedMaterial().get(), Resources::Load<Material>("Render/Teal"));

    SceneObject* hut = SceneObject::Find("Hut");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetComponent<MeshFilter>()->sharedMesh().get(), Resources::Load<Mesh>("Render/Models/Hut"));

    SceneObject* badge = SceneObject::Find("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponent<Image>()->sprite().get(), Resources::Load<Sprite>("Render/Whole"));
    SceneObject* title = SceneObject::Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<TextLabel>()->font().get(), Resources::Load<Font>("DejaVuSans-Bold"));
    runtime.StepFrames(2);  // and it runs through the (null) renderer
}

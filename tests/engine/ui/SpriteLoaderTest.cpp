#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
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
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace {
class SpriteLoaderTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(SpriteLoaderTest, CutsASpriteAsItsDescriptionSaysOrTakesTheWholeImage) {
    Sprite* badge = Resources::Load<Sprite>("Render/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Render/Badge"), badge);
    EXPECT_EQ(badge->rect(), Rect(2, 0, 6, 4));
    EXPECT_EQ(badge->normalizedPivot(), Vector2(0.5f, 0));
    EXPECT_EQ(badge->border(), Vector4(1, 1, 2, 2));
    EXPECT_FLOAT_EQ(badge->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(badge->texture().get(), Resources::Load<Texture2D>("Render/Badge"));

    Sprite* whole = Resources::Load<Sprite>("Render/Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(whole->normalizedPivot(), Vector2(0.5f, 0.5f));

    EXPECT_EQ(Resources::Load<Sprite>("Render/Broken/Outside"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "resources/Render/Broken/Outside.sprite.json: rect: the rectangle is not "
                                                 "inside the 8 x 8 texture 'Render/Badge'"));
    EXPECT_EQ(Resources::Load<Sprite>("Render/Nothing"), nullptr);
}

TEST_F(SpriteLoaderTest, FontsLoadByNameWithTheDefaultForAnEmptyOne) {
    Font* bold = Resources::Load<Font>("Fonts/DejaVuSans-Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Resources::Load<Font>("DejaVuSans-Bold"), bold);
    EXPECT_EQ(Resources::Load<Font>("Fonts/"), Font::Default().get());
    EXPECT_EQ(Resources::Load<Font>("Fonts/NoSuchFace"), nullptr);
}

// One scene file whose objects carry a primitive and a model mesh, a material file, a
// sprite and a font: everything resolves from the file alone.
TEST_F(SpriteLoaderTest, ASceneFileGivesItsObjectsMeshesMaterialsSpritesAndFonts) {
    std::ifstream in(std::string(ISLE_TEST_DATA_DIR) + "/scenes/Content.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    Scene* scene = SceneManager::LoadSceneFromText("Content", text.str());
    ASSERT_NE(scene, nullptr);
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.type, LogType::Error) << entry.message;

    SceneObject* crate = SceneObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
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

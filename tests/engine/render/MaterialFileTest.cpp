/*
 * Tests loading materials and textures from files through Resources, against files in the test
 * data directory. Good files must give one shared object per path with the shader, values and
 * texture they name. Broken ones must give null and log an error that tells the file and the place
 * in it. The fixture swaps the data path in for each test and restores the normal one afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class MaterialFileTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }

    // Compares only the beginning of a message, so a row can leave out wording that follows, such
    // as the details after "invalid JSON (". All captured entries are searched, so the order of
    // errors doesn't matter.
    static bool LoggedErrorStartingWith(std::string_view text) {
        for (const LogEntry& entry : Log::Captured()) {
            if (entry.type == LogType::Error && entry.message.starts_with(text)) return true;
        }
        return false;
    }
};
}  // namespace

TEST_F(MaterialFileTest, LoadsOneSharedMaterialPerPathWithItsShaderAndProperties) {
    Material* red = Resources::Load<Material>("Render/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(Resources::Load<Material>("Render/Red"), red);
    EXPECT_EQ(red->name(), "Red");
    EXPECT_EQ(red->shader()->name(), "Standard");
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1)) << "an [r, g, b] colour is opaque";
    EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.25f);
    EXPECT_FLOAT_EQ(red->GetFloat("_Cutoff"), 0.5f) << "left out: the shader's default";
    EXPECT_EQ(red->renderQueue(), 2450);
    ASSERT_NE(red->mainTexture(), nullptr);
    EXPECT_EQ(red->mainTexture().get(), Resources::Load<Texture2D>("Render/Mask")) << "the texture is shared too";

    // A second shader shows that values reach properties Standard doesn't have, and that a colour
    // with four numbers keeps its alpha.
    Material* reveal = Resources::Load<Material>("Render/Reveal");
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->shader()->name(), "Isle/TileReveal");
    EXPECT_FLOAT_EQ(reveal->GetFloat("_Slider"), 0.75f);
    EXPECT_EQ(reveal->GetColor("_SliderColor"), Color(0, 1, 0, 0.5f));
    // A path without a material file gives null.
    EXPECT_EQ(Resources::Load<Material>("Render/Nothing"), nullptr);
}

TEST_F(MaterialFileTest, MalformedMaterialsNameTheFileAndPlace) {
    // Each row pairs a path with the start of an error it must log. A path may appear twice, once
    // for each problem expected from the same file.
    const struct {
        const char* path;
        const char* message;
    } rows[] = {
        {"Render/Broken/BadJson", "resources/Render/Broken/BadJson.material.json: line 3, column 1: invalid JSON ("},
        {"Render/Broken/UnknownShader", "resources/Render/Broken/UnknownShader.material.json: shader: unknown shader 'Fancy/Glass'"},
        {"Render/Broken/NoSuchProperty",
         "resources/Render/Broken/NoSuchProperty.material.json: properties._Slider: shader 'Standard' has no property '_Slider'"},
        // Every problem of a file is reported, not only the first.
        {"Render/Broken/WrongValues",
         "resources/Render/Broken/WrongValues.material.json: color: expected an array of 3 to 4 numbers, got a string"},
        {"Render/Broken/WrongValues",
         "resources/Render/Broken/WrongValues.material.json: properties._MainTex.asset: no texture 'Render/Nothing' in resources"},
    };
    for (const auto& row : rows) {
        // Null is required even when just one property is wrong, so no half-filled material is
        // handed out.
        EXPECT_EQ(Resources::Load<Material>(row.path), nullptr) << row.path;
        EXPECT_TRUE(LoggedErrorStartingWith(row.message)) << row.message;
    }
}

TEST_F(MaterialFileTest, TexturesComeFromPngAndOtherFilesAreRefused) {
    Texture2D* mask = Resources::Load<Texture2D>("Render/Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->width(), 4);
    EXPECT_EQ(mask->height(), 2);
    // Pixel rows count from the bottom: in this image of height 2, y = 1 is the top row and y = 0
    // the bottom one.
    EXPECT_EQ(mask->GetPixel(0, 1), Color(1, 0, 0, 1)) << "the image's top row is the texture's top";
    EXPECT_EQ(mask->GetPixel(0, 0), Color(0, 0, 1, 1));
    // Asking for the base type finds the same object as asking for Texture2D, not a second copy.
    EXPECT_EQ(Resources::Load<Texture>("Render/Mask"), mask);

    EXPECT_EQ(TextureLoader::Load("Render/Broken/NotAPng"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "resources/Render/Broken/NotAPng.png: not a PNG image"));
}

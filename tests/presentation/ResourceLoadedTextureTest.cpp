/*
 * Checks a field that yields a texture either from a direct reference or from a resource path. The
 * reference wins when both are set, and the text form follows the same choice.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ResourceLoadedTexture.h"

using TavikEngine::ResourceLoadedTexture;

namespace {
class TextureField : public engine::testing::RuntimeTest {
protected:
    // The data path belongs to the whole application, so TearDown has to put it back for later
    // tests.
    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(TextureField, PrefersTheGivenTextureThenReadsThePathAnewEachTime) {
    ResourceLoadedTexture field;
    EXPECT_FALSE(field._pIsValid());
    EXPECT_EQ(field._pTexture(), nullptr);
    EXPECT_EQ(field.ToString(), "");

    field._resourcePath = "Icons/Dot";
    ASSERT_TRUE(field._pIsValid());
    auto first = field._pTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 2);
    EXPECT_EQ(first->height(), 1);
    EXPECT_NE(field._pTexture(), first) << "read anew on every call";
    EXPECT_EQ(field.ToString(), "Icons/Dot");

    field._preLoadedTexture = engine::Texture2D::Create(4, 4, "Given");
    EXPECT_EQ(field._pTexture(), field._preLoadedTexture);
    EXPECT_EQ(field.ToString(), "Given (Texture2D)");
}

TEST_F(TextureField, APathWithNoImageIsValidButGivesNoTexture) {
    ResourceLoadedTexture field;
    field._resourcePath = "Icons/Missing";
    // Validity only says that a source has been named; callers still have to handle a null
    // texture.
    EXPECT_TRUE(field._pIsValid());
    EXPECT_EQ(field._pTexture(), nullptr);
}

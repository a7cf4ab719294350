/*
 * Loads sprites through Resources from the test data directory, covering a described cut, a whole
 * image, an invalid description and a missing asset. Successful loads are checked by their
 * geometry, and failures by a null result.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
class SpriteLoaderTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    // Restores the static data path, which would otherwise still point at test data in later
    // tests.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(SpriteLoaderTest, CutsASpriteAsItsDescriptionSaysOrTakesTheWholeImage) {
    Sprite* badge = Resources::Load<Sprite>("Render/Badge");
    ASSERT_NE(badge, nullptr);
    // A second load must return the same object, not an equal copy.
    EXPECT_EQ(Resources::Load<Sprite>("Render/Badge"), badge);
    EXPECT_EQ(badge->rect(), Rect(2, 0, 6, 4));
    EXPECT_EQ(badge->normalizedPivot(), Vector2(0.5f, 0));
    EXPECT_EQ(badge->border(), Vector4(1, 1, 2, 2));
    EXPECT_FLOAT_EQ(badge->pixelsPerUnit(), 50.0f);
    // The sprite shares the texture that Resources returns for that name.
    EXPECT_EQ(badge->texture().get(), Resources::Load<Texture2D>("Render/Badge"));

    Sprite* whole = Resources::Load<Sprite>("Render/Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(whole->normalizedPivot(), Vector2(0.5f, 0.5f));

    EXPECT_EQ(Resources::Load<Sprite>("Render/Broken/Outside"), nullptr);
    // The message has to name the description file, the field at fault and the texture's size.
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "resources/Render/Broken/Outside.sprite.json: rect: the rectangle is not "
                                                 "inside the 8 x 8 texture 'Render/Badge'"));
    EXPECT_EQ(Resources::Load<Sprite>("Render/Nothing"), nullptr);
}

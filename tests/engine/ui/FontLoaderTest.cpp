/*
 * Loads fonts through Resources against the test data directory, checking that the folder prefix
 * is optional and a missing face gives null.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {
class FontLoaderTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    // The data path is static state, so later tests need it pointed back at the assets.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(FontLoaderTest, FontsLoadByNameWithTheDefaultForAnEmptyOne) {
    Font* bold = Resources::Load<Font>("Fonts/DejaVuSans-Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Resources::Load<Font>("DejaVuSans-Bold"), bold);
    EXPECT_EQ(Resources::Load<Font>("Fonts/"), Font::Default().get());
    EXPECT_EQ(Resources::Load<Font>("Fonts/NoSuchFace"), nullptr);
}

/*
 * Checks that unloading unused assets frees what Resources loaded and nobody else owns, while a
 * held material and its texture stay cached. The fixture points the data path at the test data
 * before each test and back at the normal assets directory afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class AssetCacheTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(AssetCacheTest, UnloadingUnusedAssetsLetsGoOfLoadedOnesNobodyHolds) {
    std::shared_ptr<Material> held = SharedFrom(Resources::Load<Material>("Render/Red"));
    ASSERT_NE(held, nullptr);
    // Weak pointers observe without owning, so from here on only the held material keeps the
    // texture in use.
    std::weak_ptr<Texture> mask = held->mainTexture();
    std::weak_ptr<Texture2D> unused = SharedFrom(Resources::Load<Texture2D>("Render/Whole"));
    std::weak_ptr<Material> unusedMaterial = SharedFrom(Resources::Load<Material>("Render/Teal"));
    ASSERT_FALSE(unused.expired());

    // Whole and Teal make two; as a lower bound, the check allows further assets to be freed in
    // the same call.
    EXPECT_GE(AssetLibrary::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(unused.expired());
    EXPECT_TRUE(unusedMaterial.expired());
    EXPECT_FALSE(mask.expired()) << "the held material still uses its texture";
    EXPECT_EQ(Resources::Load<Material>("Render/Red"), held.get()) << "a used asset stays the cached one";
    EXPECT_EQ(Resources::Load<Texture2D>("Render/Mask"), mask.lock().get());
    EXPECT_NE(Resources::Load<Texture2D>("Render/Whole"), nullptr) << "a freed asset loads again";
}

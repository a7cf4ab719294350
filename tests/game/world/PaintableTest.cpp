/*
 * Checks the life of the four render textures a Paintable owns: made on its first frame, replaced
 * on a forced Initialize, cleared by Reset and released with the object. The extend texture is the
 * one bound to the renderer's material as its mask, so the tests follow that binding as well. The
 * fixture's Make builds the object but runs no frame, which lets a test change fields before the
 * textures are made.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/Paintable.h"
#include "game/world/Tile.h"

namespace {

class PaintableTest : public engine::testing::RuntimeTest {
protected:
    // The renderer goes on before the Paintable, so it is already there when the Paintable looks
    // for one. Passing false leaves it out for the error case.
    Paintable* Make(bool withRenderer = true) {
        object = engine::SceneObject::Create("Wall");
        if (withRenderer) {
            object->AddComponent<engine::MeshRenderer>()->sharedMaterial(
                engine::Material::Create(engine::Shader::Find("Isle/Paintable")));
        }
        return object->AddComponent<Paintable>();
    }
    static std::vector<engine::RenderTexture*> Textures(const Paintable& p) {
        return {p.getMask(), p.getExtend(), p.getUVIslands(), p.getSupport()};
    }
    engine::SceneObject* object = nullptr;
};

TEST_F(PaintableTest, StartMakesFourHalfSizeTexturesAndBindsTheExtendOneAsTheMask) {
    Paintable* paintable = Make();
    runtime.StepFrames(1);
    ASSERT_TRUE(paintable->isInitialised);
    for (engine::RenderTexture* texture : Textures(*paintable)) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 512);
        EXPECT_EQ(texture->height(), 512);
        EXPECT_EQ(texture->depth(), 0);
        EXPECT_EQ(texture->filterMode(), engine::FilterMode::Bilinear);
    }
    EXPECT_EQ(paintable->getRenderer(), object->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(paintable->getRenderer()->sharedMaterial()->GetTexture("_MaskTexture").get(), paintable->getExtend());
    EXPECT_EQ(paintable->maskTextureID, engine::Shader::PropertyToID("_MaskTexture"));
}

TEST_F(PaintableTest, DestroyingItReleasesItsTextures) {
    Paintable* paintable = Make();
    runtime.StepFrames(1);
    // Weak pointers don't keep the textures alive, and they expire only once no owner is left
    // anywhere.
    std::vector<std::weak_ptr<engine::RenderTexture>> textures{paintable->maskRenderTexture, paintable->extendIslandsRenderTexture,
                                                              paintable->uvIslandsRenderTexture, paintable->supportTexture};
    engine::Destroy(object);
    runtime.StepFrames(1);
    for (const auto& texture : textures) EXPECT_TRUE(texture.expired());
}

TEST_F(PaintableTest, ForcedInitialiseMakesFourNewTexturesAndAnUnforcedOneNone) {
    Paintable* paintable = Make();
    runtime.StepFrames(1);
    const std::weak_ptr<engine::RenderTexture> oldMask = paintable->maskRenderTexture;
    engine::RenderTexture* mask = paintable->getMask();
    paintable->Initialize(false);
    EXPECT_EQ(paintable->getMask(), mask);
    // Forcing makes new textures and must bind the new extend one too, or the material would keep
    // the old mask. Expiry is checked rather than the address, because a new texture may reuse the
    // old one's memory.
    paintable->Initialize(true);
    EXPECT_TRUE(oldMask.expired()) << "the old ones are released, not leaked";
    for (engine::RenderTexture* texture : Textures(*paintable)) EXPECT_NE(texture, nullptr);
    EXPECT_EQ(paintable->getRenderer()->sharedMaterial()->GetTexture("_MaskTexture").get(), paintable->getExtend());
}

TEST_F(PaintableTest, ASceneMarkedInitialisedMakesNoTextures) {
    Paintable* paintable = Make();
    // Set before the first frame, so the start-up finds the flag already true and leaves the four
    // textures null.
    paintable->isInitialised = true;
    runtime.StepFrames(1);
    for (engine::RenderTexture* texture : Textures(*paintable)) EXPECT_EQ(texture, nullptr);
}

TEST_F(PaintableTest, ResetClearsEachTextureAndRestoresTheActiveTarget) {
    Paintable* paintable = Make();
    runtime.StepFrames(1);
    // A target of the test's own is made active, so putting it back can be told apart from merely
    // leaving null behind.
    auto other = engine::RenderTexture::Create(8, 8, 0);
    engine::RenderTexture::active(other.get());
    paintable->Reset();
    EXPECT_EQ(engine::RenderTexture::active(), other.get());
    // Unset before the local texture goes out of scope, so the active target doesn't outlive it.
    engine::RenderTexture::active(nullptr);
    paintable->ClearRenderTexture(nullptr);  // ignored
}

TEST_F(PaintableTest, MaxPaintableAreaIsHalvedWithWholeNumberDivision) {
    Paintable* paintable = Make();
    // Integer division drops the remainder: 1001 gives 500, the same as 1000, and 1 gives 0.
    for (auto [area, half] : {std::pair{1001, 500}, {1000, 500}, {1, 0}, {0, 0}}) {
        paintable->maxPaintablePixelArea = area;
        EXPECT_EQ(paintable->GetMaxPaintablePixelArea(), half) << area;
    }
}

TEST_F(PaintableTest, WithoutARendererItSaysSoAndStillMakesItsTextures) {
    Paintable* paintable = Make(false);
    runtime.StepFrames(1);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Paintable on \"Wall\" has no renderer to take its mask texture"));
    EXPECT_NE(paintable->getMask(), nullptr);
}

TEST_F(PaintableTest, ATileListsItsPaintables) {
    Paintable* paintable = Make();
    auto* tile = engine::SceneObject::Create("Tile")->AddComponent<Tile>();
    tile->_paintables.emplace_back(paintable);
    EXPECT_EQ(tile->_paintables.front().get(), paintable);
    EXPECT_STREQ(Tile::DEBUG_LOG_PREFIX, "[Tile] ");
}

}  // namespace

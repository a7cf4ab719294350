/*
 * Drives a fade frame by frame and compares the material's alpha with a curve computed alongside.
 * A time value falls from 1 at 2 per second; fading in gives 1 - 2^(10(t - 1)), fading out gives t
 * squared. The component gets one frame before its material is read and compared with the shared
 * one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/FadeMaterial.h"

using TavikEngine::FadeMaterial;

namespace {
class FadeMaterialTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(FadeMaterialTest, FadesInExponentiallyAndOutAsTheSquareFromFullAlphaOnItsOwnMaterial) {
    constexpr float kDt = 0.05f;
    runtime.StepFrames(1, kDt);  // the engine's first frame has no length
    engine::SceneObject* ring = engine::SceneObject::Create("HighlightRing");
    auto* renderer = ring->AddComponent<engine::MeshRenderer>();
    auto shared = engine::Material::Create(engine::Shader::Find("Standard"), "Ring");
    renderer->sharedMaterial(shared);
    auto* fade = ring->AddComponent<FadeMaterial>();
    runtime.StepFrames(1, kDt);
    ASSERT_NE(fade->_pMaterial(), nullptr);
    EXPECT_NE(fade->_pMaterial(), shared) << "the renderer's own instance";

    fade->FadeIn();
    float t = 1.0f;
    for (int frame = 1; frame <= 5; ++frame) {  // 0.25 s at a rate of 2 per second
        runtime.StepFrames(1, kDt);
        t -= kDt * 2.0f;
        EXPECT_NEAR(fade->_pMaterial()->color().a, 1.0f - std::exp2(10.0f * (t - 1.0f)), 1e-5f) << frame;
    }
    // The fade-in was left at t = 0.5, alpha 1 - 2^-5 or about 0.97, yet fading out restarts at t
    // = 1: its first frame gives 0.9 squared, 0.81.
    fade->FadeOut();
    t = 1.0f;
    for (int frame = 1; frame <= 10; ++frame) {
        runtime.StepFrames(1, kDt);
        t -= kDt * 2.0f;
        EXPECT_NEAR(fade->_pMaterial()->color().a, t * t, 1e-5f) << frame;
    }
    EXPECT_FLOAT_EQ(fade->_fadeOutAnimTime, 0.0f);
    EXPECT_FLOAT_EQ(shared->color().a, 1.0f) << "the shared material is left alone";
}

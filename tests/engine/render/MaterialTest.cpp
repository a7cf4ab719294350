/*
 * Tests how materials combine shader defaults with their own values, and how renderers share or
 * instance them. A value set on a material wins over the shader's default, and the queue, blending
 * and cutoff follow from the mode unless the queue is set directly. Each test declares its runtime
 * before any material or scene object, so it is destroyed after the test's own references.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

TEST(Material, ReadsShaderDefaultsUntilAValueIsSet) {
    engine::testing::TestRuntime runtime;
    auto material = Material::Create(Shader::Find("Standard"));
    EXPECT_EQ(Color::white(), material->color());
    EXPECT_FLOAT_EQ(0.5f, material->GetFloat("_Cutoff"));
    material->SetFloat("_Cutoff", 0.8f);
    material->color(Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(0.8f, material->GetFloat("_Cutoff"));
    // The colour accessor and the "_Color" property are the same value, set one way here and read
    // the other.
    EXPECT_EQ(Color(1, 0, 0, 0.5f), material->GetColor("_Color"));
}

TEST(Material, HasPropertyFollowsTheShaderNotTheValuesSet) {
    engine::testing::TestRuntime runtime;
    auto unlit = Material::Create(Shader::Find("Unlit/Texture"));
    EXPECT_FALSE(unlit->HasProperty("_Color"));
    unlit->SetColor("_Color", Color::red());  // allowed, but the shader doesn't use it
    EXPECT_FALSE(unlit->HasProperty("_Color"));
    EXPECT_TRUE(unlit->HasProperty("_MainTex"));
    EXPECT_TRUE(Material::Create(Shader::Find("Isle/TileReveal"))->HasProperty("_Slider"));
    // Looking a property up by its ID must agree with looking it up by name.
    EXPECT_TRUE(Material::Create(Shader::Find("Standard"))->HasProperty(Shader::PropertyToID("_Cutoff")));
}

TEST(Material, ReadingAnUndeclaredUnsetPropertyLogsAndGivesZero) {
    engine::testing::TestRuntime runtime;
    auto material = Material::Create(Shader::Find("Unlit/Color"), "Flat");
    // The read still returns a usable 0 instead of failing, and the error names the material,
    // shader, type and property.
    EXPECT_FLOAT_EQ(0.0f, material->GetFloat("_Glow"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "Material 'Flat' with Shader 'Unlit/Color' doesn't have a float property '_Glow'"));
}

TEST(Material, UnknownShaderIsNullAndANullShaderFallsBackToStandard) {
    engine::testing::TestRuntime runtime;
    EXPECT_EQ(nullptr, Shader::Find("No/Such"));
    // A failed Find can therefore be passed straight to Create and still gives a material with a
    // shader.
    EXPECT_EQ("Standard", Material::Create(nullptr)->shader()->name());
    for (const char* name : {"Standard", "Unlit/Color", "Unlit/Texture", "UI/Default", "Particles/Standard", "Debug/FlatColor",
                             "DebugDrawShader", "Hidden/SSAO_GI_VIBRANCE"}) {
        EXPECT_NE(nullptr, Shader::Find(name)) << name;
    }
}

TEST(Material, RendererInstanceIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    engine::testing::TestRuntime runtime;
    auto shared = Material::Create(Shader::Find("Standard"), "Body");
    SceneObject* a = Primitives::Create(PrimitiveType::Cube, "A");
    SceneObject* b = Primitives::Create(PrimitiveType::Cube, "B");
    a->GetComponent<MeshRenderer>()->sharedMaterial(shared);
    b->GetComponent<MeshRenderer>()->sharedMaterial(shared);

    // The first call copies the shared material and puts the copy in the renderer's own slot. That
    // is why sharedMaterial returns the instance for A afterwards, while B still has the original.
    auto instance = a->GetComponent<MeshRenderer>()->material();
    instance->color(Color::red());
    EXPECT_NE(shared, instance);
    EXPECT_EQ("Body (Instance)", instance->name());
    EXPECT_EQ(instance, a->GetComponent<MeshRenderer>()->material());  // the same instance again
    EXPECT_EQ(instance, a->GetComponent<MeshRenderer>()->sharedMaterial());
    // The red went to the copy only; a change here would show on every renderer using the shared
    // material.
    EXPECT_EQ(Color::white(), shared->color());
    EXPECT_EQ(shared, b->GetComponent<MeshRenderer>()->sharedMaterial());
}

TEST(Material, MaterialsInstancesEverySlotAndCopiesValues) {
    engine::testing::TestRuntime runtime;
    auto first = Material::Create(Shader::Find("Standard"), "First");
    auto second = Material::Create(Shader::Find("Unlit/Texture"), "Second");
    // Set before instancing, so the copy must carry 0.3 over rather than fall back to the shader's
    // default of 0.5.
    first->SetFloat("_Cutoff", 0.3f);
    SceneObject* object = Primitives::Create(PrimitiveType::Cube);
    auto* renderer = object->GetComponent<MeshRenderer>();
    renderer->sharedMaterials({first, second});
    auto own = renderer->materials();
    ASSERT_EQ(2u, own.size());
    EXPECT_NE(first, own[0]);
    EXPECT_NE(second, own[1]);
    EXPECT_FLOAT_EQ(0.3f, own[0]->GetFloat("_Cutoff"));
    // Comparing the vectors compares pointers, so equality means the very same instances came
    // back, not equal copies.
    EXPECT_EQ(own, renderer->materials());  // instanced only once
}

TEST(Material, FadeModesMoveTheMaterialToTheTransparentQueue) {
    engine::testing::TestRuntime runtime;
    auto material = Material::Create(Shader::Find("Standard"));
    EXPECT_EQ(RenderQueue::Geometry, material->renderQueue());
    // With the mode left at its default the cutoff is negative, and no alpha from 0 to 1 lies
    // below it.
    EXPECT_LT(material->effectiveCutoff(), 0.0f);
    material->SetFloat("_Mode", 1);
    EXPECT_EQ(RenderQueue::AlphaTest, material->renderQueue());
    // Mode 1 brings in the real cutoff, here the shader's default since none was set.
    EXPECT_FLOAT_EQ(0.5f, material->effectiveCutoff());
    material->SetFloat("_Mode", 2);
    EXPECT_EQ(RenderQueue::Transparent, material->renderQueue());
    EXPECT_EQ(BlendMode::Alpha, material->effectiveBlend());
    // A queue set by hand wins over the one derived from the mode, which is still 2.
    material->renderQueue(2100);
    EXPECT_EQ(2100, material->renderQueue());
}

TEST(Material, TextureTilingAndOffsetShareOneVector) {
    engine::testing::TestRuntime runtime;
    auto material = Material::Create(Shader::Find("Unlit/Texture"));
    material->mainTexture(Texture2D::whiteTexture());
    material->mainTextureScale({2, 3});
    material->mainTextureOffset({0.5f, 0.25f});
    EXPECT_EQ(Vector2(2, 3), material->mainTextureScale());
    // Tiling fills x and y and the offset z and w, so setting the offset second must leave the
    // tiling at (2, 3).
    EXPECT_EQ(Vector4(2, 3, 0.5f, 0.25f), material->GetVector("_MainTex_ST"));
    EXPECT_EQ(Texture2D::whiteTexture(), material->mainTexture());
}

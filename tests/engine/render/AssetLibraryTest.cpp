/*
 * Tests how the asset library lists loaded objects with their memory, and how it lets go of assets
 * that only it still holds. Objects come from the Create calls and are looked up by address in the
 * lists for each kind. The unloading tests hand assets over with Keep, drop their own references
 * at the end of an inner scope, and then watch through weak pointers what survives.
 */
#include "engine/render/AssetLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

class AssetLibraryTest : public engine::testing::RuntimeTest {};

// Returns a pointer into the given list, so the list must outlive the result. Tests that read the
// entry keep the list in a local; where a temporary list is passed, the result is only compared
// with null.
const LoadedAsset* Find(const std::vector<LoadedAsset>& list, const Object* object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const LoadedAsset& a) { return a.object == object; });
    return it == list.end() ? nullptr : &*it;
}

std::shared_ptr<Mesh> Triangle() {
    auto mesh = Mesh::Create("Triangle");
    mesh->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->triangles({0, 1, 2});
    return mesh;
}

TEST_F(AssetLibraryTest, ListsLoadedTexturesAndMeshesWithTheirMemory) {
    auto texture = Texture2D::Create(8, 4, "Grass");
    auto target = RenderTexture::Create(16, 16, 24);
    auto mesh = Triangle();

    const std::vector<LoadedAsset> textures = AssetLibrary::List(AssetKind::Texture);
    const LoadedAsset* grass = Find(textures, texture.get());
    ASSERT_NE(nullptr, grass);
    EXPECT_EQ("Grass", grass->name);
    EXPECT_EQ("Texture2D", grass->typeName);
    EXPECT_EQ("RGBA32", grass->format);
    EXPECT_EQ(8 * 4 * 4, grass->memory);  // RGBA, one byte a channel
    // Render textures are textures too, and listed on their own as well.
    const LoadedAsset* surface = Find(textures, target.get());
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ("RenderTexture", surface->typeName);
    EXPECT_EQ("ARGB32", surface->format);
    EXPECT_EQ(16 * 16 * (4 + 3), surface->memory);  // colour plus a 24-bit depth buffer
    EXPECT_NE(nullptr, Find(AssetLibrary::List(AssetKind::RenderTexture), target.get()));
    EXPECT_EQ(nullptr, Find(AssetLibrary::List(AssetKind::RenderTexture), texture.get()));

    const std::vector<LoadedAsset> meshes = AssetLibrary::List(AssetKind::Mesh);
    const LoadedAsset* triangle = Find(meshes, mesh.get());
    ASSERT_NE(nullptr, triangle);
    EXPECT_EQ("Triangle", triangle->name);
    EXPECT_EQ("Mesh", triangle->typeName);
    // Three vertices at 12 bytes for the position and 12 for the normal, plus three 4-byte
    // indices: 36 + 36 + 12 = 84 bytes.
    EXPECT_EQ(3 * 12 + 3 * 12 + 3 * 4, triangle->memory);  // positions, normals, indices

    // The earlier list is a snapshot, so its entry still holds the old address after the mesh is
    // gone. Find only compares that address with those in a fresh list.
    mesh.reset();
    EXPECT_EQ(nullptr, Find(AssetLibrary::List(AssetKind::Mesh), triangle->object));
}

TEST_F(AssetLibraryTest, ListsMaterialsShadersAndAudioClips) {
    auto material = Material::Create(Shader::Find("Standard"), "Wood");
    AudioClip* clip = AudioClip::Create("Tick", 100, 2, 22050);
    const std::vector<LoadedAsset> materials = AssetLibrary::List(AssetKind::Material);
    const LoadedAsset* wood = Find(materials, material.get());
    ASSERT_NE(nullptr, wood);
    EXPECT_GT(wood->memory, 0);
    EXPECT_NE(nullptr, Find(AssetLibrary::List(AssetKind::Shader), material->shader().get()));
    const std::vector<LoadedAsset> clips = AssetLibrary::List(AssetKind::AudioClip);
    const LoadedAsset* tick = Find(clips, clip);
    ASSERT_NE(nullptr, tick);
    EXPECT_EQ(100 * 2 * 4, tick->memory);  // float samples
    EXPECT_EQ("DecompressOnLoad", tick->format);
}

TEST_F(AssetLibraryTest, UnloadingFreesAnUnusedTextureAndKeepsAUsedOne) {
    // After the inner scope the first texture is owned by the library alone, while the second is
    // also held by the material on the box's renderer.
    std::weak_ptr<Texture2D> unused, used;
    {
        auto a = Texture2D::Create(4, 4, "Unused");
        auto b = Texture2D::Create(4, 4, "Used");
        unused = a;
        used = b;
        AssetLibrary::Keep(a);
        AssetLibrary::Keep(b);
        AssetLibrary::Keep(b);  // kept once
        auto material = Material::Create(Shader::Find("Standard"), "Painted");
        material->mainTexture(b);
        SceneObject* box = SceneObject::Create("Box");
        box->AddComponent<MeshRenderer>()->sharedMaterial(material);
    }
    // Three Keep calls leave two entries, because the second texture was handed over twice.
    EXPECT_EQ(2, AssetLibrary::keptCount());
    const int before = AssetLibrary::LoadedObjectCount();

    EXPECT_EQ(1, AssetLibrary::UnloadUnusedAssets());
    EXPECT_TRUE(unused.expired());
    ASSERT_FALSE(used.expired());
    EXPECT_TRUE(AssetLibrary::IsKept(*used.lock()));
    // The total drops by exactly the one freed texture, and the second unload finds nothing left
    // to free.
    EXPECT_EQ(before - 1, AssetLibrary::LoadedObjectCount());
    EXPECT_EQ(0, AssetLibrary::UnloadUnusedAssets());
}

TEST_F(AssetLibraryTest, UnloadingAKeptMaterialLetsGoOfItsTexture) {
    std::weak_ptr<Texture2D> texture;
    {
        auto t = Texture2D::Create(4, 4, "Bark");
        texture = t;
        auto material = Material::Create(Shader::Find("Standard"), "Tree");
        material->mainTexture(t);
        AssetLibrary::Keep(t);
        AssetLibrary::Keep(material);
    }
    // The texture was kept first and the material still holds it, so one pass in that order would
    // free only the material. Getting 2 means the texture is considered again once the material is
    // gone.
    EXPECT_EQ(2, AssetLibrary::UnloadUnusedAssets());
    EXPECT_TRUE(texture.expired());
}

TEST_F(AssetLibraryTest, CacheSweepsRunUntilNothingMoreIsFreed) {
    // The lambda copies the shared pointer, so the counter outlives this test along with the
    // registered sweep. Later calls return 0 and add nothing to other tests' counts.
    auto calls = std::make_shared<int>(0);  // sweeps stay registered for the process
    AssetLibrary::RegisterCacheSweep([calls] { return ++*calls == 1 ? 3 : 0; });
    EXPECT_EQ(3, AssetLibrary::UnloadUnusedAssets());
    // The first call reports 3 freed, which causes another round; the second reports 0 and ends
    // it.
    EXPECT_EQ(2, *calls);
}

TEST_F(AssetLibraryTest, CountsSceneObjectsActiveOrNot) {
    // Compared as a difference, so objects that already exist don't matter.
    const int before = AssetLibrary::SceneObjectCount();
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject::Create("Child")->transform().SetParent(&parent->transform());
    // Switching off the parent makes the child inactive in the hierarchy too, and both must still
    // be counted.
    parent->SetActive(false);
    EXPECT_EQ(before + 2, AssetLibrary::SceneObjectCount());
    EXPECT_GT(AssetLibrary::LoadedObjectCount(), AssetLibrary::SceneObjectCount());
}

}  // namespace

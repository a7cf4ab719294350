/*
 * Keeps loaded assets alive through a list of shared pointers, frees those that nothing else
 * holds, and reports live objects with their sizes. Keep fills the list; UnloadUnusedAssets
 * empties it of unused entries and runs the registered cache sweeps, round after round. The census
 * side works apart from that list: it asks Object for live instances and turns them into
 * LoadedAsset records through Describe.
 */
#include "engine/render/AssetLibrary.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Between calls, kept holds no null and no asset twice: Keep refuses both.
struct LibraryState {
    std::vector<std::shared_ptr<Asset>> kept;
    std::vector<AssetLibrary::CacheSweep> sweeps;
};

// Built on first use, so a cache in another source file can register its sweep during static
// initialisation, whatever the order of the files.
LibraryState& S() {
    // The object table must outlive the kept assets: touch it first so it is destroyed last.
    static LibraryState state = (static_cast<void>(Object::LiveCount()), LibraryState{});
    return state;
}

// Cache sweeps belong to loaders registered for the whole process, so a reset keeps them.
const bool s_registered = Statics::Register([] { S().kept.clear(); });

// Counts the elements in use, not spare capacity or heap memory the elements own: 100 elements of
// 12 bytes give 1200.
template <typename T>
std::int64_t Bytes(const std::vector<T>& values) {
    return static_cast<std::int64_t>(values.size() * sizeof(T));
}

std::int64_t MeshBytes(const Mesh& mesh) {
    std::int64_t bytes = Bytes(mesh.vertices()) + Bytes(mesh.normals()) + Bytes(mesh.uv()) + Bytes(mesh.colors()) +
                         Bytes(mesh.boneIndices()) + Bytes(mesh.bindposes());
    for (int i = 0; i < mesh.subMeshCount(); ++i) bytes += Bytes(mesh.GetIndices(i));
    return bytes;
}

int BytesPerPixel(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32: return 4;
        // Depth storage is added from rt->depth() in GetRuntimeMemorySize, so a size here would
        // count it twice.
        case RenderTextureFormat::Depth: return 0;
        case RenderTextureFormat::ARGBHalf: return 8;
    }
    return 4;
}

const char* FormatName(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32: return "ARGB32";
        case RenderTextureFormat::Depth: return "Depth";
        case RenderTextureFormat::ARGBHalf: return "ARGBHalf";
    }
    return "";
}

const char* FormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32: return "RGBA32";
    }
    return "";
}

const char* LoadTypeName(AudioClipLoadType type) {
    switch (type) {
        case AudioClipLoadType::DecompressOnLoad: return "DecompressOnLoad";
        case AudioClipLoadType::CompressedInMemory: return "CompressedInMemory";
        case AudioClipLoadType::Streaming: return "Streaming";
    }
    return "";
}

// typeName is the fallback label. A search for Texture also finds derived types, so the casts
// below replace it with the concrete name and pick the matching format.
LoadedAsset Describe(const Object& object, const char* typeName) {
    LoadedAsset a;
    a.object = &object;
    a.name = object.name();
    a.typeName = typeName;
    a.memory = AssetLibrary::GetRuntimeMemorySize(object);
    if (const auto* rt = dynamic_cast<const RenderTexture*>(&object)) {
        a.typeName = "RenderTexture";
        a.format = FormatName(rt->format());
    } else if (const auto* t = dynamic_cast<const Texture2D*>(&object)) {
        a.typeName = "Texture2D";
        a.format = FormatName(t->format());
    } else if (const auto* clip = dynamic_cast<const AudioClip*>(&object)) {
        a.format = LoadTypeName(clip->loadType());
    }
    return a;
}

template <typename T>
std::vector<LoadedAsset> ListOf(const char* typeName) {
    std::vector<LoadedAsset> list;
    for (T* object : Object::FindObjectsOfTypeAll<T>()) list.push_back(Describe(*object, typeName));
    return list;
}

int DropUnusedKept() {
    auto& kept = S().kept;
    // Taken out of the list before they are freed: a destructor may keep or free others.
    std::vector<std::shared_ptr<Asset>> unused;
    for (auto& asset : kept) {
        // A count of 1 means this list holds the last pointer. The move leaves a null slot, which
        // the erase below removes.
        if (asset.use_count() == 1) unused.push_back(std::move(asset));
    }
    std::erase(kept, nullptr);
    const int count = static_cast<int>(unused.size());
    // The destructors run here, with kept already consistent. A texture held by a material freed
    // here still had a count of 2 in the loop above, so it waits for the next round.
    unused.clear();
    return count;
}

}  // namespace

void AssetLibrary::Keep(std::shared_ptr<Asset> asset) {
    if (asset == nullptr || IsKept(*asset)) return;
    S().kept.push_back(std::move(asset));
}

bool AssetLibrary::IsKept(const Asset& asset) {
    const auto& kept = S().kept;
    return std::any_of(kept.begin(), kept.end(), [&](const auto& a) { return a.get() == &asset; });
}

int AssetLibrary::keptCount() { return static_cast<int>(S().kept.size()); }

void AssetLibrary::RegisterCacheSweep(CacheSweep sweep) {
    // Calling an empty std::function throws, so one is dropped here instead of failing during an
    // unload.
    if (sweep) S().sweeps.push_back(std::move(sweep));
}

// If a kept material is the sole other holder of a kept texture, round one frees the material,
// round two the texture and round three nothing, giving 2. A sweep must return 0 once it has
// nothing to drop, or the loop does not end, and must not register another sweep, which could
// reallocate the vector being iterated.
int AssetLibrary::UnloadUnusedAssets() {
    int total = 0;
    for (;;) {
        int round = DropUnusedKept();
        for (const CacheSweep& sweep : S().sweeps) round += sweep();
        if (round == 0) return total;
        total += round;
    }
}

std::vector<LoadedAsset> AssetLibrary::List(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture: return ListOf<Texture>("Texture");
        case AssetKind::RenderTexture: return ListOf<RenderTexture>("RenderTexture");
        case AssetKind::Mesh: return ListOf<Mesh>("Mesh");
        case AssetKind::Material: return ListOf<Material>("Material");
        case AssetKind::Shader: return ListOf<Shader>("Shader");
        case AssetKind::AudioClip: return ListOf<AudioClip>("AudioClip");
    }
    return {};
}

std::int64_t AssetLibrary::GetRuntimeMemorySize(const Object& object) {
    if (const auto* rt = dynamic_cast<const RenderTexture*>(&object)) {
        // Widened before multiplying so that large sizes do not overflow int. Depth is in bits:
        // 256 x 256 in ARGB32 with 24 depth bits gives 65536 * (4 + 3) = 458752 bytes.
        const std::int64_t pixels = static_cast<std::int64_t>(rt->width()) * rt->height();
        return pixels * (BytesPerPixel(rt->format()) + rt->depth() / 8);
    }
    if (const auto* t = dynamic_cast<const Texture2D*>(&object)) return Bytes(t->GetPixels32());
    if (const auto* mesh = dynamic_cast<const Mesh*>(&object)) return MeshBytes(*mesh);
    if (const auto* m = dynamic_cast<const Material*>(&object)) {
        return static_cast<std::int64_t>(sizeof(Material)) + Bytes(m->values());
    }
    if (const auto* shader = dynamic_cast<const Shader*>(&object)) {
        return static_cast<std::int64_t>(sizeof(Shader)) + Bytes(shader->properties());
    }
    if (const auto* clip = dynamic_cast<const AudioClip*>(&object)) return static_cast<std::int64_t>(clip->memorySize());
    return 0;
}

int AssetLibrary::LoadedObjectCount() { return static_cast<int>(Object::LiveCount()); }

int AssetLibrary::SceneObjectCount() { return static_cast<int>(Object::FindObjectsOfTypeAll<SceneObject>().size()); }

}  // namespace engine

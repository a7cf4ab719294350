#pragma once
// What the engine holds in memory: loaders keep the assets they load here, and UnloadUnused
// lets go of those nothing else holds any more (a renderer, a material, a sprite, a field).
// The census side lists every live asset of a kind with the memory it takes and counts all
// loaded objects and scene objects, for the developer tools. Reset by engine::Statics.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Asset.h"

namespace engine {

/// The asset kinds the census lists. Texture covers every texture type, render textures too.
enum class AssetKind { Texture, RenderTexture, Mesh, Material, Shader, AudioClip };

/// One live asset of a census.
struct LoadedAsset {
    const Object* object = nullptr;
    std::string name;
    std::string typeName;       ///< The concrete type: "Texture2D", "RenderTexture", "Mesh", ...
    std::string format;         ///< Pixel format of textures ("RGBA32", "ARGB32", ...), load type of
                                ///< audio clips ("DecompressOnLoad", ...); else empty.
    std::int64_t memory = 0;    ///< Run-time memory of the object. [Units: bytes]
};

class AssetLibrary {
public:
    /// Keeps `asset` loaded until UnloadUnusedAssets finds nobody else holding it. Keeping
    /// one twice keeps it once.
    static void Keep(std::shared_ptr<Asset> asset);
    /// True while `asset` is kept.
    [[nodiscard]] static bool IsKept(const Asset& asset);
    /// Number of kept assets.
    [[nodiscard]] static int keptCount();

    /// A cache of its own (path to shared asset) lets go of what nobody else holds and
    /// returns how many it dropped; UnloadUnusedAssets runs every registered one.
    using CacheSweep = std::function<int()>;
    static void RegisterCacheSweep(CacheSweep sweep);

    /// Frees every kept asset held by nothing else, and what the cache sweeps drop, until a
    /// round frees nothing (a freed material lets go of its textures). Returns the number of
    /// assets let go. Done at once; assets still in use stay.
    static int UnloadUnusedAssets();

    /// Every live asset of `kind`, in the engine's table order.
    [[nodiscard]] static std::vector<LoadedAsset> List(AssetKind kind);
    /// The memory `object` takes while the game runs: pixels, vertices and indices, samples,
    /// property values. [Units: bytes]
    [[nodiscard]] static std::int64_t GetRuntimeMemorySize(const Object& object);

    /// Every live engine object of any type (scene objects, components, assets).
    [[nodiscard]] static int LoadedObjectCount();
    /// Every live scene object, in a scene or not, active or not.
    [[nodiscard]] static int SceneObjectCount();
};

}  // namespace engine

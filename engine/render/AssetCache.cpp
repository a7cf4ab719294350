#include "engine/render/AssetCache.h"

#include <map>
#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/render/AssetLibrary.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
struct Cache {
    std::string root;  // the folder the cached assets came from
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
};

Cache& TheCache() {
    // The object table must outlive the cached assets: touch it first so it is destroyed last.
    static Cache cache = (static_cast<void>(Object::LiveCount()), Cache{});
    return cache;
}

const bool s_registered = Statics::Register([] {
    TheCache().assets.clear();
    TheCache().root.clear();
});

// Unloading unused assets lets go of the loaded ones only this cache still holds.
int DropUnused() {
    int dropped = 0;
    auto& assets = TheCache().assets;
    for (auto it = assets.begin(); it != assets.end();) {
        if (it->second.use_count() == 1) {
            it = assets.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

const bool s_sweepRegistered = (AssetLibrary::RegisterCacheSweep(DropUnused), true);

Cache& Current() {
    Cache& cache = TheCache();
    const std::string root = Resources::rootPath();
    if (cache.root != root) {
        cache.assets.clear();
        cache.root = root;
    }
    return cache;
}
}  // namespace

std::shared_ptr<Asset> AssetCache::Find(std::type_index kind, std::string_view path) {
    Cache& cache = Current();
    auto it = cache.assets.find({kind, std::string(path)});
    if (it == cache.assets.end() || !it->second->IsAlive()) return nullptr;
    return it->second;
}

Asset* AssetCache::Keep(std::type_index kind, std::string_view path, std::shared_ptr<Asset> asset) {
    Asset* raw = asset.get();
    Current().assets[{kind, std::string(path)}] = std::move(asset);
    return raw;
}

}  // namespace engine

#pragma once
// The render and UI assets loaded from resources, one shared instance per
// kind and path, kept until the run's statics reset or the resources folder changes.

#include <memory>
#include <string_view>
#include <typeindex>

#include "engine/render/Asset.h"

namespace engine {

class AssetCache {
public:
    /// The asset of `kind` loaded from `path`; null when it was not loaded yet.
    [[nodiscard]] static std::shared_ptr<Asset> Find(std::type_index kind, std::string_view path);
    /// Keeps `asset` as the one of `kind` at `path` and gives its raw pointer.
    static Asset* Keep(std::type_index kind, std::string_view path, std::shared_ptr<Asset> asset);

    /// The cached T at `path`, else the one `load` gives (kept when not null).
    template <typename T, typename Load>
    static T* FindOrLoad(std::string_view path, Load&& load) {
        if (auto found = Find(typeid(T), path)) return static_cast<T*>(found.get());
        std::shared_ptr<T> loaded = load(path);
        if (!loaded) return nullptr;
        return static_cast<T*>(Keep(typeid(T), path, std::move(loaded)));
    }
};

}  // namespace engine

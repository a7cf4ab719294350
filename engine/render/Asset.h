#pragma once
// Base of shared render and UI assets (meshes, textures, shaders, materials, sprites,
// fonts). Assets are owned by std::shared_ptr: components and caches share them, and
// Destroy only marks them dead. Scene data refers to them by object handle, which the
// VariantTraits below turn back into a shared pointer.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace engine {

class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    ~Asset() override = default;

protected:
    Asset() = default;
};

/// The shared pointer owning `asset`, or null when it is null or not owned by one.
template <typename T>
[[nodiscard]] std::shared_ptr<T> SharedFrom(T* asset) {
    if (asset == nullptr) return nullptr;
    std::weak_ptr<Asset> weak = static_cast<Asset*>(asset)->weak_from_this();
    return std::static_pointer_cast<T>(weak.lock());
}

template <typename T>
struct VariantTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static VariantType Type() {
        VariantType t;
        t.kind = VariantKind::Object;
        t.cppType = typeid(std::shared_ptr<T>);
        t.objectType = typeid(T);
        return t;
    }
    static Variant To(const std::shared_ptr<T>& v) { return Variant(static_cast<const Object*>(v.get())); }
    static void From(const Variant& v, std::shared_ptr<T>& out) { out = SharedFrom(dynamic_cast<T*>(v.AsObject())); }
};

}  // namespace engine

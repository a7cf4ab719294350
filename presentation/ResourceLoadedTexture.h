#pragma once
// Editor data for a texture given either directly or by the path of an image among the
// packaged resources ("Icons/Coin" reads resources/Icons/Coin.png, .jpg, .jpeg, .bmp or .tga).

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace TavikEngine {

class ResourceLoadedTexture {
public:
    static constexpr const char* LOG_TAG = "[ResourceLoadedTexture] ";

    /// Resource path of the image, without extension; used when no texture is set.
    std::string _resourcePath;
    /// The texture itself, when given directly.
    std::shared_ptr<engine::Texture2D> _preLoadedTexture;

    /// The pre-loaded texture; else the image at the path, read anew on every call; else null.
    [[nodiscard]] std::shared_ptr<engine::Texture2D> _pTexture() const;
    /// A texture is set or the path is not empty.
    [[nodiscard]] bool _pIsValid() const { return _preLoadedTexture != nullptr || !_resourcePath.empty(); }
    /// The texture's text form when set, else the path.
    [[nodiscard]] std::string ToString() const;
};

}  // namespace TavikEngine

// Reached in place by pointer, so a component can expose one as an editor field.
namespace engine {
template <>
struct VariantTraits<TavikEngine::ResourceLoadedTexture> {
    using Value = TavikEngine::ResourceLoadedTexture;
    static VariantType Type() { return VariantType::Of(VariantKind::Pointer, typeid(Value)); }
    static Variant To(const Value& v) { return Variant(VariantPointer{TypeRegistry::Of<Value>(), const_cast<Value*>(&v)}); }
    static void From(const Variant& v, Value& out) {
        VariantPointer pointer = v.AsPointer();
        if (pointer.value != nullptr && pointer.type == TypeRegistry::Of<Value>()) out = *static_cast<const Value*>(pointer.value);
    }
};
}  // namespace engine

/*
 * Supplies a texture from a direct reference or, failing that, from an image file under the
 * resource root. The file is found by trying known extensions on the path in turn, and nothing is
 * cached here.
 */
#include "presentation/ResourceLoadedTexture.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Resources.h"

namespace TavikEngine {

namespace {
// The order is the priority: with both Coin.png and Coin.jpg present, the .png is read.
constexpr const char* kImageExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".tga"};

// Gives the texture its name: "Icons/Coin" becomes "Coin", and a path without a slash is used
// whole.
std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The engine's resources read text, data assets and templates; images are read here.
std::shared_ptr<engine::Texture2D> LoadImageResource(const std::string& path) {
    const std::string base = engine::Resources::rootPath() + "/" + path;
    for (const char* extension : kImageExtensions) {
        std::ifstream file(base + extension, std::ios::binary);
        if (!file) continue;
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The first file that opens decides the result; later extensions are not tried, whatever
        // FromBytes returns.
        return engine::Texture2D::FromBytes(data, BaseName(path));
    }
    return nullptr;
}
}  // namespace

ISLE_REGISTER_TYPE(ResourceLoadedTexture, "TavikEngine.ResourceLoadedTexture") {
    type.Field("_resourcePath", &ResourceLoadedTexture::_resourcePath)
        .Field("_preLoadedTexture", &ResourceLoadedTexture::_preLoadedTexture);
}

std::shared_ptr<engine::Texture2D> ResourceLoadedTexture::_pTexture() const {
    if (_preLoadedTexture != nullptr) return _preLoadedTexture;
    if (_resourcePath.empty()) return nullptr;
    return LoadImageResource(_resourcePath);
}

std::string ResourceLoadedTexture::ToString() const {
    return _preLoadedTexture != nullptr ? _preLoadedTexture->name() + " (Texture2D)" : _resourcePath;
}

}  // namespace TavikEngine

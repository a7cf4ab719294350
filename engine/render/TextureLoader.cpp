/*
 * Resolves a resource path to a texture by handing it to AssetCache together with ReadPng. ReadPng
 * opens the .png under the resources root, checks its signature, decodes it and builds a
 * Texture2D. LoadShared goes through Load and recovers the shared pointer from the raw one.
 */
#include "engine/render/TextureLoader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/ContentErrors.h"
#include "engine/net/ImageData.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Texture.h"

namespace engine {

// Runs during static initialisation. The && makes the second registration depend on the first
// returning true; a request for the base type Texture is served by the same Load.
[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(Texture2D), [](std::string_view path) -> Object* { return TextureLoader::Load(path); }) &&
    Resources::RegisterLoader(typeid(Texture), [](std::string_view path) -> Object* { return TextureLoader::Load(path); });

namespace {
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::shared_ptr<Texture2D> ReadPng(std::string_view path) {
    const std::string key(path);
    std::ifstream in(Resources::rootPath() + "/" + key + ".png", std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ContentErrors errors("resources/" + key + ".png");
    // Only PNG is content: a JPEG renamed to .png would load here and fail elsewhere.
    if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        errors.Add("", "not a PNG image");
        return nullptr;
    }
    std::string problem;
    auto image = DecodeImage(bytes, problem);
    if (!image) {
        errors.Add("", "the PNG image can't be decoded: " + problem);
        return nullptr;
    }
    // The texture is named after the last path segment: "Textures/Mask" gives "Mask", and a path
    // without a slash is used whole.
    const auto slash = key.rfind('/');
    return Texture2D::FromImage(*image, slash == std::string::npos ? key : key.substr(slash + 1));
}
}  // namespace

Texture2D* TextureLoader::Load(std::string_view path) { return AssetCache::FindOrLoad<Texture2D>(path, ReadPng); }

std::shared_ptr<Texture2D> TextureLoader::LoadShared(std::string_view path) {
    return std::static_pointer_cast<Texture2D>(SharedFrom(static_cast<Asset*>(Load(path))));
}

}  // namespace engine

/*
 * Turns encoded image bytes into an owned RGBA buffer through stb_image and reports a failed
 * decode as text.
 */
#include "engine/net/ImageData.h"

#include <climits>

#include <stb/stb_image.h>

namespace engine {

std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    // stb_image takes the length as an int, so a larger span has to be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = bytes.empty() ? "Image decode failed: no data" : "Image decode failed: data too large";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error = std::string("Image decode failed: ") + (reason != nullptr ? reason : "unknown reason");
        return std::nullopt;
    }
    ImageData image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel whatever the file held, since the load asked for 4 channels: 2 x 3
    // pixels give 24 bytes.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine

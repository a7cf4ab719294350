#pragma once
// A decoded image as plain pixels; the render layer turns it into a texture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// 8-bit RGBA pixels, rows from the top, `width * height * 4` bytes.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes PNG, JPEG, BMP, GIF (first frame), TGA, PSD, HDR, PIC or PNM bytes into RGBA.
/// Returns nothing and sets `error` when the bytes are not an image this decoder reads.
[[nodiscard]] std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine

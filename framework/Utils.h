#pragma once
// Small helpers: a texture of one colour, a display label made from a field name, and the
// human-readable text of a memory size.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class Texture2D;
}  // namespace engine

class Utils {
public:
    /// A new `width` x `height` texture with every pixel `colour`, marked for upload. The
    /// caller owns it. Sizes below 1 become 1.
    static std::shared_ptr<engine::Texture2D> GetSolidTexture(const engine::Color& colour, int width = 1, int height = 1);

    /// The field name as a label: leading underscores dropped, a word started at each
    /// capital that follows a lower-case letter or precedes one, each word capitalised,
    /// words joined by one blank ("_maxSpeedX" -> "Max Speed X", "GUIScale" -> "GUI Scale").
    static std::string FormatLikeInspectorVariable(std::string_view fieldName);

    /// The size in the largest fitting unit of B, KB, MB, GB and TB (steps of 1024), the
    /// number in `numberFormat` (a form of engine::Format), then a blank and the suffix padded
    /// with blanks to `minSuffixLength` ("1536" -> "1.5 KB").
    static std::string MemSizeToString(std::int64_t bytes, std::string_view numberFormat = "0.0",
                                       int minSuffixLength = 0);
};

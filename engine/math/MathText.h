#pragma once
// Internal to the maths types: invariant-culture number text for their ToString forms.
// Other code formats numbers through the engine's general formatting instead.

#include <string>
#include <string_view>

namespace engine::math_text {

/// Formats `value` with a numeric format: "F<n>" fixed (n decimals, default 2), "N<n>" fixed
/// with thousands separators, "G" or "" shortest round-trip. Unknown forms fall back to "G".
/// Exact ties round away from zero; a value that rounds to zero never shows a minus sign.
std::string Format(float value, std::string_view format);

/// Formats an integer in plain invariant digits.
std::string Format(int value);

}  // namespace engine::math_text

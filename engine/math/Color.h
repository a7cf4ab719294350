#pragma once
// Colours: Color with float channels (usually 0..1, more for HDR) and Color32 with bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From bytes: each channel / 255.
    Color(const Color32& c);
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// A warm yellow (1, 0.92, 0.016), not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    /// Transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// The largest of r, g and b.
    float maxColorComponent() const;

    /// Channel by index: 0 r, 1 g, 2 b, 3 a. Other indices are a programming error.
    float& operator[](int index);
    float operator[](int index) const;

    /// Channel-wise a + (b - a) * t with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    /// Hue, saturation and value in [0, 1] to an opaque colour. With `hdr`, v above 1 scales
    /// the result past 1; without it channels are clamped to 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    /// A colour's hue, saturation and value, each in [0, 1] (value may exceed 1 for HDR).
    static void RGBToHSV(const Color& color, float& h, float& s, float& v);

    /// "RGBA(1.000, 0.000, 0.000, 1.000)": three decimals, invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
/// Channel-wise product (tinting).
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(const Color& a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator*(float d, const Color& a) { return a * d; }
constexpr Color operator/(const Color& a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
/// Approximate, as Vector4.
bool operator==(const Color& a, const Color& b);
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    /// Each channel clamped to [0, 1], times 255, rounded.
    Color32(const Color& c);

    /// Channel-wise lerp with t clamped to [0, 1].
    static Color32 Lerp(const Color32& a, const Color32& b, float t);
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

    /// "RGBA(255, 0, 0, 255)".
    std::string ToString() const;
};

constexpr bool operator==(const Color32& a, const Color32& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(const Color32& a, const Color32& b) { return !(a == b); }

}  // namespace engine

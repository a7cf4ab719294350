/*
 * Converts colours between float channels, bytes and hue/saturation/value, and blends and prints
 * them. Going to bytes clamps and rounds while going to floats divides by 255, so a byte survives
 * the round trip. The clamped Lerps only limit t and hand over to the unclamped ones, which use
 * plain arithmetic for floats and LerpByte for each byte channel.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Rounds to nearest rather than truncating: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

// Byte lerp for any t: the unclamped form may leave 0..255, so it wraps like a byte cast.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // An infinite or NaN t ends here with `a`, because the integer cast below needs a finite
    // value.
    if (!std::isfinite(value)) return a;
    // 65536 is a multiple of 256, so fmod shrinks a huge value to fit a long without changing its
    // low byte. From 200 to 250 with t = 2 the value is 300, which wraps to 44.
    long wide = static_cast<long>(std::fmod(value, 65536.0f));
    return static_cast<std::uint8_t>(wide & 0xFF);
}

// Finds the hue in sixths of the circle from the largest channel, then scales it to 0..1. Needs
// delta > 0, which RGBToHSV checks first. For (1, 0, 0.5) the red case gives -0.5, then -0.083,
// and adding a full turn makes 0.917.
float HueFromMax(float r, float g, float b, float max, float delta) {
    float h;
    if (max == r) h = (g - b) / delta;
    else if (max == g) h = 2.0f + (b - r) / delta;
    else h = 4.0f + (r - g) / delta;
    h /= 6.0f;
    return h < 0.0f ? h + 1.0f : h;
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float Color::maxColorComponent() const { return std::max({r, g, b}); }

float& Color::operator[](int index) {
    assert(index >= 0 && index < 4 && "Color index out of range");
    switch (index) {
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: return r;
    }
}

// Reuses the mutable accessor; the const_cast is harmless because the channel is only read.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s == 0.0f) return {v, v, v, 1.0f};
    // Hue wraps, so 1.25 acts as 0.25; a NaN or infinite hue counts as 0, which keeps the int cast
    // below defined.
    float sector = std::isfinite(h) ? Mathf::Repeat(h, 1.0f) * 6.0f : 0.0f;
    // Rounding in Repeat can yield exactly 1 for a tiny negative hue, making sector 6; the modulo
    // folds that back to 0.
    int index = static_cast<int>(std::floor(sector)) % 6;
    float f = sector - std::floor(sector);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 with s = v = 1
    // gives sector 1.5, f = 0.5 and q = 0.5, hence (0.5, 1, 0).
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (index) {
        case 0: c = {v, t, p, 1.0f}; break;
        case 1: c = {q, v, p, 1.0f}; break;
        case 2: c = {p, v, t, 1.0f}; break;
        case 3: c = {p, q, v, 1.0f}; break;
        case 4: c = {t, p, v, 1.0f}; break;
        default: c = {v, p, q, 1.0f}; break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
    float max = color.maxColorComponent();
    float min = std::min({color.r, color.g, color.b});
    float delta = max - min;
    v = max;
    // Black and greys have no defined hue, and both divisions below would be by zero, so hue and
    // saturation are reported as 0.
    if (max <= 0.0f || delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / max;
    h = HueFromMax(color.r, color.g, color.b, max, delta);
}

std::string Color::ToString() const { return ToString("F3"); }

std::string Color::ToString(std::string_view format) const {
    return "RGBA(" + math_text::Format(r, format) + ", " + math_text::Format(g, format) + ", " +
           math_text::Format(b, format) + ", " + math_text::Format(a, format) + ")";
}

bool operator==(const Color& a, const Color& b) { return Vector4(a) == Vector4(b); }

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

std::string Color32::ToString() const {
    return "RGBA(" + math_text::Format(r) + ", " + math_text::Format(g) + ", " + math_text::Format(b) + ", " +
           math_text::Format(a) + ")";
}

}  // namespace engine

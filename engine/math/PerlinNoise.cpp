// Mathf::PerlinNoise: gradient noise on a lattice with a fixed permutation, so every run
// and every platform sees the same landscape.

#include <array>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Fills the table with 0..255 in order, then shuffles it from the top down, so each value still
// occurs once per half.
std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 512> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    // The xorshift state must start nonzero, as zero would stay zero through every step. Changing
    // this seed changes all noise output.
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        std::swap(table[i], table[j]);
    }
    // The second copy saves wrapping: the largest index used is 255 + 255 + 1 = 511.
    for (int i = 0; i < 256; ++i) table[256 + i] = table[i];
    return table;
}

const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = MakePermutation();
    return table;
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without creases. Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The low three hash bits pick one of eight directions; the result is its dot product with the
// offset from the corner, hence 0 at the corner itself.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Lattice index of a whole-number coordinate; fmod keeps huge inputs defined.
int LatticeIndex(float whole) {
    // fmod keeps the sign of its input, so -1 stays -1 here and becomes 255 below.
    float wrapped = std::fmod(whole, 256.0f);
    if (wrapped < 0.0f) wrapped += 256.0f;
    return static_cast<int>(wrapped) & 255;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    float fx = std::floor(x);
    float fy = std::floor(y);
    int xi = LatticeIndex(fx);
    int yi = LatticeIndex(fy);
    float dx = x - fx;
    float dy = y - fy;
    float u = Fade(dx);
    float v = Fade(dy);
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    // At whole coordinates both offsets and both weights are 0, so the result there is exactly
    // 0.5.
    float bottom = Mix(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
    float top = Mix(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
    return Clamp01(0.5f + 0.5f * Mix(bottom, top, v));
}

}  // namespace engine

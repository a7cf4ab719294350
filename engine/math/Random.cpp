/*
 * Produces repeatable pseudo-random numbers and shapes them into ranges, points and rotations.
 * Every result comes from one raw 32-bit step, which value() scales to [0, 1] for the float and
 * geometric methods. Each step advances the generator's state, so the number and order of draws
 * decide what later calls return. The static functions forward to one generator built on first
 * use.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/base/Statics.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Spreads one seed over the four state words; xorshift must never start from all zeros.
constexpr std::uint32_t kSeedMultiplier = 1812433253u;

}  // namespace

// Adding 1 at each step keeps the state from being all zeros: seed 0 gives 0, 1, 1812433254 and so
// on.
void RandomGenerator::InitState(int seed) {
    _s0 = static_cast<std::uint32_t>(seed);
    _s1 = _s0 * kSeedMultiplier + 1u;
    _s2 = _s1 * kSeedMultiplier + 1u;
    _s3 = _s2 * kSeedMultiplier + 1u;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = _s0 ^ (_s0 << 11);
    _s0 = _s1;
    _s1 = _s2;
    _s2 = _s3;
    _s3 = _s3 ^ (_s3 >> 19) ^ t ^ (t >> 8);
    return _s3;
}

float RandomGenerator::value() {
    // 23 bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

int RandomGenerator::Range(int min, int maxExclusive) {
    // An empty range returns before drawing, so it leaves the stream where it was.
    if (maxExclusive <= min) return min;
    // Subtracting in 64 bits avoids signed overflow; the widest range, INT_MIN to INT_MAX, still
    // fits the span as 4294967295.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

float RandomGenerator::Range(float min, float max) { return Mathf::LerpUnclamped(min, max, value()); }

Vector3 RandomGenerator::onUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform z gives uniform points; z =
    // 0.6 has a ring of radius 0.8.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, so the cube root evens out the density: a draw of
    // 0.125 becomes radius 0.5.
    return direction * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, hence the square root: 0.25 becomes 0.5.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    float u1 = value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
    // The squares of a and b add up to 1, so the quaternion is already unit length and Normalize
    // only removes rounding error.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    // Initialising a static local registers the reseeding callback once, on the first call,
    // however often Shared() runs.
    static bool registered = Statics::Register([] { generator.InitState(RandomGenerator::kDefaultSeed); });
    (void)registered;
    return generator;
}

void Random::InitState(int seed) { Shared().InitState(seed); }
float Random::value() { return Shared().value(); }
int Random::Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
Vector3 Random::insideUnitSphere() { return Shared().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Shared().insideUnitCircle(); }
Vector3 Random::onUnitSphere() { return Shared().onUnitSphere(); }
Quaternion Random::rotation() { return Shared().rotation(); }

}  // namespace engine

#pragma once
// Seedable pseudo-random numbers (xorshift128). RandomGenerator is one stream; Random is the
// engine's shared stream, reseeded to a fixed default by Statics::ResetAll so tests repeat.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomGenerator {
public:
    /// The seed the shared stream starts from and is reset to.
    static constexpr int kDefaultSeed = 0x1234;

    explicit RandomGenerator(int seed = kDefaultSeed) { InitState(seed); }

    /// Restarts the stream: the same seed always gives the same numbers.
    void InitState(int seed);
    /// Next raw 32-bit number.
    std::uint32_t NextUInt();
    /// A number in [0, 1], both ends included.
    float value();
    /// An int in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// A float in [min, max], both ends included (any order).
    float Range(float min, float max);
    /// A point inside or on the sphere of radius 1, uniform by volume.
    Vector3 insideUnitSphere();
    /// A point inside or on the circle of radius 1, uniform by area.
    Vector2 insideUnitCircle();
    /// A point on the sphere of radius 1, uniform.
    Vector3 onUnitSphere();
    /// A rotation, uniform over all rotations.
    Quaternion rotation();

private:
    std::uint32_t _s0 = 0, _s1 = 0, _s2 = 0, _s3 = 0;
};

class Random {
public:
    /// Reseeds the shared stream.
    static void InitState(int seed);
    /// A number in [0, 1], both ends included.
    static float value();
    /// An int in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

private:
    static RandomGenerator& Shared();
};

}  // namespace engine

#include "framework/CollectionExtensions.h"

#include <random>

int CollectionExtensions::RandomIndex(int count) {
    // Stand-in until the engine's shared random source lands.
    static std::mt19937 generator(12345u);
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

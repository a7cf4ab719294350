/*
 * Draws the list positions behind the header's random picks.
 */
#include "framework/CollectionExtensions.h"

#include "engine/math/Random.h"

int CollectionExtensions::RandomIndex(int count) { return engine::Random::Range(0, count); }

#pragma once
// Holds a tile's paintable surfaces; it has no behaviour of its own.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Paintable;

class Tile : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[Tile] ";

    std::vector<engine::Ref<Paintable>> _paintables;
};

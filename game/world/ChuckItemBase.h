#pragma once
// A plain tile item.

#include "game/world/ChunkItem.h"

class ChuckItemBase : public ChunkItem {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ChuckItemBase] ";
};

#pragma once
// The tile item of a mother node; interacts as any tile item does.

#include "game/world/ChunkItem.h"

class ChunkItemMotherNode : public ChunkItem {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ChunkItemMotherNode] ";
    void OnInteract() override { ChunkItem::OnInteract(); }
};

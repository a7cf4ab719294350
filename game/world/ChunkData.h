#pragma once
// Tile data as an asset: a kind and two prices. Kept for tile data that names one.

#include <cstdint>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"

class PlayerBehaviourBase;

class ChunkData : public engine::DataAsset {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ChunkData] ";

    enum class ELevelChunkType : std::int32_t { BLANK = 0, BASE = 1, STORAGE = 2, MOTHER_NODE = 3 };

    ELevelChunkType _type = ELevelChunkType::BLANK;
    double _costMoney = 0.0;
    double _costGems = 0.0;
    engine::Ref<PlayerBehaviourBase> _playerBehaviour;

    [[nodiscard]] ELevelChunkType _pType() const { return _type; }
    [[nodiscard]] double _pCostMoney() const { return _costMoney; }
    [[nodiscard]] double _pCostGems() const { return _costGems; }
    [[nodiscard]] PlayerBehaviourBase* _pPlayerBehaviour() const { return _playerBehaviour.get(); }
};

#pragma once
// The tuning asset: start money and gems of a new game and the pace of paying into a tile.
// Listed in the scene's data-asset list; users fall back to their own defaults without it.

#include "engine/core/DataAsset.h"

class GameData : public engine::DataAsset {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GameData] ";

    double _startMoney = 0.0;      ///< Money of a new game.
    double _startGems = 0.0;       ///< Gems of a new game.
    float _chunkBuyInterval = 0.0f;  ///< Seconds between two payments into a tile. [Usual: 1/30]

    [[nodiscard]] double _pStartMoney() const { return _startMoney; }
    [[nodiscard]] double _pStartGems() const { return _startGems; }
    [[nodiscard]] float _pChunkBuyInterval() const { return _chunkBuyInterval; }
};

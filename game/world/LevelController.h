#pragma once
// Owns the hub's tiles: finds them at start, runs their three initialisation passes, refreshes
// every tile's bounds after each unlock, answers neighbour queries on the 15-unit grid, and
// keeps the lowest walking heights that characters and helicopters use.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine { class MeshRenderer; }
class LevelChunk;

class LevelController : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LevelController] ";

    std::vector<engine::Ref<engine::MeshRenderer>> _rendsToTint;
    engine::Color _captureColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _captureTime = 0.0f;

    static inline std::vector<engine::Ref<LevelChunk>> _levelChunks;  ///< In the order they were found.
    static inline engine::Event<> _OnBuildPathFinding;
    /// Highest neighbouring floor height met so far; only grows. Lowest walking height.
    static inline float LEVEL_FLOOR_HEIGHT = 0.08f;
    /// The same for surface tiles.
    static inline float LEVEL_SURFACE_HEIGHT = 0.08f;

    [[nodiscard]] static LevelController* _pInstance();
    static void _pInstance(LevelController* value);

    /// Refreshes every tile's bounds in list order.
    static void UpdateAllChunkBounds();
    /// North, east, south, west neighbours on the grid; null on open sides. Constant time:
    /// the grid index is built once the tiles know their grid coordinates.
    [[nodiscard]] static std::array<LevelChunk*, 4> GetNeighbours(const LevelChunk* chunk);
    /// Changes whenever the grid GetNeighbours reads is rebuilt or gains a tile.
    [[nodiscard]] static std::uint32_t GridVersion();
    static void AddLevelChunk(LevelChunk* chunk);
    [[nodiscard]] static LevelChunk* GetRandomUnlockedChunk();
    [[nodiscard]] static LevelChunk* GetRandomChunk();
    static void AddRendToTint(engine::MeshRenderer* rend);
    static void ClearRendToTint();
    engine::Routine ApplyTintToObjs();

    /// Finds the tiles, runs the three passes and the first bounds refresh.
    void SetupChunks();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void RebuildGridIndex();
};

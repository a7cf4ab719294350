// Unlocking a tile refreshes the bounds of every tile twice. Goal: the cost of one unlock
// grows linearly with the number of tiles (25, 100, 400), not with its square: neighbour
// lookups go through the controller's grid index instead of scanning the list.
//
// Each iteration unlocks one tile of an N-tile square hub and runs the two frames of its
// unlock sequence; "Complexity" reports the fitted order.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/ChunkBoundary.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"

namespace {

LevelChunk* MakeTile(int gx, int gz, double cost) {
    auto* tile = engine::SceneObject::Create("Tile " + std::to_string(gx) + "," + std::to_string(gz));
    tile->transform().position(engine::Vector3(15.0f * gx, 0.0f, 15.0f * gz));
    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetParent(&tile->transform(), false);
    auto* boundary = tile->AddComponent<ChunkBoundary>();
    for (int i = 0; i < 4; ++i) {
        auto* wall = engine::SceneObject::Create("Wall");
        wall->transform().SetParent(&tile->transform(), false);
        boundary->_boundingColliders[static_cast<std::size_t>(i)] = wall->AddComponent<engine::BoxCollider>();
    }
    auto* chunk = tile->AddComponent<LevelChunk>();
    chunk->_costGold = cost;
    chunk->_groundObj = ground;
    chunk->_boundry = boundary;
    chunk->_northBoundaryCalc = chunk->_eastBoundaryCalc = chunk->_southBoundaryCalc = chunk->_westBoundaryCalc = true;
    return chunk;
}

void BM_UnlockTile(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    std::vector<LevelChunk*> tiles;
    for (int x = 0; x < side; ++x) {
        for (int z = 0; z < side; ++z) tiles.push_back(MakeTile(x, z, x == 0 && z == 0 ? 0.0 : 100.0));
    }
    auto* controllerObject = engine::SceneObject::Create("LevelController");
    controllerObject->SetActive(false);  // set up here, not again by the engine's Start
    controllerObject->AddComponent<LevelController>()->SetupChunks();
    std::size_t next = 1;
    for (auto _ : state) {
        tiles[next]->Unlock(0.0f);
        runtime.StepFrames(2);
        next = next + 1 < tiles.size() ? next + 1 : 1;
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_UnlockTile)->Arg(25)->Arg(100)->Arg(400)->Complexity()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

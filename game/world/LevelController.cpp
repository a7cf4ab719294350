/*
 * Collects the scene's tiles, initialises them and indexes them by grid cell so that neighbours
 * can be looked up by coordinate. Start runs that sequence, and its order matters: tile
 * coordinates must exist before the index is built, and the index before bounds are refreshed. The
 * tile list, the index and the level heights are static, while the list of renderers to tint
 * belongs to the instance, so the calls that edit it do nothing without one. Tiles call back into
 * the bounds refresh when they unlock.
 */
#include "game/world/LevelController.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/world/GlobalDefines.h"
#include "game/characters/GuestManager.h"
#include "game/world/LevelChunk.h"

ISLE_REGISTER_TYPE(LevelController, "LevelController") {
    type.Base<engine::Behaviour>()
        .Field("_rendsToTint", &LevelController::_rendsToTint)
        .Field("_captureColor", &LevelController::_captureColor)
        .Field("_captureTime", &LevelController::_captureTime)
        .Method("ApplyTintToObjs", &LevelController::ApplyTintToObjs);
}

namespace {
engine::Ref<LevelController> s_instance;
// Grid cell to the tiles standing there, in list order: the later one wins a shared cell.
std::unordered_map<std::uint64_t, std::vector<engine::Ref<LevelChunk>>> s_grid;
// Goes up whenever the index is rebuilt, extended or reset, so a caller that keeps lookup results
// can tell that they are out of date.
std::uint32_t s_gridVersion = 0;

std::uint64_t CellKey(int x, int z) {
    // The casts through 32 bits stop a negative z from spreading its sign into the x half. Cell
    // (15, -15) packs as 0x0000000F and 0xFFFFFFF1.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

const bool s_registered = engine::Statics::Register([] {
    s_instance = nullptr;
    s_grid.clear();
    ++s_gridVersion;
    LevelController::_levelChunks.clear();
    LevelController::_OnBuildPathFinding.Clear();
    LevelController::LEVEL_FLOOR_HEIGHT = 0.08f;
    LevelController::LEVEL_SURFACE_HEIGHT = 0.08f;
});
}  // namespace

LevelController* LevelController::_pInstance() { return s_instance.get(); }

void LevelController::_pInstance(LevelController* value) { s_instance = value; }

std::uint32_t LevelController::GridVersion() { return s_gridVersion; }

void LevelController::RebuildGridIndex() {
    s_grid.clear();
    ++s_gridVersion;
    for (const auto& chunk : _levelChunks) {
        // Uses the coordinates that Initialise stored, so a tile moved later stays under its old
        // cell until the next rebuild.
        if (chunk) s_grid[CellKey(chunk->_xPos, chunk->_zPos)].push_back(chunk);
    }
}

void LevelController::Start() {
    if (!s_instance) s_instance = this;
    SetupChunks();
}

void LevelController::SetupChunks() {
    // Cleared first, so that running the setup again does not list a tile twice.
    _levelChunks.clear();
    for (LevelChunk* chunk : engine::FindObjectsOfType<LevelChunk>()) _levelChunks.emplace_back(chunk);
    engine::Log::Info("Levelcontroller: load [Initialise()] _levelChunks " + std::to_string(_levelChunks.size()));
    // Three passes: the second and third see every master and dependency set up, so the
    // result does not depend on the order the tiles were found in.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& chunk : _levelChunks) {
            if (chunk) chunk->Initialise();
        }
    }
    // Must follow the passes, which set the coordinates, and precede the bounds refresh, which
    // finds neighbours through the index.
    RebuildGridIndex();
    UpdateAllChunkBounds();
    engine::Log::Info("LEVEL_FLOOR_HEIGHT:" + engine::Format::ToString(LEVEL_FLOOR_HEIGHT));
    GuestManager::RefreshCouplePointCount();
}

void LevelController::OnDestroy() {
    // Another controller's destruction leaves the registered one in place.
    if (s_instance.get() == this) s_instance = nullptr;
}

void LevelController::UpdateAllChunkBounds() {
    engine::Log::Info("Steering On Trigger UpdateAllChunkBounds:" + std::to_string(_levelChunks.size()));
    for (const auto& chunk : _levelChunks) {
        if (chunk) chunk->UpdateBounds();
    }
}

std::array<LevelChunk*, 4> LevelController::GetNeighbours(const LevelChunk* chunk) {
    std::array<LevelChunk*, 4> neighbours{};
    if (chunk == nullptr) return neighbours;
    constexpr int step = GlobalDefines::CHUNK_SIZE;
    // North, east, south, west as x and z steps. LevelChunk::UpdateBounds relies on this order for
    // its walls.
    const int offsets[4][2] = {{0, step}, {step, 0}, {0, -step}, {-step, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto it = s_grid.find(CellKey(chunk->_xPos + offsets[i][0], chunk->_zPos + offsets[i][1]));
        if (it == s_grid.end()) continue;
        // Walks from the newest tile back, skipping destroyed ones and the tile that asked. A side
        // with no match stays null.
        for (auto candidate = it->second.rbegin(); candidate != it->second.rend(); ++candidate) {
            if (candidate->get() != nullptr && candidate->get() != chunk) {
                neighbours[i] = candidate->get();
                break;
            }
        }
    }
    return neighbours;
}

void LevelController::AddLevelChunk(LevelChunk* chunk) {
    _levelChunks.emplace_back(chunk);
    // The tile's coordinates must already be set, as it is filed under them now. A null goes into
    // the list but not into the index.
    if (chunk != nullptr) s_grid[CellKey(chunk->_xPos, chunk->_zPos)].push_back(chunk);
    ++s_gridVersion;
}

LevelChunk* LevelController::GetRandomUnlockedChunk() {
    std::vector<LevelChunk*> shuffled;
    for (const auto& chunk : _levelChunks) {
        if (chunk) shuffled.push_back(chunk.get());
    }
    if (shuffled.empty()) return nullptr;
    // A Fisher-Yates shuffle: the first unlocked tile in a random order is an even pick among the
    // unlocked ones, without a separate list of them.
    for (std::size_t i = shuffled.size() - 1; i > 0; --i) {
        // The upper bound is i + 1 because the range leaves it out; an element may thus be swapped
        // with itself.
        std::swap(shuffled[i], shuffled[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1))]);
    }
    for (LevelChunk* chunk : shuffled) {
        if (chunk->_isUnlocked) return chunk;
    }
    // With no tile unlocked a random locked one is returned, so callers that need an unlocked tile
    // must check it.
    return shuffled.front();
}

LevelChunk* LevelController::GetRandomChunk() {
    if (_levelChunks.empty()) return nullptr;
    // The entry may be null if its tile has been destroyed, since the list is not filtered here.
    return _levelChunks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_levelChunks.size())))].get();
}

void LevelController::AddRendToTint(engine::MeshRenderer* rend) {
    LevelController* instance = _pInstance();
    if (instance == nullptr) return;
    // A renderer listed twice would be punched and waited for twice.
    const bool listed = std::any_of(instance->_rendsToTint.begin(), instance->_rendsToTint.end(),
                                    [rend](const auto& r) { return r.get() == rend; });
    if (!listed) instance->_rendsToTint.emplace_back(rend);
}

void LevelController::ClearRendToTint() {
    if (LevelController* instance = _pInstance()) instance->_rendsToTint.clear();
}

// Goes through the renderers one by one, spread over time so that the tint runs across the objects
// like a wave.
engine::Routine LevelController::ApplyTintToObjs() {
    engine::Log::Info("ApplyTintToObjs");
    // A copy, because the routine pauses inside the loop and the list may be extended or cleared
    // meanwhile, which would invalidate the iteration.
    const std::vector<engine::Ref<engine::MeshRenderer>> rends = _rendsToTint;
    engine::Log::Info("ApplyTintToObjs rends:" + std::to_string(rends.size()));
    for (const auto& rend : rends) {
        if (!rend) continue;
        engine::SceneObject& object = rend->sceneObject();
        if (object.CompareTag("ColorChangeable")) {
            std::vector<std::shared_ptr<engine::Material>> materials = rend->materials();
            const bool second = materials.size() > 1;
            const float punch = second ? 1.382f : 1.18f;
            // With two or more materials the second takes the tint and the object gets the
            // stronger punch. With one, that one is tinted; with none, the step is just the wait.
            std::shared_ptr<engine::Material> material = second ? materials[1] : (materials.empty() ? nullptr : materials[0]);
            if (material && material->HasProperty("_Color")) {
                material->SetColor("_Color", LevelChunk::GetChunkColorForObjTinting(_captureColor));
                engine::DOPunchScale(object.transform(), engine::Vector3(punch, punch, punch), 0.375f, 10, 1.0f);
            }
            // Waited for each tagged object, tinted or not: ten of them take ten times
            // `_captureTime`. Untagged objects follow at one per frame.
            co_await engine::WaitForSeconds(_captureTime);
        } else {
            engine::DOPunchScale(object.transform(), engine::Vector3(1.18f, 1.18f, 1.18f), 0.5f, 10, 1.0f);
            co_await engine::WaitForEndOfFrame();
        }
    }
}

// Player: the tile ray that pays into a locked tile the character faces, and the tracking of
// the tile it stands in with where that tile lies on the island's edge.

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/CameraManager.h"
#include "game/characters/Player.h"
#include "game/world/Helicopter.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "game/world/SpawnHelicopter.h"
#include "game/world/Tutorial.h"

namespace {

// Tiles' trigger volumes sit on layer 6.
constexpr int kChunkLayerMask = 1 << 6;
// Each physics step facing a tile for sale pays 5 % faster.
constexpr float kBuySpeedGrowth = 1.05f;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Zero gives 0, not a side, so a caller that needs a side for equal inputs must handle that case
// itself, as FrameTileForSale does for equal z.
float SignOf(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

}  // namespace

// Null while there is no character or no tile has been entered. ExitChunk does not clear the tile,
// so between two tiles this still returns the last one entered.
LevelChunk* Player::GetLevelChunk() { return _instance ? _instance->_levelChunk.get() : nullptr; }

// The static entry points forward to the current character and do nothing when there is none,
// whereas the message versions below act on the object that received the message.
void Player::OnEnterChunk(LevelChunk* chunk) {
    if (Player* player = _instance.get()) player->EnterChunk(chunk);
}

void Player::OnExitChunk(LevelChunk* chunk) {
    if (Player* player = _instance.get()) player->ExitChunk(chunk);
}

void Player::OnEnterChunkMessage(engine::Ref<LevelChunk> chunk) { EnterChunk(chunk.get()); }

void Player::OnExitChunkMessage(engine::Ref<LevelChunk> chunk) { ExitChunk(chunk.get()); }

// The tile is stored before the null check, so entering null clears the current tile and skips
// everything that depends on one.
void Player::EnterChunk(LevelChunk* chunk) {
    _levelChunk = chunk;
    engine::Log::Info("Player enter chunk : " + (chunk != nullptr ? chunk->sceneObject().name() : std::string("null")));
    if (chunk == nullptr) return;
    _teamIslandDir = {};
    // Reads _levelChunk, so it must come after the assignment above. Corners are ignored here; a
    // strip with water on opposite sides is still resolved.
    FindIslandLocation(true);
    Helicopter* heli = _returnToHubHeli.get();
    // The ring is shown while the character has no current helicopter and the tile entered holds
    // no SpawnHelicopter of its own.
    if (heli != nullptr && !_currentHeli && chunk->FindSingleComponentInChunk<SpawnHelicopter>() == nullptr && heli->_spawnedFromHub) {
        heli->SetRingVisible(true);
    }
    // Set once, by the first real tile entered; later tiles leave it alone.
    if (!_startChunk) _startChunk = chunk;
}

// Does nothing but log. Because _levelChunk stays untouched, it does not matter whether the exit
// from the old tile arrives before or after the entry to the new one.
void Player::ExitChunk(LevelChunk* chunk) {
    if (chunk == nullptr) return;
    engine::Log::Info("Player EXIT chunk : " + chunk->sceneObject().name() + " enemy:" + BoolText(chunk->IsEnemyTerritory()));
}

void Player::LevelChunkUpdate() {
    // Rounding snaps the facing to the grid: (0.9, 0, 0.3) becomes (1, 0, 0), and (0.71, 0, 0.71)
    // becomes (1, 0, 1).
    const engine::Vector3 forward = transform().forward();
    // Rounded per component, so a diagonal facing casts diagonally.
    const engine::Vector3 direction{engine::Mathf::Round(forward.x), engine::Mathf::Round(forward.y), engine::Mathf::Round(forward.z)};
    engine::RaycastHit hit;
    // The ray starts one unit above the character's position and must be allowed to hit triggers,
    // since the tile volumes are triggers. A miss returns before the pay rate or the camera bias
    // is touched.
    if (!engine::Physics::Raycast(transform().position() + engine::Vector3::up(), direction, hit, CHUNK_RAY_DIST, kChunkLayerMask,
                                  engine::QueryTriggerInteraction::Collide)) {
        return;
    }
    LevelChunk* chunk = hit.collider != nullptr ? hit.collider->GetComponent<LevelChunk>() : nullptr;
    if (chunk == nullptr) return;
    // A tile that is not on offer or is already unlocked ends the purchase: the camera goes back
    // to the centre and the pay rate back to 1, so the next tile for sale starts slowly again.
    if (!chunk->GetUnlockVisible() || chunk->_isUnlocked) {
        _levelChunkForward = chunk;
        CameraManager::AdjustScreenHorizontalBias(0.5f);
        CameraManager::AdjustScreenVerticalBias(0.5f);
        _buySpeed = 1.0f;
        return;
    }
    // Until the tutorial is complete, the one tile that can be paid into is the one its current
    // step names.
    if (!Tutorial::COMPLETE && chunk != Tutorial::GetCurrentUnlockChunk()) return;
    // Pays first and grows the rate afterwards, so a fresh purchase runs at 1, then 1.05, then
    // 1.1025, and has nearly doubled after 14 steps.
    chunk->Buy(_buySpeed);
    _buySpeed *= kBuySpeedGrowth;
    FrameTileForSale(*chunk);
}

// Shifts the camera along whichever ground axis separates character and tile more; a tie goes to
// the z axis.
void Player::FrameTileForSale(const LevelChunk& chunk) {
    const engine::Vector3 me = transform().position();
    const engine::Vector3 tile = chunk.transform().position();
    const engine::Vector3 toTile = (tile - me).normalized();
    if (std::fabs(toTile.x) > std::fabs(toTile.z)) {
        const float side = SignOf(me.x - tile.x);
        // With the character at the greater x, side is 1 and the bias is (0.875 + 0.382) * 0.618,
        // about 0.777. On the other side it is 0.382 * 0.618, about 0.236. The neutral value is
        // 0.5.
        CameraManager::AdjustScreenHorizontalBias(((side + 1.0f) * 0.4375f + 0.382f) * 0.618f);
        return;
    }
    // Equal z counts as a tile ahead. A tile at lower z gives -1 and leaves the vertical bias as
    // it is.
    const float side = tile.z == me.z ? 1.0f : SignOf(tile.z - me.z);
    if (side > 0.0f) CameraManager::AdjustScreenVerticalBias(0.6f * side);
}

void Player::FindIslandLocation(bool ignoreDiagonals) {
    LevelChunk* chunk = _levelChunk.get();
    if (chunk == nullptr) return;
    const std::array<LevelChunk*, 4> around = LevelController::GetNeighbours(chunk);
    // A locked neighbour is water as far as the edge goes.
    const auto missing = [&around](int i) { return around[i] == nullptr || !around[i]->_isUnlocked; };
    // The neighbour array is read in the order north, east, south, west, where north is +z and
    // east is +x, matching the vectors in IslandDirection.
    const bool n = missing(0), e = missing(1), s = missing(2), w = missing(3);
    _chunkWaterCount = n + e + s + w;
    _snapIslandDir = {};
    _teamIslandDir = {};
    bool diagonal = false;
    if (_chunkWaterCount >= 2) {
        if (!ignoreDiagonals) {
            // Three or four water sides always include an opposite pair, which the block below
            // resolves instead, so a corner chosen here stands when exactly two adjacent sides are
            // water.
            if (n && e) _playerIslandLocation = PlayerIslandLocation::TopRight;
            if (n && w) _playerIslandLocation = PlayerIslandLocation::TopLeft;
            if (s && e) _playerIslandLocation = PlayerIslandLocation::BottomRight;
            if (s && w) _playerIslandLocation = PlayerIslandLocation::BottomLeft;
            diagonal = true;
        }
        // Water on opposite sides means a strip, where the tile alone cannot tell which edge is
        // meant. The facing picks the axis and the half of the tile the character stands in picks
        // the side: facing along x at me.x below tile.x gives Left if west is water, otherwise
        // Unknown.
        if ((e && w) || (n && s)) {
            diagonal = false;
            const engine::Vector3 me = transform().position(), forward = transform().forward(), tile = chunk->transform().position();
            if (std::fabs(forward.z) < std::fabs(forward.x)) {
                _playerIslandLocation = me.x < tile.x ? (w ? PlayerIslandLocation::Left : PlayerIslandLocation::Unknown)
                                                      : (e ? PlayerIslandLocation::Right : PlayerIslandLocation::Unknown);
            } else {
                _playerIslandLocation = me.z < tile.z ? (s ? PlayerIslandLocation::Bottom : PlayerIslandLocation::Unknown)
                                                      : (n ? PlayerIslandLocation::Top : PlayerIslandLocation::Unknown);
            }
        }
    } else {
        // At most one flag is set in this branch, so at most one of these lines applies.
        if (n && !s) _playerIslandLocation = PlayerIslandLocation::Top;
        if (e && !w) _playerIslandLocation = PlayerIslandLocation::Right;
        if (s && !n) _playerIslandLocation = PlayerIslandLocation::Bottom;
        if (w && !e) _playerIslandLocation = PlayerIslandLocation::Left;
    }
    _snapIslandDir = IslandDirection(_playerIslandLocation, diagonal);
}

// The location must belong to the table that diagonal selects; TopRight with diagonal false gives
// the zero vector. Corner vectors are not normalised and have a length of about 1.41.
engine::Vector3 Player::IslandDirection(PlayerIslandLocation location, bool diagonal) {
    if (diagonal) {
        switch (location) {
            case PlayerIslandLocation::TopRight: return {1.0f, 0.0f, 1.0f};
            case PlayerIslandLocation::BottomRight: return {1.0f, 0.0f, -1.0f};
            case PlayerIslandLocation::BottomLeft: return {-1.0f, 0.0f, -1.0f};
            case PlayerIslandLocation::TopLeft: return {-1.0f, 0.0f, 1.0f};
            default: return {};
        }
    }
    switch (location) {
        case PlayerIslandLocation::Top: return {0.0f, 0.0f, 1.0f};
        case PlayerIslandLocation::Right: return {1.0f, 0.0f, 0.0f};
        case PlayerIslandLocation::Bottom: return {0.0f, 0.0f, -1.0f};
        case PlayerIslandLocation::Left: return {-1.0f, 0.0f, 0.0f};
        default: return {};
    }
}

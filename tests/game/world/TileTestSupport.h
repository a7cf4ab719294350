#pragma once
// Tiles built in code for the tile and controller tests: a tile object with its ground, buy
// pad with cost label, content, and four walls, placed at a grid step.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/TextLabel.h"
#include "game/world/ChunkBoundary.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "game/world/LockedChunk.h"

namespace worldtest {

struct TileParts {
    LevelChunk* chunk = nullptr;
    engine::SceneObject* pad = nullptr;
    engine::SceneObject* content = nullptr;
    engine::TextLabel* label = nullptr;
    engine::SceneObject* walls[4] = {};
};

/// A tile at grid step (gx, gz) with price `cost`, its ground at `groundHeight`. The object
/// is built inactive so links can be set before it wakes; `Wake` activates it.
inline TileParts MakeTile(const std::string& name, int gx, int gz, double cost, float groundHeight = 0.1f) {
    TileParts parts;
    auto* tile = engine::SceneObject::Create(name);
    tile->SetActive(false);
    tile->transform().position(engine::Vector3(15.0f * gx, 0.0f, 15.0f * gz));
    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetParent(&tile->transform(), false);
    ground->transform().localPosition(engine::Vector3(0, groundHeight - 1.75f, 0));
    parts.pad = engine::SceneObject::Create("Pad");
    parts.pad->transform().SetParent(&tile->transform(), false);
    parts.label = parts.pad->AddComponent<engine::TextLabel>();
    auto* locked = parts.pad->AddComponent<LockedChunk>();
    locked->_costText = parts.label;
    parts.content = engine::SceneObject::Create("Content");
    parts.content->transform().SetParent(&tile->transform(), false);
    auto* boundaryObject = engine::SceneObject::Create("Boundary");
    boundaryObject->transform().SetParent(&tile->transform(), false);
    auto* boundary = boundaryObject->AddComponent<ChunkBoundary>();
    for (int i = 0; i < 4; ++i) {
        parts.walls[i] = engine::SceneObject::Create("Wall" + std::to_string(i));
        parts.walls[i]->transform().SetParent(&boundaryObject->transform(), false);
        boundary->_boundingColliders[static_cast<std::size_t>(i)] = parts.walls[i]->AddComponent<engine::BoxCollider>();
    }
    parts.chunk = tile->AddComponent<LevelChunk>();
    parts.chunk->_costGold = cost;
    parts.chunk->_groundObj = ground;
    parts.chunk->_lockedChunk = locked;
    parts.chunk->_unlocked = parts.content;
    parts.chunk->_boundry = boundary;
    parts.chunk->_northBoundaryCalc = parts.chunk->_eastBoundaryCalc = true;
    parts.chunk->_southBoundaryCalc = parts.chunk->_westBoundaryCalc = true;
    return parts;
}

inline void Wake(const TileParts& parts) { parts.chunk->sceneObject().SetActive(true); }

/// Runs the controller's start-up over every tile in the scene, once: its object stays
/// inactive so the engine's own Start does not run it again.
inline LevelController* StartController() {
    auto* object = engine::SceneObject::Create("LevelController");
    object->SetActive(false);
    auto* controller = object->AddComponent<LevelController>();
    controller->SetupChunks();
    return controller;
}

}  // namespace worldtest

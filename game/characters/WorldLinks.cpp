/*
 * Forwards each question straight to the world class that holds the answer and stores nothing, so
 * callers depend on this small header alone.
 */
#include "game/characters/WorldLinks.h"

#include "game/world/CheatController.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"

namespace WorldLinks {

float LevelFloorHeight() { return LevelController::LEVEL_FLOOR_HEIGHT; }
bool FixedCamera() { return CheatController::IsFixedCamera(); }
bool TileTweening() { return LevelChunk::TWEENING; }

}  // namespace WorldLinks

#include "game/characters/WorldLinks.h"

namespace WorldLinks {

// The start value of the level controller's floor height; nothing raises it yet.
float LevelFloorHeight() { return 0.08f; }
bool FixedCamera() { return false; }
bool TileTweening() { return false; }

}  // namespace WorldLinks

#pragma once
// Stand-in for the few world values the character and the camera director read before the
// world's own classes exist: the lowest walking height, the fixed-camera switch and the tile
// unlock animation flag. Internal to game/characters; goes once those classes land.

namespace WorldLinks {

/// Lowest walking height; a character below it is put back on the island. [Units: wu]
[[nodiscard]] float LevelFloorHeight();
/// The live-tuning fixed-camera switch.
[[nodiscard]] bool FixedCamera();
/// A tile's unlock animation runs.
[[nodiscard]] bool TileTweening();

}  // namespace WorldLinks

/*
 * Writes a tile's remaining cost into its label; without a label set, an update does nothing.
 */
#include "game/world/LockedChunk.h"

#include "engine/core/Reflection.h"
#include "engine/ui/TextLabel.h"
#include "game/world/GlobalDefines.h"

ISLE_REGISTER_TYPE(LockedChunk, "LockedChunk") {
    type.Base<engine::Behaviour>().Field("_costText", &LockedChunk::_costText);
}

void LockedChunk::UpdateCostText(double amount) {
    if (_costText) _costText->text(GlobalDefines::DoubleToFormattedString(amount));
}

#include "game/world/ScreenGame.h"

#include "engine/core/Reflection.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/ScreenLayerInventory.h"
#include "game/world/ScreenLayerPlayerControl.h"
#include "game/world/ScreenLayerUIEffects.h"

ISLE_REGISTER_TYPE(ScreenGame, "ScreenGame") { type.Base<TavikEngine::ScreenBase<>>(); }

void ScreenGame::OnNewScreensRegistered() {
    ScreenBase::OnNewScreensRegistered();
    // AddLayer ignores a missing layer and one already attached, so every batch may call it.
    AddLayer(ScreenLayerCurrency::_pInstance());
    AddLayer(ScreenLayerPlayerControl::_pInstance());
    AddLayer(ScreenLayerInventory::_pInstance());
    AddLayer(ScreenLayerDynamicGroups::_pInstance());
    AddLayer(ScreenLayerUIEffects::_pInstance());
}

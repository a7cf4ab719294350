#pragma once
// A crop patch placeholder: it only locks itself when it starts.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Inventory { class InventoryItemData; }

class CropPatch : public engine::Behaviour {
public:
    bool _init = false;
    int _unlockItemsNeeded = 0;
    bool _locked = false;
    int _currentItemsRecieved = 0;
    engine::Ref<engine::Behaviour> _speechBubble;  ///< The patch's request bubble.
    engine::Ref<Inventory::InventoryItemData> _itemData;

    void Load() {}
    void AutoInit() {}

protected:
    void Start() override { _locked = true; }
};

#pragma once
// One kind of inventory item: a data asset under "InventoryItemData/<id>".

#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace Inventory {

class InventoryItemData : public engine::DataAsset {
public:
    std::string id;                         ///< Stored in the save data; also the asset's file name.
    /// Template of the item lying in the world and of its carried model; carries an
    /// Inventory.InventoryItemGameObject.
    engine::Ref<engine::Template> worldSpace;
    std::shared_ptr<engine::Sprite> uiSpace;  ///< Icon in the HUD slots and effects.
    int stackMax = 1;                       ///< Most items one slot may hold. [Limit: >= 1]
    double moneyValueDefault = 0.0;         ///< Money for one item, paid by the shop and quests.
    double gemValueDefault = 0.0;
    float carryOffset = 1.0f;               ///< Forward offset of the carried display, units.

    /// The resource folder the kinds live in, with its trailing "/".
    static constexpr const char* RESOURCE_FOLDER = "InventoryItemData/";
};

}  // namespace Inventory

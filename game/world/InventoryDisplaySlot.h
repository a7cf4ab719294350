#pragma once
// One exhibit slot for one item kind: its own storage, a model on a stand that splashes now and
// then, a price label and a count label. Its count is saved under a key made from its position;
// a second slot whose position gives the same key gets a key of its own.

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/world/ItemStack.h"

namespace engine {
class SceneObject;
class TextLabel;
class Transform;
}  // namespace engine
namespace Inventory {
class InventoryItemData;
class InventoryStorage;
}  // namespace Inventory

class InventoryDisplaySlot : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[InventoryDisplaySlot] ";
    static constexpr const char* SAVE_KEY_PREFIX = "InvDispSlot";

    engine::Ref<Inventory::InventoryItemData> _validItemType;  ///< The only kind taken.
    engine::Ref<engine::TextLabel> _textCost;
    engine::Ref<engine::TextLabel> _textCount;
    engine::Ref<engine::Transform> _lookPoint;
    engine::Ref<engine::Transform> _itemDisplayPoint;
    float _lookPointRadius = 2.0f;
    engine::Ref<Inventory::InventoryStorage> _storage;
    engine::Ref<engine::SceneObject> displayGo;  ///< The model on show, or none.

    /// Takes a stack of the slot's kind into its storage and saves; (accepted, remainder).
    std::pair<bool, int> Modify(const Inventory::ItemStack& itemStack, float visualDelay);
    /// The count of the storage's first slot, whatever `slot` says.
    [[nodiscard]] int GetItemCount(int slot = 0);
    /// The kind's money value, rounded to the nearest whole number, halves to even.
    [[nodiscard]] int GetDefaultMoneyValue() const;
    [[nodiscard]] engine::Vector3 GetLookPoint() const;
    /// Takes up to `number` items; answers the kind and how many were taken (0 when empty).
    Inventory::ItemStack Buy(int number);
    /// As Buy, and one model jumps from the stand to `animToPos`.
    Inventory::ItemStack Buy(int number, const engine::Vector3& animToPos);
    engine::Routine UpdateVisual(Inventory::InventoryItemData* itemType, float visualDelay);
    void DestroyVisual();
    void UpdateText();
    void Save();
    void Load();

    /// "InvDispSlot" + x + "_" + y + "_" + z + "_", the position truncated toward zero.
    [[nodiscard]] static std::string SaveKeyFor(const engine::Vector3& position);
    /// The key this slot saves under (set when it is created).
    [[nodiscard]] const std::string& SaveKey() const { return _saveKey; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FishAnim();
    void ClaimSaveKey();
    std::string _saveKey;
};

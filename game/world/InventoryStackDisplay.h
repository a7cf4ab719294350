#pragma once
// Shows what a storage holds as a column of item models, one per occupied slot, one unit
// apart in slot order, at the object that carries it (the character). Follows the storage's
// four events while enabled.

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Inventory {

class InventoryStorage;

class InventoryStackDisplay : public engine::Behaviour {
public:
    /// Makes one anchor per storage slot, once.
    void Init();
    // Storage event handlers.
    void Add(int slot);
    void Remove(int slot);
    void UpdateItem(int slot);
    void Moved(std::pair<int, int> slots);
    /// Stacks the anchors of occupied slots one unit apart and tells the animator "IsHolding".
    void PositionUpdate();

    // --- State ---
    std::vector<engine::Ref<engine::SceneObject>> _slots;
    std::vector<engine::Ref<engine::SceneObject>> _display;
    bool _initalized = false;

    // --- Scene data ---
    engine::Ref<InventoryStorage> _storage;
    engine::Ref<engine::Animator> _animator;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] bool ValidSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(_slots.size()); }
    std::vector<std::pair<int, engine::EventToken>> _tokens;  // which event (0..3) and its token
};

}  // namespace Inventory

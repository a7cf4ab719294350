#pragma once
// An inventory item lying in the world: the body of one kind's `worldSpace` template. It can be
// made from a kind at a point, collected into a storage, thrown with a physics impulse and
// highlighted for a second. The human character collects it by walking into it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Outline;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace Inventory {

class InventoryItemData;
class InventoryStorage;

class InventoryItemGameObject : public engine::Behaviour {
public:
    /// Seconds the collected item takes to shrink away before it goes.
    static constexpr float COLLECT_SECONDS = 0.21f;

    /// An instance of the kind's world template at `position`, holding `stack` items; its
    /// collider stays off with `disableCollider`. Null (an error logged) for a kind without a
    /// world template or a template without this component.
    static InventoryItemGameObject* CreateFromData(InventoryItemData* itemData, int stack, const engine::Vector3& position,
                                                   bool disableCollider = false);
    /// Takes kind and count; without a rigid body the collider becomes a trigger.
    void Init(InventoryItemData* itemData, int stack = 1);
    /// Puts the stack into `storage`. True when it took everything: the item shrinks away and
    /// goes. When only part fitted the rest stays here; when nothing fitted nothing changes.
    bool Collect(InventoryStorage* storage);
    /// Pushes the item with `direction` as an impulse, adding a rigid body when it has none.
    void Throw(const engine::Vector3& direction);
    /// Shows the outline for a second.
    void Highlight();

    [[nodiscard]] InventoryItemData* itemData() const;
    [[nodiscard]] int stack() const { return _stack; }

    // --- Scene data ---
    engine::Ref<InventoryItemData> _itemData;
    /// The model that punches and shrinks when collected; may be empty.
    engine::Ref<engine::SceneObject> _itemDisplay;
    int _stack = 1;
    engine::Ref<engine::Outline> _outline;

    // --- State ---
    float _throwtimer = 0.0f;
    engine::Ref<engine::Rigidbody> rb;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Unhighlight();
    bool _collected = false;
};

}  // namespace Inventory

/*
 * Makes world items and hands their stack to a storage when the player touches them. Items come
 * from CreateFromData or are set up by Awake from their registered fields, and both ways go
 * through Init. A touch reaches OnTriggerEnter, which calls Collect; only when the whole stack has
 * fitted does the item shrink and go. Throw turns an item into a solid body moved by physics.
 */
#include "game/world/InventoryItemGameObject.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "services/HapticManager.h"

namespace Inventory {

ISLE_REGISTER_TYPE(InventoryItemGameObject, "Inventory.InventoryItemGameObject") {
    type.Base<engine::Behaviour>()
        .Field("_itemData", &InventoryItemGameObject::_itemData)
        .Field("_itemDisplay", &InventoryItemGameObject::_itemDisplay)
        .Field("_stack", &InventoryItemGameObject::_stack)
        .Field("_outline", &InventoryItemGameObject::_outline);
}

InventoryItemGameObject* InventoryItemGameObject::CreateFromData(InventoryItemData* itemData, int stack,
                                                                 const engine::Vector3& position, bool disableCollider) {
    if (itemData == nullptr || !itemData->worldSpace) {
        engine::Log::Error("InventoryItemGameObject: kind " + (itemData != nullptr ? itemData->id : std::string("(none)")) +
                           " has no world template");
        return nullptr;
    }
    engine::SceneObject* object = engine::Instantiate(*itemData->worldSpace, position, engine::Quaternion::identity());
    auto* item = object != nullptr ? object->GetComponent<InventoryItemGameObject>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error("InventoryItemGameObject: template " + itemData->worldSpace->path() +
                           " has no Inventory.InventoryItemGameObject");
        // A template without the component is removed again, so a failed call leaves no stray
        // object in the scene.
        if (object != nullptr) engine::Destroy(object);
        return nullptr;
    }
    // Replaces whatever kind and count the template carried with the requested ones.
    item->Init(itemData, stack);
    if (auto* collider = object->GetComponent<engine::Collider>()) collider->enabled(!disableCollider);
    return item;
}

InventoryItemData* InventoryItemGameObject::itemData() const { return _itemData.get(); }

void InventoryItemGameObject::Awake() { Init(_itemData.get(), _stack); }

void InventoryItemGameObject::Init(InventoryItemData* itemData, int stack) {
    _itemData = itemData;
    _stack = stack;
    rb = GetComponent<engine::Rigidbody>();
    // Without a rigidbody the collider becomes a trigger, so walking into the item reports a touch
    // instead of blocking the way. An item with a rigidbody keeps its collider as it was set.
    if (!rb) {
        if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger(true);
    }
}

bool InventoryItemGameObject::Collect(InventoryStorage* storage) {
    // A collected item lingers while it shrinks; it must not be counted twice meanwhile.
    if (storage == nullptr || _collected || !_itemData) return false;
    const int left = storage->Modify(_itemData.get(), _stack);
    // Nothing fitted, so the item stays as it is. This also catches a stack of 0, for which no
    // room is needed.
    if (left == _stack) return false;
    if (left > 0) {
        // With a stack of 5 and room for 3, the item stays in the world holding 2. The answer is
        // false here too, so false does not mean that the storage is unchanged.
        _stack = left;
        return false;
    }
    _collected = true;
    TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::MEDIUM_IMPACT);
    if (auto* collider = GetComponent<engine::Collider>()) collider->enabled(false);
    if (engine::SceneObject* display = _itemDisplay.get()) {
        if (auto* collider = display->GetComponent<engine::Collider>()) collider->enabled(false);
        engine::DOPunchScale(display->transform(), {1.2f, 1.2f, 1.2f}, 0.1f, 10, 1.0f);
        engine::DOScale(display->transform(), engine::Vector3::zero(), COLLECT_SECONDS);
    }
    // The same time as the shrinking above, so the object goes as its display reaches zero size.
    engine::Destroy(&sceneObject(), COLLECT_SECONDS);
    return true;
}

void InventoryItemGameObject::Throw(const engine::Vector3& direction) {
    _throwtimer = 10.0f;
    // A body is added only when there is none, so a second throw pushes the same one. It must
    // exist before the force is applied.
    if (!rb) rb = sceneObject().AddComponent<engine::Rigidbody>();
    rb->AddForce(direction, engine::ForceMode::Impulse);
    // The trigger set in Init is undone, so the thrown item collides with the ground and other
    // objects instead of passing through.
    if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger(false);
}

void InventoryItemGameObject::Highlight() {
    if (_outline) _outline->enabled(true);
    // Ends an earlier countdown, so repeated calls keep the outline on until 1 s after the last
    // one. It stops every routine of this component, including any added later.
    StopAllCoroutines();
    StartCoroutine(Unhighlight());
}

engine::Routine InventoryItemGameObject::Unhighlight() {
    engine::RoutineAwaiter wait = engine::WaitForSeconds(1.0f);
    co_await wait;
    if (_outline) _outline->enabled(false);
}

void InventoryItemGameObject::OnTriggerEnter(engine::Collider& other) {
    // Only the human character gathers items; rivals walk through them.
    Player* player = Player::_instance.get();
    // The objects are compared by address, so the touching collider must sit on the player's own
    // object, not on a child.
    if (player == nullptr || &other.sceneObject() != &player->sceneObject()) return;
    // The answer can be ignored: what did not fit stays in the item for a later touch, and Collect
    // itself handles a null storage.
    Collect(Player::GetInventoryStorage());
}

}  // namespace Inventory

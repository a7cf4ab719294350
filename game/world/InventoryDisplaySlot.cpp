/*
 * Keeps the stock of one item kind in a storage, saves its count and shows it as a model and
 * labels. Awake claims a save key, loads the count under it, writes the labels and starts the idle
 * splash, in that order because each of the first three needs the one before. Modify and both Buy
 * calls change the storage and then save, so the saved count follows every change made through
 * them. Live slots share a map of claimed keys, which keeps their counts apart.
 */
#include "game/world/InventoryDisplaySlot.h"

#include <cmath>
#include <charconv>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "game/world/HudBridge.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "services/SaveDataFacade.h"

using Inventory::InventoryItemData;
using Inventory::ItemStack;
using TavikEngine::SaveData::SaveDataFacade;

// displayGo and _saveKey are not registered, as both are filled in at run time.
ISLE_REGISTER_TYPE(InventoryDisplaySlot, "InventoryDisplaySlot") {
    type.Base<engine::Behaviour>()
        .Field("_validItemType", &InventoryDisplaySlot::_validItemType)
        .Field("_textCost", &InventoryDisplaySlot::_textCost)
        .Field("_textCount", &InventoryDisplaySlot::_textCount)
        .Field("_lookPoint", &InventoryDisplaySlot::_lookPoint)
        .Field("_itemDisplayPoint", &InventoryDisplaySlot::_itemDisplayPoint)
        .Field("_lookPointRadius", &InventoryDisplaySlot::_lookPointRadius)
        .Field("_storage", &InventoryDisplaySlot::_storage);
}

namespace {

// Keys claimed by live slots, so two slots never write over each other's count.
std::map<std::string, const InventoryDisplaySlot*>& ClaimedKeys() {
    static std::map<std::string, const InventoryDisplaySlot*> keys;
    return keys;
}
const bool s_registered = engine::Statics::Register([] { ClaimedKeys().clear(); });

// The shortest text that reads back as the same number: 7.5, 12, 0.1.
std::string ShortestText(double value) {
    // The shortest form of a double fits well within 32 characters. to_chars writes no terminator,
    // so the string is built from the end pointer it returns.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

void SwitchOffColliders(engine::SceneObject& item) {
    for (engine::Collider* collider : item.GetComponentsInChildren<engine::Collider>(true)) collider->enabled(false);
}

}  // namespace

std::string InventoryDisplaySlot::SaveKeyFor(const engine::Vector3& position) {
    // Position (7.9, -0.4, 12.2) gives "InvDispSlot7_0_12_". Moving a slot to another whole-number
    // spot changes its key, and a count saved under the old key is no longer found.
    const auto whole = [](float value) { return std::to_string(static_cast<long long>(std::trunc(value))); };
    return std::string(SAVE_KEY_PREFIX) + whole(position.x) + "_" + whole(position.y) + "_" + whole(position.z) + "_";
}

void InventoryDisplaySlot::ClaimSaveKey() {
    (void)s_registered;
    const std::string base = SaveKeyFor(transform().position());
    auto& claimed = ClaimedKeys();
    _saveKey = base;
    // Later slots on the same whole-number spot count on from 2, in the order they are created.
    for (int n = 2; claimed.contains(_saveKey); ++n) _saveKey = base + std::to_string(n);
    if (_saveKey != base) {
        engine::Log::Warning(std::string(DEBUG_LOG_PREFIX) + "Save key " + base + " is already used by another display slot; " +
                             sceneObject().name() + " saves under " + _saveKey);
    }
    claimed[_saveKey] = this;
}

void InventoryDisplaySlot::Awake() {
    ClaimSaveKey();
    Load();
    UpdateText();
    StartCoroutine(FishAnim());
}

void InventoryDisplaySlot::OnDestroy() {
    auto& claimed = ClaimedKeys();
    const auto found = claimed.find(_saveKey);
    // The owner is checked because the map can be cleared while this slot lives, and another slot
    // may have claimed the key since.
    if (found != claimed.end() && found->second == this) claimed.erase(found);
}

std::pair<bool, int> InventoryDisplaySlot::Modify(const ItemStack& itemStack, float /*visualDelay*/) {
    // Kinds are compared by address, not by id. A refusal also carries remainder 0, so callers
    // must test the first value before reading the second, or it would look as if everything had
    // fitted.
    if (!_storage || !_validItemType || itemStack.itemData.get() != _validItemType.get()) return {false, 0};
    const int remainder = _storage->Modify(_validItemType.get(), itemStack.stack);
    Save();
    return {true, remainder};
}

int InventoryDisplaySlot::GetItemCount(int /*slot*/) { return _storage ? _storage->Peek(0).stack : 0; }

int InventoryDisplaySlot::GetDefaultMoneyValue() const {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return _validItemType ? static_cast<int>(std::nearbyint(_validItemType->moneyValueDefault)) : 0;
}

engine::Vector3 InventoryDisplaySlot::GetLookPoint() const {
    if (!_lookPoint) return transform().position();
    const float degrees = static_cast<float>(engine::Random::Range(0, 360));
    // Turns the look point's forward direction by a random whole number of degrees about the
    // vertical axis, giving a point on a circle of _lookPointRadius around it. Repeated calls
    // spread over the circle.
    const engine::Vector3 forward = engine::Quaternion::Euler(0.0f, degrees, 0.0f) * _lookPoint->forward();
    return _lookPoint->position() + forward * _lookPointRadius;
}

ItemStack InventoryDisplaySlot::Buy(int number) {
    // An empty slot has nothing to sell: the answer is none taken.
    if (!_storage || _storage->Peek(0).stack < 1 || !_storage->Peek(0).itemData) return {_validItemType, 0};
    // Copied before the withdrawal, because the kind is still needed for the answer once the
    // storage has changed.
    const ItemStack held = _storage->Peek(0);
    const int remainder = _storage->Modify(held.itemData.get(), -number);
    Save();
    // The remainder of a withdrawal is zero or negative: asking for 5 when 3 are held leaves -2,
    // so 3 were taken.
    return {held.itemData, number + remainder};
}

ItemStack InventoryDisplaySlot::Buy(int number, const engine::Vector3& animToPos) {
    if (!_storage || GetItemCount() < 1) return {_validItemType, 0};
    const int bought = number + _storage->Modify(_validItemType.get(), -number);
    Save();
    // One model flies however many items were bought. It is separate from displayGo, and the count
    // is already saved, so a missing stand or model costs only the animation.
    if (bought >= 1 && _itemDisplayPoint) {
        engine::SceneObject* item = HudBridge::Get().CreateWorldItem(_validItemType.get(), 1, _itemDisplayPoint->position(),
                                                                      _itemDisplayPoint->rotation());
        if (item != nullptr) {
            SwitchOffColliders(*item);
            engine::Sequence moves = engine::Tweens::CreateSequence();
            moves.Append(engine::DOJump(item->transform(), animToPos, 10.0f, 1, 0.5f));
            moves.Append(engine::DOScale(item->transform(), 0.0f, 0.2f));
            // The jump takes 0.5 s and the shrinking 0.2 s one after the other, so the model goes
            // just after the sequence ends at 0.7 s.
            engine::Destroy(item, 0.72f);
        }
    }
    return {_validItemType, bought};
}

engine::Routine InventoryDisplaySlot::UpdateVisual(InventoryItemData* itemType, float visualDelay) {
    // Tested before the wait, so an emptied slot loses its model at once while a filled one waits
    // for visualDelay.
    if (!_storage || _storage->GetItemCount(itemType) < 1) {
        DestroyVisual();
        co_return;
    }
    co_await engine::WaitForSeconds(visualDelay);
    // Looked at after the wait, since another run may have put a model up meanwhile; an existing
    // model splashes instead of being made twice.
    if (displayGo) {
        if (auto* animator = displayGo->GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Splash");
        co_return;
    }
    if (!_itemDisplayPoint) co_return;
    engine::SceneObject* item = HudBridge::Get().CreateWorldItem(itemType, 1, _itemDisplayPoint->position(), _itemDisplayPoint->rotation());
    if (item == nullptr) co_return;
    item->transform().SetParent(_itemDisplayPoint.get());
    item->transform().rotation(_itemDisplayPoint->rotation());
    // Keeps the model on show from being gathered as a world item through its trigger.
    SwitchOffColliders(*item);
    displayGo = item;
}

void InventoryDisplaySlot::DestroyVisual() {
    if (displayGo) engine::Destroy(displayGo.get());
    // The reference is dropped at once, so a later UpdateVisual builds a new model instead of
    // finding the one being destroyed.
    displayGo.reset();
}

void InventoryDisplaySlot::UpdateText() {
    if (_textCost && _validItemType) _textCost->text("<sprite index=0 tint=0>" + ShortestText(_validItemType->moneyValueDefault));
    if (_textCount) {
        const int count = _storage ? _storage->GetItemCount(_validItemType.get()) : 0;
        _textCount->text(std::to_string(count) + "x");
    }
}

void InventoryDisplaySlot::Save() { SaveDataFacade::SetInt(_saveKey, GetItemCount()); }

void InventoryDisplaySlot::Load() {
    if (!SaveDataFacade::HasKey(_saveKey)) return;
    // The saved count is added to what the storage holds, not set, so a second call would add it
    // again. Modify also saves, so if the storage takes less than was saved, the smaller count is
    // written back.
    Modify({_validItemType, SaveDataFacade::GetInt(_saveKey, GetItemCount())}, 0.0f);
}

engine::Routine InventoryDisplaySlot::FishAnim() {
    while (true) {
        co_await engine::WaitForSeconds(engine::Random::Range(5.0f, 20.0f));
        // Going round again leads back to the wait, so a slot without a model costs nothing
        // between checks.
        if (!displayGo) continue;
        if (auto* animator = displayGo->GetComponentInChildren<engine::Animator>(true)) animator->SetTrigger("Splash");
    }
}

/*
 * Turns one storage slot's kind and count into tweens on an icon, a slot image and a count label,
 * and turns drags back into storage changes. Init binds the storage and index that a drop later
 * uses, so it has to run before a drag can move or remove anything. SetItem and Clear write
 * _itemData and _stack; the pointer handlers test _itemData through Reacts and Drags, so an empty
 * slot ignores presses and drags. A drop calls Move or RemoveAt on the storage and leaves the
 * shown kind and count to the next SetItem or Clear.
 */
#include "game/world/InventorySlotUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryItemGameObject.h"
#include "game/world/InventoryStorage.h"
#include "game/world/ScreenLayerUIEffects.h"

namespace Inventory {

// The storage, the slot index and the canvas are not scene data: Init supplies them at run time.
ISLE_REGISTER_TYPE(InventorySlotUI, "Inventory.InventorySlotUI") {
    type.Base<TavikEngine::ButtonUI>()
        .Field("_reactToPointer", &InventorySlotUI::_reactToPointer)
        .Field("_showCountAlways", &InventorySlotUI::_showCountAlways)
        .Field("_slotImage", &InventorySlotUI::_slotImage)
        .Field("_itemImage", &InventorySlotUI::_itemImage)
        .Field("_stackText", &InventorySlotUI::_stackText)
        .Field("_visuals", &InventorySlotUI::_visuals);
}

namespace {

constexpr float kPopSeconds = 0.1f;
constexpr float kPopDelay = 0.2f;
constexpr float kPressSeconds = 0.2f;
constexpr float kPressed = 1.2f;

// A press reaction replaces whatever scale tween the transform was running.
void ScaleTo(engine::Image* image, const engine::Vector3& scale) {
    if (image == nullptr) return;
    engine::Transform& t = image->transform();
    engine::Tweens::Kill(&t, false);
    engine::DOScale(t, scale, kPressSeconds);
}

}  // namespace

// [SECTION] Slot content ------------------------------------------------------------------

void InventorySlotUI::Init(InventoryStorage* storage, int slotIndex, ScreenLayerInventory* /*screen*/) {
    _canvas = _slotImage ? _slotImage->GetComponentInParent<engine::Canvas>(true) : GetComponentInParent<engine::Canvas>(true);
    _storage = storage;
    _slotIndex = slotIndex;
    Clear();
}

// Forgetting the kind makes the next SetItem treat even the same kind as new and pop it in again,
// and a count of 0 makes that next count a rising one.
void InventorySlotUI::Clear() {
    if (engine::Image* icon = _itemImage.get()) {
        engine::Tweens::Kill(icon, false);
        engine::DOFade(*icon, 0.0f, kPopSeconds);
    }
    if (_stackText) _stackText->enabled(false);
    _itemData.reset();
    _stack = 0;
}

void InventorySlotUI::SetItem(InventoryItemData* itemData, int stack, bool animateWoosh) {
    engine::Image* icon = _itemImage.get();
    // More of the same kind skips the pop. A null kind or a count of 0 keeps the shown kind and
    // icon, and only the count below changes.
    if (itemData != _itemData.get() && stack != 0 && itemData != nullptr) {
        _itemData = itemData;
        if (icon != nullptr) {
            icon->sprite(itemData->uiSpace);
            icon->transform().localScale(engine::Vector3::zero());
            // The fade runs on the image and the scale on its transform, so each target needs its
            // own kill; otherwise a fade-out left from Clear would work against the new fade-in.
            engine::Tweens::Kill(icon, false);
            engine::Tweens::Kill(&icon->transform(), false);
            engine::DOScale(icon->transform(), engine::Vector3::one(), kPopSeconds).SetDelay(kPopDelay);
            engine::DOFade(*icon, 1.0f, kPopSeconds).SetDelay(kPopDelay);
        }
    }
    // Compares with the old count, so this must come before _stack is overwritten: 2 to 5 flies
    // one icon, 5 to 2 flies none. The sprite is already the new kind's here.
    if (animateWoosh && _stack < stack) {
        ScreenLayerUIEffects* effects = ScreenLayerUIEffects::_pInstance();
        engine::Camera* mainCamera = engine::Camera::main();
        engine::Transform* character = Player::GetTransform();
        if (effects != nullptr && icon != nullptr && mainCamera != nullptr && character != nullptr) {
            // The two ends need different cameras: the character stands in the world seen by the
            // main camera, the slot lies on the canvas.
            const engine::Vector3 from = mainCamera->WorldToScreenPoint(character->position());
            const engine::Vector2 to = engine::RectTransformUtility::WorldToScreenPoint(
                CanvasCamera(), _slotImage ? _slotImage->transform().position() : transform().position());
            effects->ItemCollectEffect(icon->sprite(), {100.0f, 100.0f, 0.0f}, {from.x, from.y}, to, 1.0f, 0.2f, 0.05f);
        }
    }
    _stack = stack;
    if (_stackText) {
        _stackText->text(std::to_string(stack));
        // Without _showCountAlways the label starts at a count of 2.
        _stackText->enabled(stack > 1 || _showCountAlways);
    }
}

// Needs a call per frame until the slide is done. At 60 frames a second a step is 1200 / 60 = 20
// units, so the 300 units take 15 steps.
void InventorySlotUI::Show(bool show) {
    engine::SceneObject* visuals = _visuals.get();
    if (visuals == nullptr) return;
    engine::Transform& t = visuals->transform();
    const float step = SLIDE_SPEED * engine::Time::deltaTime();
    engine::Vector3 at = t.localPosition();
    if (show) {
        if (!sceneObject().activeSelf()) {
            sceneObject().SetActive(true);
            at = {SLIDE_OUT_X, at.y, 0.0f};
        }
        if (at.x > 0.0f) at.x -= step;
        // The last step may overshoot, for example from 10 to -10, and is pulled back to exactly
        // 0.
        if (at.x < 0.0f) at = {0.0f, at.y, 0.0f};
    } else {
        // Tested before moving, so the object is switched off one call after the view has reached
        // or passed SLIDE_OUT_X.
        if (at.x >= SLIDE_OUT_X) {
            sceneObject().SetActive(false);
            return;
        }
        at.x += step;
    }
    t.localPosition(at);
}

const engine::Camera* InventorySlotUI::CanvasCamera() const {
    const engine::Canvas* canvas = _canvas.get();
    return canvas != nullptr ? canvas->rootCanvas()->eventCamera() : nullptr;
}

// [SECTION] Pointer -----------------------------------------------------------------------

bool InventorySlotUI::Reacts(const engine::PointerEventData& eventData) const {
    return _reactToPointer && !eventData.dragging && _itemData;
}

// Leaves out the dragging test of Reacts, which would refuse the very events of a running drag.
bool InventorySlotUI::Drags() const { return _reactToPointer && _itemData; }

void InventorySlotUI::OnPointerClick(engine::PointerEventData& /*eventData*/) {}

void InventorySlotUI::OnPointerDown(engine::PointerEventData& eventData) {
    if (Reacts(eventData)) ScaleTo(_itemImage.get(), {kPressed, kPressed, 1.0f});
}

void InventorySlotUI::OnPointerUp(engine::PointerEventData& eventData) {
    if (!Reacts(eventData)) return;
    ScaleTo(_itemImage.get(), engine::Vector3::one());
    ScaleTo(_slotImage.get(), engine::Vector3::one());
}

void InventorySlotUI::OnPointerEnter(engine::PointerEventData& eventData) {
    if (Reacts(eventData)) ScaleTo(_slotImage.get(), {kPressed, kPressed, 1.0f});
}

void InventorySlotUI::OnPointerExit(engine::PointerEventData& eventData) {
    if (Reacts(eventData)) ScaleTo(_slotImage.get(), engine::Vector3::one());
}

void InventorySlotUI::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
    if (!Drags()) return;
    // The hover scale is undone here because Reacts turns away pointer exit and pointer up while a
    // drag runs.
    ScaleTo(_slotImage.get(), engine::Vector3::one());
    ScaleTo(_itemImage.get(), {kPressed, kPressed, kPressed});
}

void InventorySlotUI::OnDrag(engine::PointerEventData& eventData) {
    if (!Drags() || !_itemImage || !_slotImage) return;
    const auto* plane = dynamic_cast<const engine::RectTransform*>(&_slotImage->transform());
    if (plane == nullptr) return;
    // Projects the pointer onto the slot image's plane, so the icon follows the finger within the
    // canvas. Without a point it stays where it was.
    const auto point = engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*plane, eventData.position, CanvasCamera());
    if (point) _itemImage->transform().position(*point);
}

void InventorySlotUI::OnEndDrag(engine::PointerEventData& eventData) {
    if (!Drags()) return;
    engine::RaycastHit hit;
    bool hitWorld = false;
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Ray ray = camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0.0f});
        hitWorld = engine::Physics::Raycast(ray, hit, THROW_RAY_LENGTH, THROW_LAYER_MASK);
    }
    InventorySlotUI* target = nullptr;
    if (engine::SceneObject* under = eventData.pointerCurrentRaycast.gameObject.get()) {
        target = under->GetComponentInParent<InventorySlotUI>();
    }
    // A slot under the pointer wins over the world behind it. Dropping on an occupied slot,
    // including this one, changes nothing, since only a count of 0 accepts a move.
    if (hitWorld && target == nullptr) {
        ThrowStack(hit.point, eventData.delta);
    } else if (target != nullptr && _storage && _storage->Peek(target->_slotIndex).stack == 0) {
        _storage->Move(_slotIndex, target->_slotIndex);
    }
    // The icon goes home whatever happened.
    if (engine::Image* icon = _itemImage.get()) {
        ScaleTo(icon, engine::Vector3::one());
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&icon->transform())) rect->anchoredPosition({0.0f, 0.0f});
    }
}

void InventorySlotUI::ThrowStack(const engine::Vector3& point, const engine::Vector2& pointerDelta) {
    // Copied before RemoveAt, whose removed event may lead to Clear on this view and so wipe both
    // fields.
    InventoryItemData* kind = _itemData.get();
    const int count = _stack;
    if (_storage) _storage->RemoveAt(_slotIndex);
    engine::Log::Info("InventorySlotUI OnEndDrag");
    if (InventoryItemGameObject* item = InventoryItemGameObject::CreateFromData(kind, count, point)) {
        // Sideways pointer movement becomes x and vertical movement becomes z, with a fixed lift
        // of 1: a delta of (8, 3) gives the impulse (8, 1, 3), so a faster swipe throws harder.
        item->Throw({pointerDelta.x, 1.0f, pointerDelta.y});
    }
}

}  // namespace Inventory

#pragma once
// One slot of the inventory HUD. The inventory layer makes one per storage slot and tells it
// when its slot fills, changes or empties. The view pops its icon in, flies an icon from the
// character to itself when items arrive, slides in and out, reacts to touches, and lets the
// player drag its stack onto an empty slot (a move) or out into the world (a throw).

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "presentation/ButtonUI.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class SceneObject;
class TextLabel;
}  // namespace engine

class ScreenLayerInventory;

namespace Inventory {

class InventoryItemData;
class InventoryStorage;

class InventorySlotUI : public TavikEngine::ButtonUI {
public:
    /// Physics layers a dragged stack may be thrown onto (layer 9 only).
    static constexpr int THROW_LAYER_MASK = 512;
    /// Longest throw ray from the camera, world units.
    static constexpr float THROW_RAY_LENGTH = 1000.0f;
    /// Local x of a slot slid out of view, and the slide speed in units per second.
    static constexpr float SLIDE_OUT_X = 300.0f;
    static constexpr float SLIDE_SPEED = 1200.0f;

    /// Binds the view to one storage slot and clears it. `screen` is not used.
    void Init(InventoryStorage* storage, int slotIndex, ScreenLayerInventory* screen);
    /// Shows a kind and count. A new kind pops its icon in; with `animateWoosh` a rising
    /// count flies one icon from the character to the slot.
    void SetItem(InventoryItemData* itemData, int stack, bool animateWoosh = true);
    /// Fades the icon out and forgets kind and count (the sprite stays).
    void Clear();
    /// Slides the view in (true) or out (false) by one frame's step.
    void Show(bool show);

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    [[nodiscard]] int slotIndex() const { return _slotIndex; }

    // --- State ---
    engine::Ref<InventoryItemData> _itemData;
    int _stack = 0;
    int _slotIndex = 0;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<InventoryStorage> _storage;

    // --- Scene data ---
    bool _reactToPointer = true;
    /// The count label shows a count of 1 too.
    bool _showCountAlways = false;
    engine::Ref<engine::Image> _slotImage;
    /// The item icon; the finger drags it.
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::TextLabel> _stackText;
    /// The part that slides in and out.
    engine::Ref<engine::SceneObject> _visuals;

private:
    /// The pointer guard of the press and hover reactions.
    [[nodiscard]] bool Reacts(const engine::PointerEventData& eventData) const;
    /// The drag reactions: pointer handling on and a kind shown.
    [[nodiscard]] bool Drags() const;
    [[nodiscard]] const engine::Camera* CanvasCamera() const;
    void ThrowStack(const engine::Vector3& point, const engine::Vector2& pointerDelta);
};

}  // namespace Inventory

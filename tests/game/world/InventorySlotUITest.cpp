/*
 * Tests the inventory slot views: the icon's pop and flight when items arrive, the count label,
 * and where a dragged stack ends up. The fixture builds a small world by hand, with an overlay
 * canvas, the effects layer, a camera above a floor and a three-slot storage bound to the
 * inventory layer. Changes made to the storage reach the views through that layer. Drags are fed
 * straight into the slot's handlers, and the object under the pointer at release decides between a
 * move, nothing and a throw.
 */
#include "game/world/InventorySlotUI.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryItemGameObject.h"
#include "game/world/InventoryStorage.h"
#include "game/world/ScreenLayerInventory.h"
#include "game/world/ScreenLayerUIEffects.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using Inventory::InventoryItemData;
using Inventory::InventoryItemGameObject;
using Inventory::InventorySlotUI;
using Inventory::InventoryStorage;

namespace {

using uitest::MakeUi;

// Goes through the UI objects by their RectTransform and compares names, which is how the tests
// count flying icons.
int CountNamed(const std::string& name) {
    int count = 0;
    for (engine::RectTransform* rect : engine::FindObjectsOfType<engine::RectTransform>()) {
        count += rect->sceneObject().name() == name ? 1 : 0;
    }
    return count;
}

// Slot views of the shipped template on an overlay canvas, with the flying-icon layer, a
// camera looking straight down on a floor in the throw layer, and the character beside it.
class InventorySlotUITest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        shell = InventoryStorage::FindItemData("Shell");
        pearl = InventoryStorage::FindItemData("Pearl");

        engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
        // The main camera is found by this tag, and a throw needs it to cast its ray.
        camera->tag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().position({0.0f, 20.0f, 0.0f});
        // A quarter turn about x points the view straight down from 20 units up.
        camera->transform().rotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        floor = engine::SceneObject::Create("Floor");
        floor->layer(9);
        // The box is 1 unit high and centred at -0.5, so its top lies exactly at y = 0, where
        // throws are expected to land.
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size({60.0f, 1.0f, 60.0f});
        engine::SceneObject* character = engine::SceneObject::Create("Player");
        character->transform().position({-30.0f, 1.0f, -30.0f});  // far from the throws
        character->AddComponent<engine::CharacterController>();
        character->AddComponent<Player>();

        engine::SceneObject* canvas = MakeUi("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        effects = MakeUi("UIEffects", &canvas->transform())->AddComponent<ScreenLayerUIEffects>();
        effects->RegisterScreen();
        layer = MakeUi("Inventory", &canvas->transform())->AddComponent<ScreenLayerInventory>();
        layer->_inventorySlotPrefab = engine::Resources::LoadTemplate("Templates/HUD/InventorySlot");
        storage = engine::SceneObject::Create("Storage")->AddComponent<InventoryStorage>();
        // Sized before Init hands the storage to the layer; the tests use slots 0 to 2.
        storage->_storageSize = 3;
        layer->Init(storage);
        runtime.StepFrames(1);
    }

    InventorySlotUI* Slot(int i) const { return layer->GetSlot(i); }

    // Drags slot `from`'s icon and lets go at the screen centre over `over` (a UI object or null).
    void DragAndDrop(InventorySlotUI* from, engine::SceneObject* over, Vector2 delta = {3.0f, -2.0f}) {
        engine::PointerEventData data;
        data.position = {270.0f, 480.0f};
        data.delta = delta;
        from->OnBeginDrag(data);
        data.dragging = true;
        from->OnDrag(data);
        // Null stands for a release with no UI under the pointer, which the slot treats as a drop
        // over the world.
        data.pointerCurrentRaycast.gameObject = over;
        from->OnEndDrag(data);
    }

    InventoryItemData* shell = nullptr;
    InventoryItemData* pearl = nullptr;
    engine::SceneObject* floor = nullptr;
    ScreenLayerUIEffects* effects = nullptr;
    ScreenLayerInventory* layer = nullptr;
    InventoryStorage* storage = nullptr;
};

TEST_F(InventorySlotUITest, ANewKindPopsInAndARisingCountFliesOneIcon) {
    storage->Modify(shell, 1);
    engine::Image* icon = Slot(0)->_itemImage.get();
    EXPECT_EQ(icon->sprite(), shell->uiSpace);
    // The icon gets its sprite at once but stays at scale 0 until the pop begins.
    EXPECT_EQ(icon->transform().localScale(), Vector3::zero());
    EXPECT_EQ(CountNamed("ItemCollectEffect"), 1);
    runtime.StepSeconds(0.19);
    EXPECT_EQ(icon->transform().localScale(), Vector3::zero()) << "the pop waits 0.2 s";
    // Now 0.39 s after the change: the pop is complete, yet the flying icon still has 0.01 s to
    // go.
    runtime.StepSeconds(0.2);
    EXPECT_EQ(icon->transform().localScale(), Vector3::one());
    EXPECT_FLOAT_EQ(icon->color().a, 1.0f);
    runtime.StepSeconds(0.05);
    EXPECT_EQ(CountNamed("ItemCollectEffect"), 0) << "an icon goes 0.4 s after it set off";

    storage->Modify(shell, 1);  // same kind, more of it
    // The first icon is already gone, so this one belongs to the second change alone.
    EXPECT_EQ(CountNamed("ItemCollectEffect"), 1);
    EXPECT_EQ(icon->transform().localScale(), Vector3::one()) << "no second pop";
}

TEST_F(InventorySlotUITest, TheCountShowsFromTwoUnlessAlwaysAsked) {
    InventorySlotUI* slot = Slot(0);
    // The last argument turns the flight off, so the label can be tested without any icons.
    slot->SetItem(pearl, 1, false);
    EXPECT_FALSE(slot->_stackText->enabled());
    slot->SetItem(pearl, 2, false);
    EXPECT_TRUE(slot->_stackText->enabled());
    EXPECT_EQ(slot->_stackText->text(), "2");
    slot->_showCountAlways = true;
    slot->SetItem(pearl, 1, false);
    EXPECT_TRUE(slot->_stackText->enabled());
    EXPECT_EQ(slot->_stackText->text(), "1");
    EXPECT_EQ(CountNamed("ItemCollectEffect"), 0) << "no flight without the woosh";
}

TEST_F(InventorySlotUITest, DraggingOntoAnEmptySlotMovesTheStack) {
    storage->Modify(shell, 2);
    // Lets the pop and the first flying icon finish; otherwise that icon would spoil the zero
    // count after the move.
    runtime.StepSeconds(0.5);
    DragAndDrop(Slot(0), &Slot(2)->_slotImage->sceneObject());
    // The stack is moved whole in the storage, and the views on both sides follow it.
    EXPECT_EQ(storage->Peek(0).stack, 0);
    EXPECT_EQ(storage->Peek(2).itemData.get(), shell);
    EXPECT_EQ(storage->Peek(2).stack, 2);
    EXPECT_EQ(Slot(0)->_itemData.get(), nullptr);
    EXPECT_EQ(Slot(2)->_itemData.get(), shell);
    EXPECT_EQ(CountNamed("ItemCollectEffect"), 0) << "a move flies nothing";
    EXPECT_EQ(engine::FindObjectsOfType<InventoryItemGameObject>().size(), 0u);
    auto* home = static_cast<engine::RectTransform*>(&Slot(0)->_itemImage->transform());
    // The icon itself was dragged along, so it must return to the middle of its slot for the next
    // item.
    EXPECT_EQ(home->anchoredPosition(), Vector2(0.0f, 0.0f)) << "the dragged icon goes home";
}

TEST_F(InventorySlotUITest, DroppingOnAnOccupiedSlotChangesNothing) {
    storage->Modify(shell, 1);
    storage->Modify(pearl, 1);
    DragAndDrop(Slot(0), &Slot(1)->_slotImage->sceneObject());
    // Letting go over the icon's own slot counts as occupied too, so the stack neither moves nor
    // is thrown.
    DragAndDrop(Slot(0), &Slot(0)->_itemImage->sceneObject());  // its own slot
    EXPECT_EQ(storage->Peek(0).itemData.get(), shell);
    EXPECT_EQ(storage->Peek(1).itemData.get(), pearl);
    EXPECT_EQ(engine::FindObjectsOfType<InventoryItemGameObject>().size(), 0u);
}

TEST_F(InventorySlotUITest, DroppingOverTheWorldThrowsTheWholeStackOntoTheThrowLayer) {
    storage->Modify(shell, 4);
    // Released at the screen centre, with the floor straight below the camera.
    DragAndDrop(Slot(0), nullptr, {6.0f, -4.0f});
    EXPECT_EQ(storage->Peek(0).stack, 0);
    EXPECT_EQ(Slot(0)->_itemData.get(), nullptr);
    const auto thrown = engine::FindObjectsOfType<InventoryItemGameObject>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->itemData(), shell);
    EXPECT_EQ(thrown[0]->stack(), 4) << "one item stands for the whole stack";
    EXPECT_NEAR(thrown[0]->transform().position().y, 0.0f, 1e-3f) << "made where the ray met the floor";
    EXPECT_NE(thrown[0]->rb.get(), nullptr);
    bool logged = false;
    // Searches the whole log, since other messages may come before or after this one.
    for (const engine::LogEntry& entry : engine::Log::Captured()) logged |= entry.message == "InventorySlotUI OnEndDrag";
    EXPECT_TRUE(logged);
}

TEST_F(InventorySlotUITest, AFloorOutsideTheThrowLayerTakesNoThrow) {
    // The floor is still there but no longer in the layer that the throw ray looks for, so the ray
    // finds no landing point.
    floor->layer(0);
    storage->Modify(shell, 2);
    DragAndDrop(Slot(0), nullptr);
    // Without a landing point the stack stays in its slot; taking it out first would lose the
    // items.
    EXPECT_EQ(storage->Peek(0).stack, 2);
    EXPECT_EQ(engine::FindObjectsOfType<InventoryItemGameObject>().size(), 0u);
}

}  // namespace

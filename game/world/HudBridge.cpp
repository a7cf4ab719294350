#include "game/world/HudBridge.h"

#include <cmath>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/world/CurrencyController.h"
#include "engine/render/Camera.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryItemGameObject.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/ScreenLayerUIEffects.h"

namespace {

// A panel with a canvas group fades by its alpha and stays findable by name; one without it
// is switched on and off.
void StandInSetPanelShown(const std::string& name, bool shown) {
    // The HUD's pop-up layer fades its panels; the stand-in serves scenes without it.
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) {
        if ((shown ? groups->ShowElement(name) : groups->HideElement(name)).first) return;
    }
    engine::SceneObject* panel = engine::SceneObject::Find(name);
    if (panel == nullptr) return;
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) {
        group->alpha(shown ? 1.0f : 0.0f);
        group->interactable(shown);
        group->blocksRaycasts(shown);
    } else {
        panel->SetActive(shown);
    }
}

engine::Button* FindButton(const std::string& name) {
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) {
        if (auto [found, button] = groups->GetButton(name); found) return button;
    }
    engine::SceneObject* object = engine::SceneObject::Find(name);
    return object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
}

const bool s_registered = engine::Statics::Register([] { HudBridge::UseStandIns(); });

}  // namespace

HudBridge::Calls& HudBridge::Get() {
    static Calls calls;
    static bool ready = false;
    if (!ready) {
        ready = true;
        UseStandIns();
    }
    return calls;
}

void HudBridge::UseStandIns() {
    (void)s_registered;
    Calls& c = Get();
    c.SetPanelShown = StandInSetPanelShown;
    c.AddButtonListener = [](const std::string& name, std::function<void()> listener) -> engine::EventToken {
        engine::Button* button = FindButton(name);
        return button != nullptr ? button->onClick().AddListener(std::move(listener)) : 0;
    };
    c.RemoveButtonListener = [](const std::string& name, engine::EventToken token) {
        if (engine::Button* button = FindButton(name)) button->onClick().RemoveListener(token);
    };
    // An auto-collected burst pays whole coins: the value over the share, rounded up.
    c.CoinBurst = [](const CoinBurstRequest& request) {
        if (request.gold <= 0.0 || request.goldPerCoin <= 0.0) return;
        CurrencyController::AddMoney(std::ceil(request.gold / request.goldPerCoin) * request.goldPerCoin);
    };
    // Both ends are world objects seen by the game camera (the character and a quest giver).
    c.ItemCollectEffect = [](std::shared_ptr<engine::Sprite> sprite, engine::Transform* from, engine::Transform* to, int count) {
        ScreenLayerUIEffects* effects = ScreenLayerUIEffects::_pInstance();
        if (effects == nullptr) return;
        engine::Camera* camera = engine::Camera::main();
        effects->ItemCollectEffect(std::move(sprite), {10.0f, 10.0f, 0.0f}, from, camera, to, camera, static_cast<float>(count));
    };
    c.SetCelebrationParticles = [](bool on) {
        if (ScreenLayerUIEffects* effects = ScreenLayerUIEffects::_pInstance()) effects->SetCelebrationParticles(on);
    };
    c.ShowRequest = [](engine::Component* bubble, const Quests::QuestData&, const std::vector<Inventory::ItemStack>&, int, int, bool) {
        if (bubble != nullptr && !Get().hideAllBubbles) bubble->sceneObject().SetActive(true);
    };
    c.HideBubble = [](engine::Component* bubble) {
        if (bubble != nullptr) bubble->sceneObject().SetActive(false);
    };
    c.IsBubbleHidden = [](engine::Component* bubble) { return bubble == nullptr || !bubble->sceneObject().activeSelf(); };
    c.hideAllBubbles = false;
    c.CreateWorldItem = [](Inventory::InventoryItemData* kind, int count, const engine::Vector3& position,
                         const engine::Quaternion& rotation) -> engine::SceneObject* {
        if (kind == nullptr) return nullptr;
        // A kind with its world template shows its model; a bare kind gets a plain object.
        if (kind->worldSpace) {
            Inventory::InventoryItemGameObject* made = Inventory::InventoryItemGameObject::CreateFromData(kind, count, position, true);
            if (made == nullptr) return nullptr;
            made->transform().rotation(rotation);
            return &made->sceneObject();
        }
        engine::SceneObject* item = engine::SceneObject::Create(kind->id);
        item->transform().position(position);
        item->transform().rotation(rotation);
        return item;
    };
}

/*
 * Fills one table of calls with lambdas that forward to the screen layers, coin bursts, speech
 * bubbles and world items. Callers fetch the table through Get, which fills it on first use, and
 * may overwrite single entries; UseGameCalls puts them all back. The lambdas look up the layer
 * singletons at each call rather than keeping pointers, so the table can be filled before those
 * layers exist, and a missing layer turns a call into nothing or a 0 token.
 */
#include "game/world/HudBridge.h"

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/CoinExplosion.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryItemGameObject.h"
#include "game/world/QuestData.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/ScreenLayerUIEffects.h"

namespace {

ScreenLayerDynamicGroups* Groups() { return ScreenLayerDynamicGroups::_pInstance(); }
ScreenLayerUIEffects* Effects() { return ScreenLayerUIEffects::_pInstance(); }

engine::Button* FindButton(const std::string& name) {
    ScreenLayerDynamicGroups* groups = Groups();
    return groups != nullptr ? groups->GetButton(name).second : nullptr;
}

// When Statics runs this callback the table is refilled, so a replaced call does not outlive that
// reset.
const bool s_registered = engine::Statics::Register([] { HudBridge::UseGameCalls(); });

}  // namespace

HudBridge::Calls& HudBridge::Get() {
    static Calls calls;
    static bool ready = false;
    if (!ready) {
        // Set before the call below, because UseGameCalls calls Get itself: with the flag still
        // false the two would call each other without end.
        ready = true;
        UseGameCalls();
    }
    return calls;
}

void HudBridge::UseGameCalls() {
    (void)s_registered;
    Calls& c = Get();
    c.SetPanelShown = [](const std::string& name, bool shown) {
        // The casts to void give both branches of the conditional the same type, whatever
        // ShowElement and HideElement return.
        if (ScreenLayerDynamicGroups* groups = Groups()) shown ? (void)groups->ShowElement(name) : (void)groups->HideElement(name);
    };
    c.AddButtonListener = [](const std::string& name, std::function<void()> listener) -> engine::EventToken {
        engine::Button* button = FindButton(name);
        return button != nullptr ? button->onClick().AddListener(std::move(listener)) : 0;
    };
    // The button is looked up again by name, so the token must come back with the name it was
    // added under; an absent button is passed over.
    c.RemoveButtonListener = [](const std::string& name, engine::EventToken token) {
        if (engine::Button* button = FindButton(name)) button->onClick().RemoveListener(token);
    };
    c.CoinBurst = [](const CoinBurstRequest& request) {
        if (request.prefab == nullptr) return;
        engine::SceneObject* burst = engine::Instantiate(*request.prefab, request.position, engine::Quaternion::identity());
        auto* explosion = burst != nullptr ? burst->GetComponent<CoinExplosion>() : nullptr;
        if (explosion == nullptr) {
            engine::Log::Error("[HudBridge] the coin burst template has no CoinExplosion");
            return;
        }
        // The coin value is cut to a whole number here: the default 10.0 passes as 10, and 12.9
        // would pass as 12.
        explosion->Burst(request.gold, static_cast<int>(request.goldPerCoin), request.scale, true, 0.0f);
    };
    c.ItemCollectEffect = [](std::shared_ptr<engine::Sprite> icon, engine::Transform* from, engine::Transform* to, int count) {
        ScreenLayerUIEffects* effects = Effects();
        if (effects == nullptr || count <= 0) return;
        engine::Camera* camera = engine::Camera::main();
        effects->ItemCollectEffect(std::move(icon), engine::Vector3(10.0f, 10.0f, 0.0f), from, camera, to, camera,
                                   static_cast<float>(count), 0.2f, 0.05f);
    };
    c.SetCelebrationParticles = [](bool on) {
        if (ScreenLayerUIEffects* effects = Effects()) effects->SetCelebrationParticles(on);
    };
    c.ShowRequest = [](SpeechBubble* bubble, const Quests::QuestData& quest, const std::vector<Inventory::ItemStack>& progress,
                       int gold, int treasure, bool onlyUpdate) {
        if (bubble == nullptr) return;
        const SpeechBubble::Request request{quest.questType == Quests::QuestType::Sell, quest.saleMultiplierCoin};
        bubble->ShowRequest(request, progress, gold, treasure, onlyUpdate);
    };
    c.HideBubble = [](SpeechBubble* bubble) {
        if (bubble != nullptr) bubble->Hide();
    };
    // A null bubble counts as hidden, so a caller that waits for the bubble to close is not held
    // up by a missing one.
    c.IsBubbleHidden = [](SpeechBubble* bubble) { return bubble == nullptr || bubble->GetStatus() == SpeechBubble::DisplayStatus::Hidden; };
    c.CreateWorldItem = [](Inventory::InventoryItemData* kind, int count, const engine::Vector3& position,
                           const engine::Quaternion& rotation) -> engine::SceneObject* {
        // The last argument switches the collider off. Creation takes no rotation, so it is set
        // afterwards, once the item is known to exist.
        auto* item = Inventory::InventoryItemGameObject::CreateFromData(kind, count, position, true);
        if (item == nullptr) return nullptr;
        item->transform().rotation(rotation);
        return &item->sceneObject();
    };
}

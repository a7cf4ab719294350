/*
 * Indexes the pop-up panels and buttons by object name, then shows, hides or returns them by that
 * name. Lookups read only the dictionaries, so they find nothing until OnNewScreensRegistered has
 * run. A panel's interactable flag doubles as its shown state.
 */
#include "game/world/ScreenLayerDynamicGroups.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/FadeTweens.h"

ISLE_REGISTER_TYPE(ScreenLayerDynamicGroups, "ScreenLayerDynamicGroups") {
    type.Base<TavikEngine::ScreenBase<>>()
        .Field("_uiElements", &ScreenLayerDynamicGroups::_uiElements)
        .Field("_uiButtons", &ScreenLayerDynamicGroups::_uiButtons);
}

void ScreenLayerDynamicGroups::OnNewScreensRegistered() {
    ScreenBase::OnNewScreensRegistered();
    for (const engine::Ref<engine::CanvasGroup>& panel : _uiElements) {
        if (!panel) continue;
        // If two panels share a name the later one replaces the earlier, though both are hidden.
        // Running this again also hides an open panel at once, without a fade.
        _uiElementDictionary[panel->sceneObject().name()] = panel;
        panel->interactable(false);
        panel->alpha(0.0f);
    }
    for (const engine::Ref<engine::Button>& button : _uiButtons) {
        if (button) _uiButtonDictionary[button->sceneObject().name()] = button;
    }
}

std::pair<bool, engine::CanvasGroup*> ScreenLayerDynamicGroups::ShowElement(const std::string& elementName) {
    auto [found, panel] = GetElement(elementName);
    if (!found) return {false, nullptr};
    // Interactable marks a shown panel, so a second show starts no second fade.
    if (!panel->interactable()) engine::DOFade(*panel, 1.0f, FADE_SECONDS);
    panel->interactable(true);
    panel->blocksRaycasts(true);
    return {true, panel};
}

std::pair<bool, engine::CanvasGroup*> ScreenLayerDynamicGroups::HideElement(const std::string& elementName) {
    auto [found, panel] = GetElement(elementName);
    if (!found) return {false, nullptr};
    // The flag must be tested before the next line clears it, or no fade would start. Input stops
    // immediately while the panel is still fading.
    if (panel->interactable()) engine::DOFade(*panel, 0.0f, FADE_SECONDS);
    panel->interactable(false);
    panel->blocksRaycasts(false);
    return {true, panel};
}

std::pair<bool, engine::CanvasGroup*> ScreenLayerDynamicGroups::GetElement(const std::string& elementName) const {
    const auto it = _uiElementDictionary.find(elementName);
    // An entry whose panel is gone counts as not found, so a true result comes with a usable
    // pointer.
    if (it == _uiElementDictionary.end() || !it->second) return {false, nullptr};
    return {true, it->second.get()};
}

std::pair<bool, engine::Button*> ScreenLayerDynamicGroups::GetButton(const std::string& elementName) const {
    const auto it = _uiButtonDictionary.find(elementName);
    if (it == _uiButtonDictionary.end() || !it->second) return {false, nullptr};
    return {true, it->second.get()};
}

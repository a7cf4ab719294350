#pragma once
// The HUD layer holding the game's pop-up panels and their buttons, set up in scene data.
// Other code shows, hides and fetches them by their object names.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/ScreenBase.h"

class ScreenLayerDynamicGroups : public TavikEngine::ScreenBase<ScreenLayerDynamicGroups> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLayerGameButtons] ";
    /// Seconds a panel takes to fade in or out.
    static constexpr float FADE_SECONDS = 0.2f;

    /// Fades a registered panel in when it is hidden, then lets it take input. (false, null)
    /// for a name no panel carries.
    std::pair<bool, engine::CanvasGroup*> ShowElement(const std::string& elementName);
    /// Fades a registered panel out when it is shown, then stops it taking input.
    std::pair<bool, engine::CanvasGroup*> HideElement(const std::string& elementName);
    [[nodiscard]] std::pair<bool, engine::CanvasGroup*> GetElement(const std::string& elementName) const;
    [[nodiscard]] std::pair<bool, engine::Button*> GetButton(const std::string& elementName) const;

    // --- Scene data ---
    std::vector<engine::Ref<engine::CanvasGroup>> _uiElements;
    std::vector<engine::Ref<engine::Button>> _uiButtons;

protected:
    /// Registers the panels (hidden, not interactable) and the buttons by object name.
    void OnNewScreensRegistered() override;

private:
    std::map<std::string, engine::Ref<engine::CanvasGroup>> _uiElementDictionary;
    std::map<std::string, engine::Ref<engine::Button>> _uiButtonDictionary;
};

/*
 * Builds a page's buttons and turns a click into an action or a page change. Construction takes
 * the next number from the owning page for the id, and the label is either stored or read from a
 * provider. While drawing, the host supplies the grid cell and text style, and a click goes
 * through Press, which may change the host's page stack before the label is drawn.
 */
#include "devtools/menu/TavikDebugMenuButton.h"

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"

TavikDebugMenuButton::TavikDebugMenuButton(TavikDebugMenu& parentMenu, std::string buttonText, Action onPress)
    : _parentMenu(&parentMenu), _buttonId(parentMenu.GenerateButtonId()), _buttonText(std::move(buttonText)),
      _onPress(std::move(onPress)) {}

TavikDebugMenuButton::TavikDebugMenuButton(TavikDebugMenu& parentMenu, TextProvider getButtonText, Action onPress)
    : _parentMenu(&parentMenu), _buttonId(parentMenu.GenerateButtonId()), _getButtonText(std::move(getButtonText)),
      _onPress(std::move(onPress)) {}

// The label is read before the pointer is moved away: members initialise in declaration order, and
// _buttonText is declared ahead of _navigateToOnPress.
TavikDebugMenuButton::TavikDebugMenuButton(TavikDebugMenu& parentMenu, std::shared_ptr<TavikDebugMenu> navigateToOnPress)
    : _parentMenu(&parentMenu), _buttonId(parentMenu.GenerateButtonId()),
      _buttonText(navigateToOnPress ? navigateToOnPress->_pDebugMenuName() : std::string()),
      _navigateToOnPress(std::move(navigateToOnPress)) {}

// Without a provider the stored label stays as it is.
void TavikDebugMenuButton::RefreshButtonText() {
    if (_getButtonText) _buttonText = _getButtonText();
}

void TavikDebugMenuButton::Press() {
    // A press can rebuild the page below (going back) and so drop this page and button:
    // both stay alive until the press is over.
    std::shared_ptr<TavikDebugMenuButton> self = weak_from_this().lock();
    std::shared_ptr<TavikDebugMenu> page = _parentMenu->weak_from_this().lock();
    if (_onPress) {
        _onPress();
    } else if (_navigateToOnPress) {
        if (TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance()) host->NavigateTo(_navigateToOnPress);
    }
    // Read after the action, so a label that reports a setting shows its new value.
    RefreshButtonText();
}

void TavikDebugMenuButton::OnGUI(int buttonIndex) {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    const engine::Rect cell = host->GetButtonPosition(buttonIndex, _parentMenu);
    if (engine::GUI::Button(cell, engine::GUIContent::none(), engine::GUI::skin()->button)) Press();
    // Drawn over an empty button, so the text uses the host's scaled style instead of the skin's.
    engine::GUI::Label(cell, engine::GUIContent(_buttonText), host->_buttonTextStyle);
}

std::string TavikDebugMenuButton::ToString() const { return _buttonId + " [TavikDebugMenuButton]"; }

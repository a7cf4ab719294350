/*
 * Shows two texts side by side, each scrolling on its own. OnPreShow must set the two halves
 * before RefreshText runs, because the text heights depend on their widths; the base page's Show
 * calls them in that order. RefreshText then stores both texts with their measured rectangles, and
 * DrawInfoText draws from these without calling the providers.
 */
#include "devtools/TavikDebugMenu_TwoInfoColumns.h"

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/gui/GUI.h"

TavikDebugMenu_TwoInfoColumns::TavikDebugMenu_TwoInfoColumns(std::string menuName) : TavikDebugMenu(std::move(menuName), false) {}

void TavikDebugMenu_TwoInfoColumns::AddInfoTextFunction(TextProvider textAreaFunction, TextProvider secondTextAreaFunction,
                                                        bool addTextRefreshButton) {
    // Passing false keeps the base from adding a refresh button of its own, so one call adds at
    // most one. The button below calls the virtual RefreshText and thus renews both columns.
    TavikDebugMenu::AddInfoTextFunction(std::move(textAreaFunction), false);
    _secondColoumTextFunction = std::move(secondTextAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Refresh Info"), [this] { RefreshText(); }));
    }
}

void TavikDebugMenu_TwoInfoColumns::OnPreShow() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    const engine::Rect area = host->_pInfoTextDisplayArea();
    // An area 800 wide at x = 10 gives two halves of 400, the right one starting at x = 410.
    const float half = area.width * 0.5f;
    _leftSide = engine::Rect(area.x, area.y, half, area.height);
    _rightSide = engine::Rect(area.x + half, area.y, half, area.height);
}

void TavikDebugMenu_TwoInfoColumns::RefreshText() {
    if (_secondColoumTextFunction) {
        _secondColumnDebugInfo = _secondColoumTextFunction();
        _hasDefinedSecondColoumn = true;
    }
    // Fills _debugText, which the left column is measured from below.
    TavikDebugMenu::RefreshText();
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    // Room for the scroll bar and padding is taken off before the height is calculated, so that
    // text is measured at the width it is drawn with. A half of 400 with a bar of 16 and padding
    // of 4 leaves 380.
    const float narrow = host->_pScrollBarWidth() + TavikDebugMenuManager::TEXT_AREA_PADDING;
    auto content = [&](const engine::Rect& side, const std::string& text) {
        engine::Rect rect = side;
        rect.width -= narrow;
        rect.height = host->_infoTextStyle.CalcHeight(engine::GUIContent(text), rect.width);
        return rect;
    };
    _leftTextContentRect = content(_leftSide, _debugText);
    _rightTextContentRect = content(_rightSide, _secondColumnDebugInfo);
}

void TavikDebugMenu_TwoInfoColumns::DrawInfoText() {
    if (!_hasTextDefined) return;
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    // Content rectangles are placed at the view's corner: the view scrolls its own space.
    auto column = [&](const engine::Rect& side, engine::Vector2& scroll, const engine::Rect& contentRect, const std::string& text) {
        const engine::Rect local(0.0f, 0.0f, contentRect.width, contentRect.height);
        scroll = engine::GUI::BeginScrollView(side, scroll, local);
        engine::GUI::Label(local, engine::GUIContent(text), host->_infoTextStyle);
        engine::GUI::EndScrollView();
    };
    column(_leftSide, _leftScrollPosition, _leftTextContentRect, _debugText);
    if (_hasDefinedSecondColoumn) column(_rightSide, _rightScrollPosition, _rightTextContentRect, _secondColumnDebugInfo);
}

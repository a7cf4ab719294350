/*
 * Runs a debug page: a grid of buttons, an info area and the hooks for showing and hiding. Show
 * prepares the layout, the text and the buttons, and OnGUI then draws from that stored state on
 * each pass. AddButton and RemoveButton keep the button area's rectangle in step with the list,
 * while RefreshText does the same for the text and its size. Positions and styles come from the
 * manager instance; without one, nothing is drawn.
 */
#include "devtools/menu/TavikDebugMenu.h"

#include <algorithm>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUISkin.h"

namespace {
// These grid dimensions stand in while there is no manager to ask.
constexpr int kDefaultColumns = 6;
constexpr int kDefaultRows = 4;
}  // namespace

TavikDebugMenu::TavikDebugMenu(std::string menuName, bool continuouslyRefreshInfoText)
    : _debugMenuName(std::move(menuName)), _continuouslyRefreshInfoText(continuouslyRefreshInfoText) {
    // Added first, so the back button takes cell 0 of the grid.
    AddBackButton();
}

TavikDebugMenu::~TavikDebugMenu() = default;

void TavikDebugMenu::AddBackButton() {
    // The label is passed as a provider, not as a fixed string, so it can follow an override set
    // after construction.
    AddButton(std::make_shared<TavikDebugMenuButton>(
        *this, TavikDebugMenuButton::TextProvider([this] { return _pBackButtonText(); }),
        [] { TavikDebugMenuManager::NavigateBack(); }));
}

std::string TavikDebugMenu::_pBackButtonText() const {
    return _overrideBackButtonText.empty() ? std::string("...") : _overrideBackButtonText;
}

int TavikDebugMenu::_pColumnCount() const {
    if (_isSingleColumn) return 1;
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    return host ? host->_pButtonColumnCountDefault() : kDefaultColumns;
}

int TavikDebugMenu::_pRowCount() const {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    return host ? host->_pButtonRowCountDefault() : kDefaultRows;
}

// Runs the provider anew and leaves the stored _debugText alone; a page without a provider gives
// nullopt.
std::optional<std::string> TavikDebugMenu::_pInfoText() const {
    if (!_refreshTextAreaFunction) return std::nullopt;
    return _refreshTextAreaFunction();
}

// Puts a fixed text through the normal RefreshText, overrides included, by swapping the provider
// for a moment. The text lasts until the next RefreshText with a real provider; nullopt counts as
// an empty text, not as none.
void TavikDebugMenu::_pInfoText(std::optional<std::string> text) {
    TextProvider previous = std::move(_refreshTextAreaFunction);
    _refreshTextAreaFunction = [value = text.value_or("")] { return value; };
    RefreshText();
    _refreshTextAreaFunction = std::move(previous);
}

void TavikDebugMenu::AddButton(const std::shared_ptr<TavikDebugMenuButton>& newButton) {
    if (!newButton || std::find(_debugMenuButtons.begin(), _debugMenuButtons.end(), newButton) != _debugMenuButtons.end()) {
        return;
    }
    _debugMenuButtons.push_back(newButton);
    RefreshButtonRect();
    // Show has already notified its buttons by now, so one that joins a visible page is told here.
    if (_isShowing) newButton->OnShow();
}

void TavikDebugMenu::RemoveButton(const std::shared_ptr<TavikDebugMenuButton>& button) {
    auto it = std::find(_debugMenuButtons.begin(), _debugMenuButtons.end(), button);
    if (it == _debugMenuButtons.end()) return;
    _debugMenuButtons.erase(it);
    RefreshButtonRect();
}

void TavikDebugMenu::RemoveAllButtons() {
    while (!_debugMenuButtons.empty()) RemoveButton(_debugMenuButtons.back());
    // The list is empty at this point, so the back button gets cell 0 again.
    AddBackButton();
}

// Compares addresses and returns the first match. A null argument finds the first button that has
// no page to navigate to.
std::shared_ptr<TavikDebugMenuButton> TavikDebugMenu::FindButtonByNavigateTo(const TavikDebugMenu* navigateToMenu) const {
    for (const auto& button : _debugMenuButtons) {
        if (button->_pNavigateToOnPress().get() == navigateToMenu) return button;
    }
    return nullptr;
}

// Stores the provider without running it; the text changes at the next RefreshText.
void TavikDebugMenu::AddInfoTextFunction(TextProvider textAreaFunction, bool addTextRefreshButton) {
    _refreshTextAreaFunction = std::move(textAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Refresh Info"), [this] { RefreshText(); }));
    }
}

// OnPreShow goes first so that a derived page can set up areas that RecalculateSizes relies on, as
// the two-column page does. The depth is stored before OnShown and the event, so listeners can
// read it.
void TavikDebugMenu::Show(int menuDepth) {
    OnPreShow();
    _isShowing = true;
    RecalculateSizes();
    // Copy: a button's label provider may not change the list, but a derived page might.
    auto buttons = _debugMenuButtons;
    for (const auto& button : buttons) button->OnShow();
    _menuDepth = menuDepth;
    OnShown();
    _onShown.Invoke(*this);
}

// The state is cleared before the hook and the event run, so both already see a hidden page with
// depth -1.
void TavikDebugMenu::Hide() {
    _isShowing = false;
    _menuDepth = -1;
    OnHidden();
    _onHidden.Invoke(*this);
}

// Uses the page name of the moment, so a page that renames itself gives later ids another prefix.
std::string TavikDebugMenu::GenerateButtonId() { return _debugMenuName + "_Button_" + std::to_string(_buttonIdGenerator._pNew()); }

void TavikDebugMenu::RefreshButtonRect() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;  // laid out when first shown with a host
    // Starts from cell 0 even with an empty list, then grows to enclose the cell of each further
    // button. Cells of 100 by 50 at (0, 0), (100, 0) and (0, 50) give a rectangle of 200 by 100.
    _buttonRect = host->GetButtonPosition(0, this);
    for (std::size_t i = 1; i < _debugMenuButtons.size(); ++i) {
        engine::Rect cell = host->GetButtonPosition(static_cast<int>(i), this);
        _buttonRect = engine::Rect::MinMaxRect(std::min(_buttonRect.xMin(), cell.xMin()), std::min(_buttonRect.yMin(), cell.yMin()),
                                               std::max(_buttonRect.xMax(), cell.xMax()), std::max(_buttonRect.yMax(), cell.yMax()));
    }
    _buttonRect.width -= host->_pScrollBarWidth() + TavikDebugMenuManager::TEXT_AREA_PADDING;
}

// Without a provider the old text stays and is measured again. The manager's area, less the scroll
// bar and padding, remains as the rectangle only while no text is defined; _drawInfoAreaGUI
// receives it then.
void TavikDebugMenu::RefreshText() {
    if (_refreshTextAreaFunction) {
        _debugText = _refreshTextAreaFunction();
        _hasTextDefined = true;
    }
    if (const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance()) {
        _textContentRect = host->_pInfoTextDisplayArea();
        _textContentRect.width -= host->_pScrollBarWidth() + TavikDebugMenuManager::TEXT_AREA_PADDING;
    }
    if (_hasTextDefined) {
        const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
        const engine::GUIStyle& style = host ? host->_infoTextStyle : engine::GUI::skin()->label;
        const engine::Vector2 size = style.CalcSize(engine::GUIContent(_debugText));
        // A text measured at 240 gets a width of 241, one unit to spare.
        _textContentRect.width = size.x + 1.0f;
        _textContentRect.height = size.y;
    }
}

void TavikDebugMenu::RecalculateSizes() {
    _infoScrollPosition = engine::Vector2();
    _buttonScrollPosition = engine::Vector2();
    RefreshText();
    RefreshButtonRect();
}

void TavikDebugMenu::OnGUI() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    // A button may pop or rebuild this page: it stays alive until the pass is drawn.
    const std::shared_ptr<TavikDebugMenu> self = weak_from_this().lock();
    engine::GUI::Label(host->_pMenuTitleArea(), engine::GUIContent(_debugMenuName), host->_titleTextStyle);
    DrawButtons();
    DrawInfoText();
    // Runs after drawing, so the new text and its size appear together in the next pass.
    if (_continuouslyRefreshInfoText) RefreshText();
}

void TavikDebugMenu::DrawButtons() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    _buttonScrollPosition = engine::GUI::BeginScrollView(host->_pMenuButtonArea(), _buttonScrollPosition, _buttonRect);
    engine::GUI::enabled(true);
    // A snapshot: an action may add, remove or replace this page's buttons.
    const std::vector<std::shared_ptr<TavikDebugMenuButton>> buttons = _debugMenuButtons;
    // The snapshot also keeps a pressed button alive while its own action removes it from the
    // page, as the object inspector's buttons do.
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->OnGUI(static_cast<int>(i));
    engine::GUI::enabled(false);
    const engine::Color colour = engine::GUI::color();
    engine::GUI::color(engine::Color(colour.r, colour.g, colour.b, 0.5f));
    // Fills the unused cells with disabled, half-transparent blanks. With 6 columns, 4 rows and 5
    // buttons, cells 5 to 23 are filled; with 24 buttons or more there are none.
    const int cells = _pColumnCount() * _pRowCount();
    for (int i = static_cast<int>(buttons.size()); i < cells; ++i) {
        engine::GUI::Button(host->GetButtonPosition(i, this), engine::GUIContent::none());
    }
    // Colour is shared GUI state, so the saved one must be put back or whatever is drawn next
    // would stay half transparent.
    engine::GUI::color(colour);
    engine::GUI::enabled(true);
    engine::GUI::EndScrollView();
}

void TavikDebugMenu::DrawInfoText() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;
    engine::GUILayout::BeginArea(host->_pInfoTextDisplayArea());
    _infoScrollPosition = engine::GUILayout::BeginScrollView(_infoScrollPosition);
    // A defined text, even an empty one, takes precedence over the custom drawing callback. The
    // label uses the size stored by RefreshText, so _debugText has to change through that method
    // to fit.
    if (_hasTextDefined) {
        engine::GUILayout::Label(engine::GUIContent(_debugText), host->_infoTextStyle,
                                 {engine::GUILayout::Width(_textContentRect.width), engine::GUILayout::Height(_textContentRect.height)});
    } else if (_drawInfoAreaGUI) {
        _drawInfoAreaGUI(_textContentRect, host->_infoTextStyle);
    }
    engine::GUILayout::EndScrollView();
    engine::GUILayout::EndArea();
}

#include "devtools/menu/TavikDebugMenu.h"

#include <algorithm>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"

namespace {
constexpr int kDefaultColumns = 6;
constexpr int kDefaultRows = 4;
}  // namespace

TavikDebugMenu::TavikDebugMenu(std::string menuName, bool continuouslyRefreshInfoText)
    : _debugMenuName(std::move(menuName)), _continuouslyRefreshInfoText(continuouslyRefreshInfoText) {
    AddBackButton();
}

TavikDebugMenu::~TavikDebugMenu() = default;

void TavikDebugMenu::AddBackButton() {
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

std::optional<std::string> TavikDebugMenu::_pInfoText() const {
    if (!_refreshTextAreaFunction) return std::nullopt;
    return _refreshTextAreaFunction();
}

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
    AddBackButton();
}

std::shared_ptr<TavikDebugMenuButton> TavikDebugMenu::FindButtonByNavigateTo(const TavikDebugMenu* navigateToMenu) const {
    for (const auto& button : _debugMenuButtons) {
        if (button->_pNavigateToOnPress().get() == navigateToMenu) return button;
    }
    return nullptr;
}

void TavikDebugMenu::AddInfoTextFunction(TextProvider textAreaFunction, bool addTextRefreshButton) {
    _refreshTextAreaFunction = std::move(textAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Refresh Info"), [this] { RefreshText(); }));
    }
}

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

void TavikDebugMenu::Hide() {
    _isShowing = false;
    _menuDepth = -1;
    OnHidden();
    _onHidden.Invoke(*this);
}

std::string TavikDebugMenu::GenerateButtonId() { return _debugMenuName + "_Button_" + std::to_string(_buttonIdGenerator._pNew()); }

void TavikDebugMenu::RefreshButtonRect() {
    const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    if (!host) return;  // laid out when first shown with a host
    _buttonRect = host->GetButtonPosition(0, this);
    for (std::size_t i = 1; i < _debugMenuButtons.size(); ++i) {
        engine::Rect cell = host->GetButtonPosition(static_cast<int>(i), this);
        _buttonRect = engine::Rect::MinMaxRect(std::min(_buttonRect.xMin(), cell.xMin()), std::min(_buttonRect.yMin(), cell.yMin()),
                                               std::max(_buttonRect.xMax(), cell.xMax()), std::max(_buttonRect.yMax(), cell.yMax()));
    }
    _buttonRect.width -= host->_pScrollBarWidth() + TavikDebugMenuManager::TEXT_AREA_PADDING;
}

void TavikDebugMenu::RefreshText() {
    if (_refreshTextAreaFunction) {
        _debugText = _refreshTextAreaFunction();
        _hasTextDefined = true;
    }
    if (const TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance()) {
        _textContentRect = host->_pInfoTextDisplayArea();
        _textContentRect.width -= host->_pScrollBarWidth() + TavikDebugMenuManager::TEXT_AREA_PADDING;
    }
    // The GUI layer sizes the rectangle to the measured text when it draws.
}

void TavikDebugMenu::RecalculateSizes() {
    _infoScrollPosition = engine::Vector2();
    _buttonScrollPosition = engine::Vector2();
    RefreshText();
    RefreshButtonRect();
}

void TavikDebugMenu::OnGUI() {
    DrawButtons();
    DrawInfoText();
    if (_continuouslyRefreshInfoText) RefreshText();
}

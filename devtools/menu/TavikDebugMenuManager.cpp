#include "devtools/menu/TavikDebugMenuManager.h"

#include <algorithm>
#include <cmath>

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"

namespace {

struct HostState {
    TavikDebugMenuManager* instance = nullptr;
    // Outlives hosts: pages register before the first scene exists.
    std::vector<std::shared_ptr<TavikDebugMenu>> rootMenus;
    engine::Event<TavikDebugMenu&> onBuildMainMenu;
};

HostState& State() {
    static HostState state;
    return state;
}

const bool s_registered = engine::Statics::Register([] {
    State().instance = nullptr;
    State().rootMenus.clear();
    State().onBuildMainMenu.Clear();
});

float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

}  // namespace

ISLE_REGISTER_TYPE(TavikDebugMenuManager, "TavikDebugMenuManager") {
    type.Base<engine::Behaviour>()
        .Field("_virtualScreenHeight", &TavikDebugMenuManager::_virtualScreenHeight)
        .Field("_buttonColoumns", &TavikDebugMenuManager::_buttonColoumns)
        .Field("_buttonRows", &TavikDebugMenuManager::_buttonRows)
        .Field("_holdTimeToShowMenu", &TavikDebugMenuManager::_holdTimeToShowMenu)
        .Field("_buttonSpacing", &TavikDebugMenuManager::_buttonSpacing)
        .Field("_scrollBarWidth", &TavikDebugMenuManager::_scrollBarWidth);
}

// ---- static root list ----

TavikDebugMenuManager* TavikDebugMenuManager::_pInstance() { return State().instance; }

void TavikDebugMenuManager::RegisterRootDebugMenu(const std::shared_ptr<TavikDebugMenu>& newRootMenu) {
    auto& roots = State().rootMenus;
    if (!newRootMenu || std::find(roots.begin(), roots.end(), newRootMenu) != roots.end()) return;
    roots.push_back(newRootMenu);
}

bool TavikDebugMenuManager::HasRootDebugMenu(std::string_view menuName) {
    const auto& roots = State().rootMenus;
    return std::any_of(roots.begin(), roots.end(), [&](const auto& m) { return m->_pDebugMenuName() == menuName; });
}

void TavikDebugMenuManager::UnregisterRootDebugMenu(std::string_view menuName) {
    auto& roots = State().rootMenus;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& m) { return m->_pDebugMenuName() == menuName; });
    if (it != roots.end()) roots.erase(it);
}

void TavikDebugMenuManager::UnregisterRootDebugMenu(const std::shared_ptr<TavikDebugMenu>& rootMenu) {
    auto& roots = State().rootMenus;
    auto it = std::find(roots.begin(), roots.end(), rootMenu);
    if (it != roots.end()) roots.erase(it);
}

const std::vector<std::shared_ptr<TavikDebugMenu>>& TavikDebugMenuManager::_pRootMenus() { return State().rootMenus; }

void TavikDebugMenuManager::NavigateBack() {
    if (TavikDebugMenuManager* host = State().instance) host->NavigateToPrevious();
}

engine::Event<TavikDebugMenu&>& TavikDebugMenuManager::_pOnBuildMainMenu() { return State().onBuildMainMenu; }

// ---- lifecycle ----

void TavikDebugMenuManager::Awake() {
    if (State().instance && State().instance != this) {
        engine::Log::Error(std::string(LOG_TAG) + "Singleton instance already exists");
        engine::Destroy(this);
        return;
    }
    State().instance = this;
    engine::DontDestroyOnLoad(&sceneObject());
}

void TavikDebugMenuManager::Start() {
    if (State().instance != this) return;
    (void)_pMainMenu();
    RecalculateMenuSizes();
}

void TavikDebugMenuManager::OnDestroy() {
    if (State().instance == this) State().instance = nullptr;
}

// ---- navigation ----

const std::shared_ptr<TavikDebugMenu>& TavikDebugMenuManager::_pMainMenu() {
    if (!_mainMenu) _mainMenu = std::make_shared<TavikDebugMenu>("MAIN DEBUG MENU");
    return _mainMenu;
}

void TavikDebugMenuManager::NavigateTo(const std::shared_ptr<TavikDebugMenu>& newDebugMenu) {
    if (!newDebugMenu) return;
    _navigationStack.push_back(newDebugMenu);
    ShowMenu(newDebugMenu, false);
}

void TavikDebugMenuManager::NavigateToPrevious() {
    if (_navigationStack.empty()) return;
    std::shared_ptr<TavikDebugMenu> top = _navigationStack.back();  // alive until its Hide is done
    top->Hide();
    _navigationStack.pop_back();
    if (!_navigationStack.empty()) {
        std::shared_ptr<TavikDebugMenu> below = _navigationStack.back();
        ShowMenu(below, true);
    }
}

void TavikDebugMenuManager::ShowMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool) {
    auto it = std::find(_navigationStack.begin(), _navigationStack.end(), menu);
    menu->Show(static_cast<int>(it - _navigationStack.begin()));
}

void TavikDebugMenuManager::HideMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool isNavigateBack) {
    if (isNavigateBack && menu) menu->Hide();
}

void TavikDebugMenuManager::ExitAllMenus() {
    while (!_navigationStack.empty()) NavigateToPrevious();
}

void TavikDebugMenuManager::OnShow() {
    const std::shared_ptr<TavikDebugMenu>& main = _pMainMenu();
    main->RemoveAllButtons();
    State().onBuildMainMenu.Invoke(*main);
    // Copy: opening a page must not see pages registered while the list is walked.
    auto roots = State().rootMenus;
    for (const auto& root : roots) main->AddButton(std::make_shared<TavikDebugMenuButton>(*main, root));
    NavigateTo(main);
}

void TavikDebugMenuManager::UpdateMenuTimer(float realDeltaSeconds, bool launchInputHeld) {
    if (!_navigationStack.empty()) {
        if (ScreenHeight() != _lastScreenHeight || ScreenWidth() != _lastScreenWidth) RecalculateMenuSizes();
        _menuTimer = 0.0f;
        return;
    }
    _menuTimer += realDeltaSeconds;
    if (!launchInputHeld) _menuTimer = 0.0f;
    if (_menuTimer > _holdTimeToShowMenu) OnShow();
}

// ---- layout ----

float TavikDebugMenuManager::_pVirtualSizeScale() const { return ScreenHeight() / _virtualScreenHeight; }

float TavikDebugMenuManager::_pScrollBarWidth() const {
    return std::floor(ScreenHeight() / _virtualScreenHeight * _scrollBarWidth);
}

int TavikDebugMenuManager::ColumnsOf(const TavikDebugMenu* menu) const { return menu ? menu->_pColumnCount() : _buttonColoumns; }
int TavikDebugMenuManager::RowsOf(const TavikDebugMenu* menu) const { return menu ? menu->_pRowCount() : _buttonRows; }

float TavikDebugMenuManager::GetButtonWidth(const TavikDebugMenu* menu) const {
    const int columns = ColumnsOf(menu);
    return (_menuButtonArea.width - _buttonSpacing * static_cast<float>(columns + 1)) / static_cast<float>(columns);
}

float TavikDebugMenuManager::GetButtonHeight(const TavikDebugMenu* menu) const {
    const int rows = RowsOf(menu);
    return (_menuButtonArea.height - _buttonSpacing * static_cast<float>(rows + 1)) / static_cast<float>(rows);
}

engine::Rect TavikDebugMenuManager::GetButtonPosition(int position, const TavikDebugMenu* menu) const {
    const int columns = ColumnsOf(menu);
    const float width = GetButtonWidth(menu);
    const float height = GetButtonHeight(menu);
    return {_buttonSpacing + (width + _buttonSpacing) * static_cast<float>(position % columns),
            _buttonSpacing + (height + _buttonSpacing) * static_cast<float>(position / columns), width, height};
}

engine::Rect TavikDebugMenuManager::DecimaltoScreenRect(const engine::Rect& decimalRect) {
    return {decimalRect.x * ScreenWidth(), decimalRect.y * ScreenHeight(), decimalRect.width * ScreenWidth(),
            decimalRect.height * ScreenHeight()};
}

void TavikDebugMenuManager::RecalculateMenuSizes() {
    _menuTitleArea = DecimaltoScreenRect(_titleArea);
    _menuInfoDisplayArea = DecimaltoScreenRect(_infoDisplayArea);
    _menuButtonArea = DecimaltoScreenRect(_buttonArea);
    const auto pad = static_cast<float>(TEXT_AREA_PADDING);
    _infoTextDisplayArea = {_menuInfoDisplayArea.x + pad, _menuInfoDisplayArea.y + pad, _menuInfoDisplayArea.width - 2 * pad,
                            _menuInfoDisplayArea.height - 2 * pad};
    // Font sizes and scroll-bar thickness follow in the GUI layer, from _pVirtualSizeScale.
    auto stack = _navigationStack;
    for (const auto& page : stack) page->RecalculateSizes();
    _lastScreenWidth = ScreenWidth();
    _lastScreenHeight = ScreenHeight();
}

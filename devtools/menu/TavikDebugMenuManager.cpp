/*
 * Runs the debug menu from a stack of open pages, on top of static state that pages can fill
 * before a host exists. A host claims the instance slot in Awake and builds its font, pages and
 * layout in Start. After that Update decides when to open the menu or lay it out again, and OnGUI
 * draws the page at the back of the stack. Opening rebuilds the main page from the event's
 * listeners and the root list, then pushes it. Navigation changes the stack first and then shows a
 * page, since a page's depth is looked up there.
 */
#include "devtools/menu/TavikDebugMenuManager.h"

#include <algorithm>
#include <cmath>

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiFont.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"

namespace {

struct HostState {
    TavikDebugMenuManager* instance = nullptr;
    // Outlives hosts: pages register before the first scene exists.
    std::vector<std::shared_ptr<TavikDebugMenu>> rootMenus;
    engine::Event<TavikDebugMenu&> onBuildMainMenu;
};

// A function-local static is built on first call, so other static initialisers can register pages
// whatever order they run in.
HostState& State() {
    static HostState state;
    return state;
}

// The reset drops the root pages and the event's listeners as well as the host pointer, so both
// must be registered again afterwards.
const bool s_registered = engine::Statics::Register([] {
    State().instance = nullptr;
    State().rootMenus.clear();
    State().onBuildMainMenu.Clear();
});

// Program wiring, not run state: kept across the statics reset.
TavikDebugMenuManager::BuiltInPages& BuiltIns() {
    static TavikDebugMenuManager::BuiltInPages builder;
    return builder;
}

// Rounds down to whole pixels: a base of 14 on a 1080-pixel-high screen gives 1080 / 768 * 14 =
// 19.69, so 19.
int ScaledFontSize(float screenHeight, float virtualHeight, float base) {
    return static_cast<int>(std::floor(screenHeight / virtualHeight * base));
}

float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

}  // namespace

namespace {
// Areas in scene data as [x, y, width, height], fractions of the screen.
engine::Vector4 ToVector(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }
// The vector's z and w carry width and height, not a second corner.
engine::Rect ToRect(const engine::Vector4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

ISLE_REGISTER_TYPE(TavikDebugMenuManager, "TavikDebugMenuManager") {
    using M = TavikDebugMenuManager;
    type.Base<engine::Behaviour>()
        .Property<engine::Vector4>("_titleArea", [](const M& m) { return ToVector(m._titleArea); },
                                   [](M& m, const engine::Vector4& v) { m._titleArea = ToRect(v); })
        .Property<engine::Vector4>("_infoDisplayArea", [](const M& m) { return ToVector(m._infoDisplayArea); },
                                   [](M& m, const engine::Vector4& v) { m._infoDisplayArea = ToRect(v); })
        .Property<engine::Vector4>("_buttonArea", [](const M& m) { return ToVector(m._buttonArea); },
                                   [](M& m, const engine::Vector4& v) { m._buttonArea = ToRect(v); })
        .Field("_virtualScreenHeight", &TavikDebugMenuManager::_virtualScreenHeight)
        .Field("_buttonColoumns", &TavikDebugMenuManager::_buttonColoumns)
        .Field("_buttonRows", &TavikDebugMenuManager::_buttonRows)
        .Field("_holdTimeToShowMenu", &TavikDebugMenuManager::_holdTimeToShowMenu)
        .Field("_buttonSpacing", &TavikDebugMenuManager::_buttonSpacing)
        .Field("_scrollBarWidth", &TavikDebugMenuManager::_scrollBarWidth);
}

// ---- static root list ----

TavikDebugMenuManager* TavikDebugMenuManager::_pInstance() { return State().instance; }

// Null and already listed pages are ignored. Pages are compared by pointer, so two different pages
// with the same title can both be listed.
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

void TavikDebugMenuManager::SetBuiltInPages(BuiltInPages builder) { BuiltIns() = std::move(builder); }

bool TavikDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen() { return IsMenuLaunchInputHeld_TouchScreen(engine::Input::touchCount()); }

bool TavikDebugMenuManager::IsMenuLaunchInputHeld_Keyboard() { return engine::Input::GetKey(engine::KeyCode::F12); }

// ---- lifecycle ----

TavikDebugMenuManager::TavikDebugMenuManager() {
    // Base sizes for the 768-pixel virtual screen; light text on the dark veil.
    _titleTextStyle.fontSize = 22;
    _titleTextStyle.alignment = engine::TextAnchor::MiddleCenter;
    _titleTextStyle.normal.textColor = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
    _titleTextStyle.wordWrap = true;
    _infoTextStyle.fontSize = 14;
    _infoTextStyle.normal.textColor = engine::Color::white();
    _infoTextStyle.wordWrap = true;
    _infoTextStyle.richText = true;
    _buttonTextStyle.fontSize = 13;
    _buttonTextStyle.alignment = engine::TextAnchor::MiddleCenter;
    _buttonTextStyle.normal.textColor = engine::Color::white();
    _buttonTextStyle.wordWrap = true;
    _buttonTextStyle.padding = engine::RectOffset(4, 4, 2, 2);
    // Each host makes its own skin, so the fill and the scroll-bar sizes set on it later do not
    // touch the skin the rest of the program draws with.
    _debugMenuSkin = engine::GUISkin::CreateDefault();
    _debugMenuSkin->name = "DebugMenuSkin";
    // The area boxes sit behind the text: dark enough to read over a bright game.
    for (engine::GUIStyleState* state : {&_debugMenuSkin->box.normal, &_debugMenuSkin->box.hover, &_debugMenuSkin->box.active}) {
        state->fill = engine::Color(0.06f, 0.06f, 0.08f, 0.85f);
    }
}

TavikDebugMenuManager::~TavikDebugMenuManager() = default;

// The first host wins. A later one reports an error and destroys itself without taking the slot,
// and the instance checks in Start, Update and OnGUI keep it idle.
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
    Initialise();
}

// Runs once per host. The order matters: the builder comes before the main page is asked for, so a
// page it sets is kept and the plain one is made only when none was set. The layout comes last
// because it overwrites the font sizes that are saved just before it.
void TavikDebugMenuManager::Initialise() {
    if (_initialised) return;
    _initialised = true;
    _monoSpaceFont = engine::GuiFont::CreateDynamicFontFromOSFont(MONOSPACE_FONT_NAME, _infoTextStyle.fontSize);
    _infoTextStyle.font = _monoSpaceFont;
    if (BuiltIns()) BuiltIns()(*this);
    (void)_pMainMenu();
    _blackPixel = engine::Texture2D::Create(1, 1, "DebugMenuVeil");
    _blackPixel->SetPixel(0, 0, engine::Color::black());
    _blackPixel->Apply();
    // Saves the unscaled sizes. Every layout scales from these, so repeated screen changes do not
    // multiply the scale. Until they are set they are -1, and RecalculateMenuSizes leaves the
    // fonts alone.
    _titleTextFontHeight = static_cast<float>(_titleTextStyle.fontSize);
    _infoTextFontHeight = static_cast<float>(_infoTextStyle.fontSize);
    _buttonTextFont = static_cast<float>(_buttonTextStyle.fontSize);
    RecalculateMenuSizes();
}

// The timer update also runs while a page is open, because it is what notices a changed screen
// size.
void TavikDebugMenuManager::Update() {
    if (State().instance != this) return;
    // A desktop has no three fingers: F12 opens the menu at once.
    if (_navigationStack.empty() && engine::Input::GetKeyDown(engine::KeyCode::F12)) {
        OnShow();
        return;
    }
    // Unscaled time keeps the hold working when the game's time is slowed or paused.
    UpdateMenuTimer(engine::Time::unscaledDeltaTime(), IsMenuLaunchInputHeld_TouchScreen());
}

void TavikDebugMenuManager::OnGUI() {
    if (State().instance != this || _navigationStack.empty()) return;
    // The page may pop itself or rebuild the stack from a button: it stays alive while it draws.
    const std::shared_ptr<TavikDebugMenu> top = _navigationStack.back();
    const int depth = engine::GUI::depth();
    engine::GUI::depth(-1000);  // in front of every other OnGUI
    engine::Color colour = engine::GUI::color();
    engine::GUI::color(engine::Color(colour.r, colour.g, colour.b, 0.75f));
    // The veil is drawn at 0.75 alpha, then alpha goes to 1 so that the boxes and the page are not
    // faded with it. The boxes come before the page because later draws cover earlier ones.
    engine::GUI::DrawTexture(engine::Rect(0.0f, 0.0f, ScreenWidth(), ScreenHeight()), _blackPixel.get());
    engine::GUI::color(engine::Color(colour.r, colour.g, colour.b, 1.0f));
    const std::shared_ptr<engine::GUISkin> previousSkin = engine::GUI::skin();
    engine::GUI::skin(_debugMenuSkin);
    engine::GUI::Box(_menuTitleArea, engine::GUIContent::none());
    engine::GUI::Box(_menuInfoDisplayArea, engine::GUIContent::none());
    engine::GUI::Box(_menuButtonArea, engine::GUIContent::none());
    top->OnGUI();
    // Skin and depth are shared by all immediate-mode code, so the values saved above are put
    // back.
    engine::GUI::skin(previousSkin);
    engine::GUI::depth(depth);
}

void TavikDebugMenuManager::OnDestroy() {
    // A rejected second host must not clear the slot of the one still running.
    if (State().instance == this) State().instance = nullptr;
}

// ---- navigation ----

const std::shared_ptr<TavikDebugMenu>& TavikDebugMenuManager::_pMainMenu() {
    if (!_mainMenu) _mainMenu = std::make_shared<TavikDebugMenu>("MAIN DEBUG MENU");
    return _mainMenu;
}

void TavikDebugMenuManager::_pMainMenu(std::shared_ptr<TavikDebugMenu> mainMenu) { _mainMenu = std::move(mainMenu); }

// The push comes before the show because ShowMenu finds the depth by searching the stack: with two
// pages open, a new page lands at index 2. The page below gets no Hide call.
void TavikDebugMenuManager::NavigateTo(const std::shared_ptr<TavikDebugMenu>& newDebugMenu) {
    if (!newDebugMenu) return;
    _navigationStack.push_back(newDebugMenu);
    ShowMenu(newDebugMenu, false);
}

// The page is hidden while still on the stack, then popped. The one uncovered gets a full Show
// again, which refreshes its labels and text. Popping the last page closes the menu, and an empty
// stack is left alone.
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

// The flag is unused. A page stacked twice gets the depth of its lower place, and one that is not
// stacked gets the stack's size.
void TavikDebugMenuManager::ShowMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool) {
    auto it = std::find(_navigationStack.begin(), _navigationStack.end(), menu);
    menu->Show(static_cast<int>(it - _navigationStack.begin()));
}

// Leaves the stack untouched; popping is up to the caller.
void TavikDebugMenuManager::HideMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool isNavigateBack) {
    if (isNavigateBack && menu) menu->Hide();
}

// Goes back one page at a time so each page gets its Hide. Pages uncovered on the way are shown
// briefly: with three open, Show runs twice.
void TavikDebugMenuManager::ExitAllMenus() {
    while (!_navigationStack.empty()) NavigateToPrevious();
}

// Rebuilding on every opening picks up root pages registered or removed since the last one. The
// main page is pushed last, when its buttons are complete. With two buttons from listeners and
// three root pages it holds six with the back button, one full row of the default grid.
void TavikDebugMenuManager::OnShow() {
    const std::shared_ptr<TavikDebugMenu>& main = _pMainMenu();
    main->RemoveAllButtons();
    State().onBuildMainMenu.Invoke(*main);
    // Copy: opening a page must not see pages registered while the list is walked.
    auto roots = State().rootMenus;
    for (const auto& root : roots) main->AddButton(std::make_shared<TavikDebugMenuButton>(*main, root));
    NavigateTo(main);
}

// The comparison is strict: with 0.25-second frames and a limit of 1, four held frames reach
// exactly 1 and do nothing, and the fifth opens the menu. A frame without the input discards its
// own time too.
void TavikDebugMenuManager::UpdateMenuTimer(float realDeltaSeconds, bool launchInputHeld) {
    if (!_navigationStack.empty()) {
        // Sizes are compared only while a page is open, so a screen change made with the menu
        // closed is handled on the first update after it opens.
        if (ScreenHeight() != _lastScreenHeight || ScreenWidth() != _lastScreenWidth) RecalculateMenuSizes();
        // Clearing here means that fingers still down when the menu closes must complete a whole
        // new hold.
        _menuTimer = 0.0f;
        return;
    }
    _menuTimer += realDeltaSeconds;
    if (!launchInputHeld) _menuTimer = 0.0f;
    if (_menuTimer > _holdTimeToShowMenu) OnShow();
}

// ---- layout ----

float TavikDebugMenuManager::_pVirtualSizeScale() const { return ScreenHeight() / _virtualScreenHeight; }

// Whole pixels again: 1080 / 768 * 20 = 28.1 gives 28.
float TavikDebugMenuManager::_pScrollBarWidth() const {
    return std::floor(ScreenHeight() / _virtualScreenHeight * _scrollBarWidth);
}

int TavikDebugMenuManager::ColumnsOf(const TavikDebugMenu* menu) const { return menu ? menu->_pColumnCount() : _buttonColoumns; }
int TavikDebugMenuManager::RowsOf(const TavikDebugMenu* menu) const { return menu ? menu->_pRowCount() : _buttonRows; }

// There is a gap on both outer edges as well as between cells, hence columns + 1. A 1235-pixel
// area with six columns and spacing 5 gives (1235 - 35) / 6 = 200. The column count must not be
// zero.
float TavikDebugMenuManager::GetButtonWidth(const TavikDebugMenu* menu) const {
    const int columns = ColumnsOf(menu);
    return (_menuButtonArea.width - _buttonSpacing * static_cast<float>(columns + 1)) / static_cast<float>(columns);
}

float TavikDebugMenuManager::GetButtonHeight(const TavikDebugMenu* menu) const {
    const int rows = RowsOf(menu);
    return (_menuButtonArea.height - _buttonSpacing * static_cast<float>(rows + 1)) / static_cast<float>(rows);
}

// With 200 by 100 cells, spacing 5 and six columns, position 8 is column 2, row 1: x = 5 + 205 * 2
// = 415 and y = 5 + 105 = 110. Positions past the last row simply continue downwards.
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

// Works from the outside in: areas, fonts and scroll bars first, then the open pages, so that
// their own layout meets the new values.
void TavikDebugMenuManager::RecalculateMenuSizes() {
    _menuTitleArea = DecimaltoScreenRect(_titleArea);
    _menuInfoDisplayArea = DecimaltoScreenRect(_infoDisplayArea);
    _menuButtonArea = DecimaltoScreenRect(_buttonArea);
    const auto pad = static_cast<float>(TEXT_AREA_PADDING);
    _infoTextDisplayArea = {_menuInfoDisplayArea.x + pad, _menuInfoDisplayArea.y + pad, _menuInfoDisplayArea.width - 2 * pad,
                            _menuInfoDisplayArea.height - 2 * pad};
    const float h = ScreenHeight();
    if (_titleTextFontHeight > 0) _titleTextStyle.fontSize = ScaledFontSize(h, _virtualScreenHeight, _titleTextFontHeight);
    if (_infoTextFontHeight > 0) _infoTextStyle.fontSize = ScaledFontSize(h, _virtualScreenHeight, _infoTextFontHeight);
    if (_buttonTextFont > 0) _buttonTextStyle.fontSize = ScaledFontSize(h, _virtualScreenHeight, _buttonTextFont);
    if (_debugMenuSkin) {
        const float bar = _pScrollBarWidth();
        engine::GUISkin& skin = *_debugMenuSkin;
        // Vertical bars take the thickness as width, and the horizontal ones below take it as
        // height.
        for (engine::GUIStyle* style : {&skin.verticalScrollbar, &skin.verticalScrollbarThumb, &skin.verticalSlider, &skin.verticalSliderThumb}) {
            style->fixedWidth = bar;
        }
        for (engine::GUIStyle* style :
             {&skin.horizontalScrollbar, &skin.horizontalScrollbarThumb, &skin.horizontalSlider, &skin.horizontalSliderThumb}) {
            style->fixedHeight = bar;
        }
    }
    // Copy: a page's layout may not change the stack, but a derived page might.
    auto stack = _navigationStack;
    for (const auto& page : stack) page->RecalculateSizes();
    // Recorded at the end as the size UpdateMenuTimer compares with; without it every frame with
    // an open page would lay everything out again and reset the scroll positions.
    _lastScreenWidth = ScreenWidth();
    _lastScreenHeight = ScreenHeight();
}

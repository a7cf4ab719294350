#pragma once
// The host of the on-device debug menu: the static list of root pages (open to registration
// before any host exists), the stack of open pages, the screen layout of the title, info and
// button areas, and the three-finger hold (or F12 on a desktop) that opens the menu. In each
// immediate-mode pass it draws the top page over a dark veil.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

namespace engine {
class GUISkin;
class GuiFont;
class Texture2D;
}  // namespace engine

class TavikDebugMenu;

class TavikDebugMenuManager : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[TavikDebugMenuManager] ";
    /// Inset of the info text inside the info area, pixels.
    static constexpr int TEXT_AREA_PADDING = 5;
    static constexpr const char* MONOSPACE_FONT_NAME = "Droid Sans Mono";

    /// The host, or null.
    [[nodiscard]] static TavikDebugMenuManager* _pInstance();
    /// Appends `newRootMenu` to the root list unless listed; works with or without a host.
    static void RegisterRootDebugMenu(const std::shared_ptr<TavikDebugMenu>& newRootMenu);
    /// True when a root page has exactly this title.
    [[nodiscard]] static bool HasRootDebugMenu(std::string_view menuName);
    /// Removes the first root page with this title.
    static void UnregisterRootDebugMenu(std::string_view menuName);
    static void UnregisterRootDebugMenu(const std::shared_ptr<TavikDebugMenu>& rootMenu);
    /// The root pages in registration order.
    [[nodiscard]] static const std::vector<std::shared_ptr<TavikDebugMenu>>& _pRootMenus();
    /// The host's NavigateToPrevious; nothing without a host. Every back button's action.
    static void NavigateBack();
    /// Raised each time the main page is rebuilt, after its back button and before the root
    /// pages, so upper layers can add their own buttons (the profiler switch).
    static engine::Event<TavikDebugMenu&>& _pOnBuildMainMenu();
    /// Builds the main page and the built-in root pages when a host starts: the upper
    /// developer-tools library hands them in here, so this layer needs none of them. Set once
    /// per program; without it the host makes a plain main page.
    using BuiltInPages = std::function<void(TavikDebugMenuManager& host)>;
    static void SetBuiltInPages(BuiltInPages builder);

    /// Pushes `newDebugMenu` and shows it; the page below is not told.
    void NavigateTo(const std::shared_ptr<TavikDebugMenu>& newDebugMenu);
    /// Hides and pops the top page and shows the new top again. Needs a non-empty stack.
    void NavigateToPrevious();
    /// Shows `menu` at the depth of its first place in the stack.
    void ShowMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool isNavigateBack);
    /// Hides `menu` only when `isNavigateBack`.
    void HideMenu(const std::shared_ptr<TavikDebugMenu>& menu, bool isNavigateBack);
    /// Pops every page.
    void ExitAllMenus();
    /// True while a page is open.
    [[nodiscard]] bool _pIsShowing() const { return !_navigationStack.empty(); }
    [[nodiscard]] const std::vector<std::shared_ptr<TavikDebugMenu>>& _pNavigationStack() const { return _navigationStack; }
    /// The main page "MAIN DEBUG MENU", made on first use.
    [[nodiscard]] const std::shared_ptr<TavikDebugMenu>& _pMainMenu();
    /// Replaces the main page (the built-in pages' builder does, at start).
    void _pMainMenu(std::shared_ptr<TavikDebugMenu> mainMenu);

    /// Rebuilds the main page ("...", the upper layers' buttons, one per root page) and opens it.
    void OnShow();
    /// The monospaced info font and the base font sizes, the built-in pages, the layout.
    void Initialise();
    /// The per-frame hold logic: while closed, `realDeltaSeconds` adds to the hold time while
    /// `launchInputHeld`, which else restarts it; a hold longer than `_holdTimeToShowMenu` opens
    /// the menu. While open the timer stays 0 and a changed screen size re-lays out.
    void UpdateMenuTimer(float realDeltaSeconds, bool launchInputHeld);
    /// True when exactly three touches are on the screen.
    [[nodiscard]] static bool IsMenuLaunchInputHeld_TouchScreen(int touchCount) { return touchCount == 3; }
    [[nodiscard]] static bool IsMenuLaunchInputHeld_TouchScreen();
    /// True while F12 is held.
    [[nodiscard]] static bool IsMenuLaunchInputHeld_Keyboard();
    /// The hold so far, in real seconds.
    [[nodiscard]] float _pMenuTimer() const { return _menuTimer; }

    // Layout, in screen pixels with y down.
    [[nodiscard]] int _pButtonColumnCountDefault() const { return _buttonColoumns; }
    [[nodiscard]] int _pButtonRowCountDefault() const { return _buttonRows; }
    /// Screen height / `_virtualScreenHeight`.
    [[nodiscard]] float _pVirtualSizeScale() const;
    /// floor(screen height / `_virtualScreenHeight` * `_scrollBarWidth`).
    [[nodiscard]] float _pScrollBarWidth() const;
    [[nodiscard]] const engine::Rect& _pMenuTitleArea() const { return _menuTitleArea; }
    [[nodiscard]] const engine::Rect& _pMenuInfoDisplayArea() const { return _menuInfoDisplayArea; }
    [[nodiscard]] const engine::Rect& _pMenuButtonArea() const { return _menuButtonArea; }
    /// The info area inset by TEXT_AREA_PADDING on every side.
    [[nodiscard]] const engine::Rect& _pInfoTextDisplayArea() const { return _infoTextDisplayArea; }
    /// Cell width for `menu`'s column count (the host's without a page).
    [[nodiscard]] float GetButtonWidth(const TavikDebugMenu* menu = nullptr) const;
    [[nodiscard]] float GetButtonHeight(const TavikDebugMenu* menu = nullptr) const;
    /// Cell `position`, counted left to right then top to bottom, in the button view's space.
    [[nodiscard]] engine::Rect GetButtonPosition(int position, const TavikDebugMenu* menu = nullptr) const;
    /// A rectangle in screen fractions scaled to the current screen.
    [[nodiscard]] static engine::Rect DecimaltoScreenRect(const engine::Rect& decimalRect);
    /// Lays out the areas and every stacked page for the current screen size.
    void RecalculateMenuSizes();

    // Scene data (defaults as made in code).
    float _virtualScreenHeight = 768.0f;
    engine::Rect _titleArea{0.0f, 0.0f, 1.0f, 0.06f};
    engine::Rect _infoDisplayArea{0.0f, 0.06f, 1.0f, 0.49f};
    engine::Rect _buttonArea{0.0f, 0.55f, 1.0f, 0.45f};
    int _buttonColoumns = 6;
    int _buttonRows = 4;
    float _holdTimeToShowMenu = 1.0f;
    float _buttonSpacing = 5.0f;
    float _scrollBarWidth = 20.0f;
    /// Text styles; their font sizes are for the virtual screen height and are scaled to the
    /// real one at every layout. The info style's font becomes the monospaced one at start.
    engine::GUIStyle _titleTextStyle{"DebugMenuTitle"};
    engine::GUIStyle _infoTextStyle{"DebugMenuInfo"};
    engine::GUIStyle _buttonTextStyle{"DebugMenuButton"};
    /// Active while the menu draws: buttons, boxes, scroll bars.
    std::shared_ptr<engine::GUISkin> _debugMenuSkin;

    TavikDebugMenuManager();
    ~TavikDebugMenuManager() override;
    void Awake() override;
    void Start() override;
    /// The hold logic with this frame's real time and launch input.
    void Update() override;
    /// The veil, the three area boxes and the top page.
    void OnGUI() override;
    void OnDestroy() override;

private:
    [[nodiscard]] int ColumnsOf(const TavikDebugMenu* menu) const;
    [[nodiscard]] int RowsOf(const TavikDebugMenu* menu) const;

    engine::Rect _menuTitleArea;
    engine::Rect _menuInfoDisplayArea;
    engine::Rect _menuButtonArea;
    engine::Rect _infoTextDisplayArea;
    float _menuTimer = 0.0f;
    std::shared_ptr<TavikDebugMenu> _mainMenu;
    std::vector<std::shared_ptr<TavikDebugMenu>> _navigationStack;
    float _lastScreenWidth = -1.0f;
    float _lastScreenHeight = -1.0f;
    std::shared_ptr<engine::GuiFont> _monoSpaceFont;
    std::shared_ptr<engine::Texture2D> _blackPixel;
    float _titleTextFontHeight = -1.0f;
    float _infoTextFontHeight = -1.0f;
    float _buttonTextFont = -1.0f;
    bool _initialised = false;
};

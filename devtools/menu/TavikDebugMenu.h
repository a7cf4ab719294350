#pragma once
// One page of the on-device debug menu: a title, a grid of buttons whose first is always the
// back button, and an info area filled by a text provider or drawn by a callback. Pages are
// plain objects held by shared pointer; the host (TavikDebugMenuManager) keeps the open stack
// and calls OnGUI of the top page in each immediate-mode pass.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "framework/SimpleIntegerIdGenerator.h"

namespace engine {
class GUIStyle;
}

class TavikDebugMenuButton;

class TavikDebugMenu : public std::enable_shared_from_this<TavikDebugMenu> {
public:
    /// The line end of every page text: a line feed then a carriage return.
    static constexpr const char* NEW_LINE = "\n\r";
    static constexpr const char* TAB = "\t";
    static constexpr const char* DOUBLE_TAB = "\t\t";

    /// Returns the info text; an empty text leaves the area empty.
    using TextProvider = std::function<std::string()>;
    /// Draws the info area of a page without text, given the content rectangle and the info style.
    using DDrawInfoAreaGUI = std::function<void(engine::Rect infoAreaRect, const engine::GUIStyle& guiStyle)>;

    /// A page titled `menuName` holding only its back button.
    explicit TavikDebugMenu(std::string menuName, bool continuouslyRefreshInfoText = false);
    virtual ~TavikDebugMenu();
    TavikDebugMenu(const TavikDebugMenu&) = delete;
    TavikDebugMenu& operator=(const TavikDebugMenu&) = delete;

    /// The title; prefix of every button id.
    [[nodiscard]] const std::string& _pDebugMenuName() const { return _debugMenuName; }
    void _pDebugMenuName(std::string name) { _debugMenuName = std::move(name); }
    /// The buttons in display order; element 0 is the back button.
    [[nodiscard]] const std::vector<std::shared_ptr<TavikDebugMenuButton>>& _pButtons() const { return _debugMenuButtons; }
    /// `_pOverrideBackButtonText` when not empty, else "...".
    [[nodiscard]] std::string _pBackButtonText() const;
    [[nodiscard]] const std::string& _pOverrideBackButtonText() const { return _overrideBackButtonText; }
    void _pOverrideBackButtonText(std::string text) { _overrideBackButtonText = std::move(text); }
    [[nodiscard]] bool _pIsSingleColumn() const { return _isSingleColumn; }
    void _pIsSingleColumn(bool value) { _isSingleColumn = value; }
    [[nodiscard]] bool _pContinuouslyRefreshInfoText() const { return _continuouslyRefreshInfoText; }
    /// 1 for a single-column page, else the host's column count (6 without a host).
    [[nodiscard]] int _pColumnCount() const;
    /// The host's row count (4 without a host).
    [[nodiscard]] int _pRowCount() const;
    [[nodiscard]] bool _pIsShowing() const { return _isShowing; }
    /// -1 while hidden, else the page's index in the host's stack.
    [[nodiscard]] int _pDepth() const { return _menuDepth; }

    /// The provider's current result, or nothing without a provider.
    [[nodiscard]] std::optional<std::string> _pInfoText() const;
    /// Shows `text` once, until a provider runs again; nothing empties the area.
    void _pInfoText(std::optional<std::string> text);
    /// The last text the provider gave.
    [[nodiscard]] const std::string& _pDebugText() const { return _debugText; }
    [[nodiscard]] bool _pHasTextDefined() const { return _hasTextDefined; }

    /// Appends `newButton` unless it is already on the page; shown at once when the page shows.
    void AddButton(const std::shared_ptr<TavikDebugMenuButton>& newButton);
    void RemoveButton(const std::shared_ptr<TavikDebugMenuButton>& button);
    /// Leaves a fresh back button only; button ids keep counting up.
    void RemoveAllButtons();
    /// The first button opening `navigateToMenu`, or null.
    [[nodiscard]] std::shared_ptr<TavikDebugMenuButton> FindButtonByNavigateTo(const TavikDebugMenu* navigateToMenu) const;
    /// Makes `textAreaFunction` the info source, with a "Refresh Info" button when asked.
    void AddInfoTextFunction(TextProvider textAreaFunction, bool addTextRefreshButton = true);
    void AddInfoAreaFunction(DDrawInfoAreaGUI drawInfoAreaGUI) { _drawInfoAreaGUI = std::move(drawInfoAreaGUI); }
    [[nodiscard]] const DDrawInfoAreaGUI& _pDrawInfoAreaGUI() const { return _drawInfoAreaGUI; }

    /// Called by the host: prepares, lays out and shows the page at `menuDepth`.
    void Show(int menuDepth);
    /// Called by the host when the page leaves the stack.
    void Hide();

    /// The title, "_Button_" and the next number of this page.
    std::string GenerateButtonId();
    /// Recomputes the button view's content rectangle; needs a host.
    void RefreshButtonRect();
    [[nodiscard]] const engine::Rect& _pButtonRect() const { return _buttonRect; }
    [[nodiscard]] const engine::Rect& _pTextContentRect() const { return _textContentRect; }
    void _pTextContentRect(const engine::Rect& rect) { _textContentRect = rect; }
    engine::Vector2& _pInfoScrollPosition() { return _infoScrollPosition; }
    engine::Vector2& _pButtonScrollPosition() { return _buttonScrollPosition; }

    /// Raised at the end of Show and Hide, with the page.
    engine::Event<TavikDebugMenu&> _onShown;
    engine::Event<TavikDebugMenu&> _onHidden;

    /// Draws the title, the button grid and the info area (the host calls it for the top page).
    virtual void OnGUI();
    /// Scroll positions back to zero, the text again, the button rectangle again.
    virtual void RecalculateSizes();
    virtual void OnPreShow() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    /// Runs the provider and sizes the info content rectangle.
    virtual void RefreshText();
    /// The buttons in their cells, then disabled half-opaque placeholders up to a full grid.
    virtual void DrawButtons();
    /// The info text in a scroll view, or the info-area callback when there is no text.
    virtual void DrawInfoText();

protected:
    std::string _debugMenuName;
    std::vector<std::shared_ptr<TavikDebugMenuButton>> _debugMenuButtons;
    TavikEngine::SimpleIntegerIdGenerator _buttonIdGenerator;
    TextProvider _refreshTextAreaFunction;
    DDrawInfoAreaGUI _drawInfoAreaGUI;
    std::string _debugText;
    bool _hasTextDefined = false;
    engine::Vector2 _infoScrollPosition;
    engine::Vector2 _buttonScrollPosition;
    engine::Rect _textContentRect;
    engine::Rect _buttonRect;
    bool _isShowing = false;
    bool _isSingleColumn = false;
    bool _continuouslyRefreshInfoText = false;
    std::string _overrideBackButtonText;
    int _menuDepth = -1;

private:
    void AddBackButton();
};

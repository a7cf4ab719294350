#pragma once
// One button of a debug page: a fixed label or one read from a provider, and a press that runs
// an action or opens another page. It belongs to the page that made it.

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Rect.h"

class TavikDebugMenu;

class TavikDebugMenuButton : public std::enable_shared_from_this<TavikDebugMenuButton> {
public:
    using TextProvider = std::function<std::string()>;
    using Action = std::function<void()>;

    /// A fixed label and an action.
    TavikDebugMenuButton(TavikDebugMenu& parentMenu, std::string buttonText, Action onPress);
    /// A label from `getButtonText`, read when the page shows and after each press.
    TavikDebugMenuButton(TavikDebugMenu& parentMenu, TextProvider getButtonText, Action onPress);
    /// Opens `navigateToOnPress`; the label is that page's title at this moment.
    TavikDebugMenuButton(TavikDebugMenu& parentMenu, std::shared_ptr<TavikDebugMenu> navigateToOnPress);
    virtual ~TavikDebugMenuButton() = default;

    /// The page the button belongs to.
    [[nodiscard]] TavikDebugMenu& _pMenu() const { return *_parentMenu; }
    /// The page title, "_Button_" and the page's next number.
    [[nodiscard]] const std::string& _pButtonId() const { return _buttonId; }
    /// The label drawn.
    [[nodiscard]] const std::string& _pButtonText() const { return _buttonText; }
    [[nodiscard]] const std::shared_ptr<TavikDebugMenu>& _pNavigateToOnPress() const { return _navigateToOnPress; }
    void SetRect(const engine::Rect& rect) { _buttonRect = rect; }
    [[nodiscard]] const engine::Rect& _pRect() const { return _buttonRect; }

    /// The page is showing: refresh the label.
    virtual void OnShow() { RefreshButtonText(); }
    void RefreshButtonText();
    /// What a click does: the action, else opening the target page; then the label again.
    void Press();
    /// Draws the button in grid cell `buttonIndex` of its page; a click runs Press.
    virtual void OnGUI(int buttonIndex);
    /// "<id> [TavikDebugMenuButton]".
    [[nodiscard]] virtual std::string ToString() const;

private:
    TavikDebugMenu* _parentMenu;
    std::string _buttonId;
    std::string _buttonText;
    TextProvider _getButtonText;
    Action _onPress;
    std::shared_ptr<TavikDebugMenu> _navigateToOnPress;
    engine::Rect _buttonRect;
};

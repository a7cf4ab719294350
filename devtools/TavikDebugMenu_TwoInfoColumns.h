#pragma once
// A debug page whose info area is split into a left and a right column, each with its own
// text provider and its own scroll view. The left column is the base page's text.

#include <string>

#include "devtools/menu/TavikDebugMenu.h"

class TavikDebugMenu_TwoInfoColumns : public TavikDebugMenu {
public:
    explicit TavikDebugMenu_TwoInfoColumns(std::string menuName);

    /// Sets both providers; with `addTextRefreshButton` a "Refresh Info" button too.
    void AddInfoTextFunction(TextProvider textAreaFunction, TextProvider secondTextAreaFunction,
                             bool addTextRefreshButton = true);

    /// Splits the inset info area in two halves for the columns.
    void OnPreShow() override;
    /// Both texts again, and each column's content height at its width.
    void RefreshText() override;
    /// Each column in its own scroll view; nothing until the left text has been made.
    void DrawInfoText() override;

    [[nodiscard]] const std::string& _pSecondColumnDebugInfo() const { return _secondColumnDebugInfo; }
    [[nodiscard]] bool _pHasDefinedSecondColumn() const { return _hasDefinedSecondColoumn; }
    [[nodiscard]] const engine::Rect& _pLeftSide() const { return _leftSide; }
    [[nodiscard]] const engine::Rect& _pRightSide() const { return _rightSide; }
    [[nodiscard]] const engine::Rect& _pLeftTextContentRect() const { return _leftTextContentRect; }
    [[nodiscard]] const engine::Rect& _pRightTextContentRect() const { return _rightTextContentRect; }

protected:
    TextProvider _secondColoumTextFunction;
    std::string _secondColumnDebugInfo;
    bool _hasDefinedSecondColoumn = false;
    engine::Rect _leftSide;
    engine::Rect _rightSide;
    engine::Vector2 _leftScrollPosition;
    engine::Rect _leftTextContentRect;
    engine::Vector2 _rightScrollPosition;
    engine::Rect _rightTextContentRect;
};

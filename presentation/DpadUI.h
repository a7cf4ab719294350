#pragma once
// Moves a focus between on-screen elements with a directional pad: given a direction, the
// element that lies best that way from the focused one. Screens that block the screens beneath
// them, and screens that block their own lower elements, are honoured. A plain object: its
// owner reports when screens show, have shown, exit and have exited, and layout changes; every
// report ends by re-checking the focus, so it never stays on an element that can't be reached.
//
// Screens and elements are the owner's; a DpadUI only points at them while they are active.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace TavikEngine {

class DpadUI {
public:
    class IElement;

    /// A screen taking part in navigation.
    class IScreen {
    public:
        virtual ~IScreen() = default;
        [[nodiscard]] virtual int _pElementCount() const = 0;
        [[nodiscard]] virtual IElement* GetElement(int i) const = 0;
        /// The element to focus once the screen has shown, or null.
        [[nodiscard]] virtual IElement* _pInitialFocusElement() const = 0;
        /// Stacking depth; greater is nearer the viewer.
        [[nodiscard]] virtual int _pDepth() const = 0;
        /// While active, elements of shallower screens can't be reached.
        [[nodiscard]] virtual bool _pIsBlocking() const = 0;
        /// Elements left or right of the display stay reachable.
        [[nodiscard]] virtual bool _pIsScrollingHorizontal() const = 0;
        /// Elements above or below the display stay reachable.
        [[nodiscard]] virtual bool _pIsScrollingVertical() const = 0;
        /// True when the screen blocks its own elements below `blockingElementDepth`.
        virtual bool GetBlockingElementDepth(int& blockingElementDepth) const = 0;
        virtual void OnElementGainedFocus(IElement* element) = 0;
        virtual void OnElementLostFocus(IElement* element) = 0;
    };

    /// An element that can take the focus.
    class IElement {
    public:
        virtual ~IElement() = default;
        /// Its screen, or null (then it counts as on a screen that scrolls neither way).
        [[nodiscard]] virtual IScreen* _pScreen() const = 0;
        /// Its rectangle on the display. [Units: pixels]
        [[nodiscard]] virtual engine::Rect _pRect() const = 0;
        /// Depth within its screen.
        [[nodiscard]] virtual int _pDepth() const = 0;
        [[nodiscard]] virtual bool _pIsVisible() const = 0;
        virtual void RefreshRect() = 0;
        virtual void OnGainedFocus() = 0;
        virtual void OnLostFocus() = 0;
    };

    /// Raised with (old focus, new focus) on every change.
    using DOnFocusElementChanged = engine::Event<IElement*, IElement*>::Handler;

    /// Degrees within which a candidate counts as close to the direction.
    static constexpr float CLOSE_ANGLE_MAX_DEFAULT = 10.0f;
    /// Degrees beyond which a candidate is not considered.
    static constexpr float ALLOW_ANGLE_MAX_DEFAULT = 60.0f;

    /// `name` appears in the log tag.
    explicit DpadUI(std::string name) : _instanceId(std::move(name)) {}

    /// "[DpadUI:" + name + "] ".
    [[nodiscard]] std::string _pLogTag() const { return "[DpadUI:" + _instanceId + "] "; }
    [[nodiscard]] IElement* _pFocusElement() const { return _focusElem; }
    /// Moves the focus there as it is (null clears it).
    void _pFocusElement(IElement* element) { ChangeFocusTo(element); }
    [[nodiscard]] int _pActiveScreenCount() const { return static_cast<int>(_activeScreens.size()); }
    [[nodiscard]] engine::Event<IElement*, IElement*>& _pOnFocusElementChanged() { return _onFocusElementChanged; }
    /// Screens shallower than this can't be reached; none when nothing blocks.
    [[nodiscard]] std::optional<int> _pBlockingScreenDepth() const { return _blockingScreenDepth; }
    /// On the blocking screen depth, elements shallower than this can't be reached.
    [[nodiscard]] std::optional<int> _pBlockingElementDepth() const { return _blockingElementDepth; }

    /// Moves the focus to the best element in direction `dir`; stays when there is none.
    void ChangeFocus(const engine::Vector2& dir);
    /// The screen starts showing: it becomes active.
    void OnShowScreen(IScreen* screen);
    /// The screen has shown: its elements become active; its initial focus element is preferred.
    void OnShowScreenComplete(IScreen* screen);
    /// The screen starts exiting: its elements stop being active.
    void OnExitScreen(IScreen* screen);
    /// The screen has exited: it stops being active.
    void OnExitScreenComplete(IScreen* screen);
    /// The screen's layout changed: with new content, `newElements` (else all its elements)
    /// are activated afresh; every element of the screen refreshes its rectangle.
    void OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged = false,
                               const std::vector<IElement*>* newElements = nullptr);

private:
    IElement* FindBestElement(const IElement& from, engine::Vector2 dir, float closeAngleRad, float allowAngleRad) const;
    [[nodiscard]] bool IsTargetable(const IElement* element) const;
    [[nodiscard]] bool IsActive(const IElement* element) const;
    void RecalculateBlockingDepths();
    void ValidateFocus(IElement* preferred = nullptr);
    void ChangeFocusTo(IElement* element);
    void ActivateElement(IElement* element);
    void DeactivateElements(const IScreen* screen);
    void ActivateScreen(IScreen* screen);
    void DeactivateScreen(IScreen* screen);

    std::string _instanceId;
    std::vector<IScreen*> _activeScreens;     // in the order they were shown
    std::vector<IElement*> _activeElements;   // in activation order
    IElement* _focusElem = nullptr;
    std::optional<int> _blockingScreenDepth;
    std::optional<int> _blockingElementDepth;
    engine::Event<IElement*, IElement*> _onFocusElementChanged;
};

}  // namespace TavikEngine

/*
 * Keeps lists of active screens and elements, works out from the screens how deep navigation is
 * blocked, and keeps the focus on an element that is both active and reachable. A direction picks
 * among the active elements by angle first and distance second. Reports of screens showing,
 * exiting or changing layout edit the lists, then revalidate the focus. Focus changes go through
 * ChangeFocusTo, which tells the elements, their screens and the listeners. The lists hold raw
 * pointers that later reports dereference, so a screen or element must stay alive while it is
 * listed or focused.
 */
#include "presentation/DpadUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"

namespace TavikEngine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// One axis of the gap between two ranges: positive when `to` lies after `from`, negative when
// before, zero when they overlap or touch.
float Gap(float fromMin, float fromMax, float toMin, float toMax) {
    if (fromMax < toMin) return toMin - fromMax;
    if (fromMin > toMax) return toMax - fromMin;
    return 0.0f;
}

struct Link {
    engine::Vector2 direction;
    float distance = 0.0f;
};

// From one rectangle's edge to the other's; overlapping ones link centre to centre.
Link LinkBetween(const engine::Rect& from, const engine::Rect& to) {
    // From x 0..10, y 0..10 to x 13..20, y 14..20 the gap is (3, 4), so the distance is 5 and the
    // direction (0.6, 0.8).
    const engine::Vector2 gap(Gap(from.xMin(), from.xMax(), to.xMin(), to.xMax()),
                              Gap(from.yMin(), from.yMax(), to.yMin(), to.yMax()));
    Link link;
    link.distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    if (link.distance != 0.0f) {
        link.direction = engine::Vector2(gap.x / link.distance, gap.y / link.distance);
        return link;
    }
    // The gap has no direction here, so the centres supply one. The distance stays 0, which makes
    // an overlapping candidate the nearest of its class.
    const engine::Vector2 centres = to.center() - from.center();
    const float length = std::sqrt(centres.x * centres.x + centres.y * centres.y);
    // Coinciding centres would divide by zero, so the direction keeps its default.
    if (length != 0.0f) link.direction = engine::Vector2(centres.x / length, centres.y / length);
    return link;
}
}  // namespace

// [SECTION] Choosing an element -----------------------------------------------------------

void DpadUI::ChangeFocus(const engine::Vector2& dir) {
    if (_focusElem == nullptr) {
        engine::Log::Warning(_pLogTag() + "Cannot change focus because no current focus");
        return;
    }
    // The limits are declared in degrees, but the search takes radians.
    IElement* best = FindBestElement(*_focusElem, dir, CLOSE_ANGLE_MAX_DEFAULT * kDegToRad, ALLOW_ANGLE_MAX_DEFAULT * kDegToRad);
    if (best != nullptr) ChangeFocusTo(best);
}

DpadUI::IElement* DpadUI::FindBestElement(const IElement& from, engine::Vector2 dir, float closeAngleRad,
                                          float allowAngleRad) const {
    // The dot product below equals the cosine of the angle only when both vectors have unit
    // length.
    dir = dir.normalized();
    // Cosine falls as the angle grows, so the tests run the other way round: 10 degrees gives
    // about 0.985 and 60 degrees gives 0.5, and a larger value means better aligned.
    const float closeLimit = std::cos(closeAngleRad);
    const float allowLimit = std::cos(allowAngleRad);
    IElement* best = nullptr;
    bool bestIsClose = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (IElement* candidate : _activeElements) {
        if (candidate == &from || !IsTargetable(candidate)) continue;
        const Link link = LinkBetween(from._pRect(), candidate->_pRect());
        const float d = link.direction.x * dir.x + link.direction.y * dir.y;
        if (d < allowLimit) continue;
        // A candidate 5 degrees off (0.996) at 400 pixels beats one 30 degrees off (0.866) at 20
        // pixels, because closeness is compared before distance.
        const bool isClose = d >= closeLimit;
        // A close candidate beats any other; among equals the nearer wins, the first on a tie.
        const bool better = best == nullptr || (isClose && !bestIsClose) ||
                            (isClose == bestIsClose && link.distance < bestDistance);
        if (!better) continue;
        best = candidate;
        bestIsClose = isClose;
        bestDistance = link.distance;
    }
    return best;
}

bool DpadUI::IsTargetable(const IElement* element) const {
    if (element == nullptr || !element->_pIsVisible()) return false;
    const IScreen* screen = element->_pScreen();
    // An element without a screen skips the depth tests, so blocking never rules it out.
    if (screen != nullptr && _blockingScreenDepth) {
        if (screen->_pDepth() < *_blockingScreenDepth) return false;
        // Element depths are compared only on the blocking screen depth itself; on deeper screens
        // they don't matter.
        if (_blockingElementDepth && screen->_pDepth() == *_blockingScreenDepth && element->_pDepth() < *_blockingElementDepth) {
            return false;
        }
    }
    const engine::Rect rect = element->_pRect();
    const bool scrollsHorizontally = screen != nullptr && screen->_pIsScrollingHorizontal();
    const bool scrollsVertically = screen != nullptr && screen->_pIsScrollingVertical();
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // The comparisons are strict, so a rectangle that just touches the display edge still counts
    // as reachable. Each axis is waived separately: a vertical scroller's elements must still lie
    // within the display's width.
    if (!scrollsHorizontally && (rect.xMax() < 0.0f || rect.xMin() > width)) return false;
    if (!scrollsVertically && (rect.yMax() < 0.0f || rect.yMin() > height)) return false;
    return true;
}

bool DpadUI::IsActive(const IElement* element) const {
    return std::find(_activeElements.begin(), _activeElements.end(), element) != _activeElements.end();
}

// [SECTION] Blocking and the focus --------------------------------------------------------

void DpadUI::RecalculateBlockingDepths() {
    // Both depths are rebuilt from nothing, so a screen that has left or stopped blocking leaves
    // no trace. A blocking screen at depth 1 and a non-blocking one at depth 3 that blocks its
    // elements below 4 give 3 and 4: the screen at 1 is cut off, and so are elements below 4 on
    // depth 3.
    _blockingScreenDepth.reset();
    _blockingElementDepth.reset();
    for (const IScreen* screen : _activeScreens) {
        if (screen == nullptr) {
            engine::Log::Error(_pLogTag() + "Expected screen to have IScreen");
            continue;
        }
        const int depth = screen->_pDepth();
        if (screen->_pIsBlocking()) {
            if (!_blockingScreenDepth || depth > *_blockingScreenDepth) {
                _blockingScreenDepth = depth;
                // The element depth belonged to a shallower screen and would mean nothing at the
                // new depth.
                _blockingElementDepth.reset();
            }
            continue;
        }
        if (_blockingScreenDepth && depth < *_blockingScreenDepth) continue;
        int elementDepth = 0;
        if (!screen->GetBlockingElementDepth(elementDepth)) continue;
        const bool sameDepth = _blockingScreenDepth && depth == *_blockingScreenDepth;
        // Among screens sharing the depth, the highest element depth wins, whatever order they
        // come in.
        if (sameDepth && _blockingElementDepth && elementDepth <= *_blockingElementDepth) continue;
        _blockingScreenDepth = depth;
        _blockingElementDepth = elementDepth;
    }
}

void DpadUI::ValidateFocus(IElement* preferred) {
    // A focus that is still valid is kept, even when another element is preferred.
    if (_focusElem != nullptr && IsActive(_focusElem) && IsTargetable(_focusElem)) return;
    IElement* next = nullptr;
    if (preferred != nullptr && IsActive(preferred) && IsTargetable(preferred)) {
        next = preferred;
    } else {
        // The fallback is the first reachable element in activation order; when there is none, the
        // focus is cleared.
        auto found = std::find_if(_activeElements.begin(), _activeElements.end(),
                                  [this](const IElement* element) { return IsTargetable(element); });
        if (found != _activeElements.end()) next = *found;
    }
    ChangeFocusTo(next);
}

void DpadUI::ChangeFocusTo(IElement* element) {
    // Repeating the current focus raises no callbacks.
    if (element == _focusElem) return;
    IElement* previous = _focusElem;
    // The field is set before the callbacks, so one that asks for the focused element already gets
    // the new one. The old element is called here even if it has just been deactivated, so it must
    // still exist.
    _focusElem = element;
    if (previous != nullptr) {
        previous->OnLostFocus();
        if (IScreen* screen = previous->_pScreen()) screen->OnElementLostFocus(previous);
    }
    if (element != nullptr) {
        element->OnGainedFocus();
        if (IScreen* screen = element->_pScreen()) screen->OnElementGainedFocus(element);
    }
    _onFocusElementChanged.Invoke(previous, element);
}

// [SECTION] Screens and elements coming and going -----------------------------------------

void DpadUI::ActivateElement(IElement* element) {
    if (element == nullptr) return;
    // An element already listed keeps its place, which matters for ties and for the fallback
    // focus.
    if (!IsActive(element)) _activeElements.push_back(element);
    element->RefreshRect();
}

void DpadUI::DeactivateElements(const IScreen* screen) {
    // Membership is asked of each element in turn, so a null screen removes those that have no
    // screen.
    std::erase_if(_activeElements, [screen](const IElement* element) { return element->_pScreen() == screen; });
}

void DpadUI::ActivateScreen(IScreen* screen) {
    if (std::find(_activeScreens.begin(), _activeScreens.end(), screen) == _activeScreens.end()) _activeScreens.push_back(screen);
    RecalculateBlockingDepths();
}

void DpadUI::DeactivateScreen(IScreen* screen) {
    std::erase(_activeScreens, screen);
    RecalculateBlockingDepths();
}

void DpadUI::OnShowScreen(IScreen* screen) {
    // The screen can block from now on, though its elements join only when it has shown; in
    // between, the focus may be null.
    ActivateScreen(screen);
    ValidateFocus();
}

void DpadUI::OnShowScreenComplete(IScreen* screen) {
    if (screen != nullptr) {
        for (int i = 0; i < screen->_pElementCount(); ++i) ActivateElement(screen->GetElement(i));
    }
    ValidateFocus(screen != nullptr ? screen->_pInitialFocusElement() : nullptr);
}

void DpadUI::OnExitScreen(IScreen* screen) {
    // The screen itself stays active and may go on blocking until OnExitScreenComplete.
    DeactivateElements(screen);
    ValidateFocus();
}

void DpadUI::OnExitScreenComplete(IScreen* screen) {
    DeactivateScreen(screen);
    ValidateFocus();
}

void DpadUI::OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged, const std::vector<IElement*>* newElements) {
    if (screen == nullptr) return;
    if (hasContentChanged) {
        if (newElements != nullptr) {
            // Given elements are added to those already active; nothing is removed on this path.
            for (IElement* element : *newElements) ActivateElement(element);
        } else {
            // Removing first drops elements the screen no longer has, and moves those it keeps to
            // the end of the activation order.
            DeactivateElements(screen);
            for (int i = 0; i < screen->_pElementCount(); ++i) ActivateElement(screen->GetElement(i));
        }
    }
    for (int i = 0; i < screen->_pElementCount(); ++i) {
        if (IElement* element = screen->GetElement(i)) element->RefreshRect();
    }
    // Rectangles and blocking depths are brought up to date before the focus is judged by them.
    RecalculateBlockingDepths();
    ValidateFocus();
}

}  // namespace TavikEngine

/*
 * Requests to show, hide, go back or end lead to DoScreenTransition, which edits the history and
 * hands the leaving and coming screens to the transition object. While a change runs
 * _currentScreen is empty and the transition is asked instead; the completion callback fills the
 * field again and raises the change event. A shared_ptr must own the flow before the first
 * request, because the callbacks use weak_from_this() and a start without a leaving screen uses
 * shared_from_this().
 */
#include "presentation/ScreenFlow.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/gui/GUI.h"

using engine::Log;

namespace TavikEngine {

using Screen = ScreenBase<>;

ScreenFlow::ScreenFlow() : _screenTransition(std::make_shared<ScreenTransition>()) { Reset(); }

void ScreenFlow::Reset() {
    _onEnd.Clear();
    _currentScreen = nullptr;
    _screenHistory.clear();
    _screenTransition->Reset();
}

Screen* ScreenFlow::_pCurrentScreen() const {
    if (_screenTransition->_pCurrentStage() != ScreenTransition::EStage::NULL_) return _screenTransition->_pCurrentScreen();
    return _currentScreen.get();
}

bool ScreenFlow::_pIsTransitioning() const { return _screenTransition->_pCurrentStage() != ScreenTransition::EStage::NULL_; }
bool ScreenFlow::_pIsTransitioningIn() const { return _screenTransition->_pCurrentStage() == ScreenTransition::EStage::IN; }
bool ScreenFlow::_pIsTransitioningOut() const { return _screenTransition->_pCurrentStage() == ScreenTransition::EStage::OUT; }

void ScreenFlow::DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory, Screen* nextScreen, Callback onComplete) {
    // Clearing comes before the push below. During OUT it also drops the screen now leaving, if
    // that was pushed when the change began.
    if (doClearHistory) _screenHistory.clear();
    // Weak, because the transition this flow owns receives the callback: a strong reference stored
    // there would form a cycle and keep the flow alive.
    const std::weak_ptr<ScreenFlow> weak = weak_from_this();
    const engine::Ref<Screen> next = nextScreen;
    Callback completion = [weak, next, onComplete = std::move(onComplete)] {
        const std::shared_ptr<ScreenFlow> self = weak.lock();
        if (!self) return;
        // A screen that refused the show (it belongs to another flow) is not this flow's.
        Screen* shown = next.get();
        self->_currentScreen = (shown != nullptr && shown->_pScreenFlow() == self) ? shown : nullptr;
        // Raised after the field is written and before onComplete, so an ending flow reports its
        // screen change before _pOnEnd.
        self->_onScreenChanged.Invoke();
        if (onComplete) onComplete();
    };
    switch (_screenTransition->_pCurrentStage()) {
        // IN goes on to a fresh start below; OUT only changes what comes in and returns, so the
        // leaving screen is not pushed a second time.
        case ScreenTransition::EStage::IN: _screenTransition->Cancel(nextScreen); break;
        case ScreenTransition::EStage::OUT: _screenTransition->Modify(nextScreen, std::move(completion)); return;
        case ScreenTransition::EStage::NULL_: break;
    }
    if (!_currentScreen) {
        _screenTransition->Init(shared_from_this(), nextScreen, std::move(completion));
        return;
    }
    // With history [A, B] and C shown, showing D makes the history [A, B, C].
    if (doAddCurrScreenToHistory) _screenHistory.push_back(_currentScreen);
    Screen* out = _currentScreen.get();
    // Emptied before Init, since a completion that ran inside Init would set this field and must
    // not be overwritten.
    _currentScreen = nullptr;
    _screenTransition->Init(out, nextScreen, std::move(completion));
}

void ScreenFlow::ShowScreen(Screen* nextScreen, bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (nextScreen == nullptr) {
        Log::Error(std::string(LOG_TAG) + "Null nextScreen");
        return;
    }
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, nextScreen, std::move(onComplete));
}

void ScreenFlow::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, nullptr, std::move(onComplete));
}

void ScreenFlow::End(Callback onComplete) {
    const std::weak_ptr<ScreenFlow> weak = weak_from_this();
    DoScreenTransition(false, true, nullptr, [weak, onComplete = std::move(onComplete)] {
        if (auto self = weak.lock()) self->_onEnd.Invoke();
        if (onComplete) onComplete();
    });
}

void ScreenFlow::ShowPreviousScreen(Callback onComplete) {
    if (!_currentScreen || _screenHistory.empty()) {
        if (onComplete) onComplete();
        return;
    }
    const engine::Ref<Screen> previous = _screenHistory.back();
    _screenHistory.pop_back();
    if (!previous) {
        Log::Error(std::string(LOG_TAG) + "Null prevScreen");
        return;
    }
    // The screen being left is not added: with D shown and [A, B, C], going back shows C and
    // leaves [A, B], so repeated calls walk towards A.
    DoScreenTransition(false, false, previous.get(), std::move(onComplete));
}

void ScreenFlow::DebugRender(int leftX, int /*topY*/, int columnWidth, int lineHeight) const {
    auto box = [&](int y, const Screen* screen) {
        engine::GUI::Box(engine::Rect(static_cast<float>(leftX), static_cast<float>(y), static_cast<float>(columnWidth),
                                      static_cast<float>(lineHeight)),
                         screen != nullptr ? screen->name() : std::string());
    };
    // With lineHeight 20, a change draws boxes at y 10 (in) and 30 (out), a settled screen one at
    // 20; the history starts at 60, newest first.
    if (_pIsTransitioning()) {
        box(lineHeight / 2, _screenTransition->_pScreenIn());
        box(lineHeight / 2 + lineHeight, _screenTransition->_pScreenOut());
    } else {
        box(lineHeight, _currentScreen.get());
    }
    int y = 3 * lineHeight;
    for (auto it = _screenHistory.rbegin(); it != _screenHistory.rend(); ++it, y += lineHeight) {
        engine::GUI::Box(engine::Rect(static_cast<float>(leftX), static_cast<float>(y), static_cast<float>(columnWidth),
                                      static_cast<float>(lineHeight)),
                         *it ? (*it)->name() : std::string("null"));
    }
}

}  // namespace TavikEngine

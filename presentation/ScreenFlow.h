#pragma once
// One navigation stack of screens: the screen shown, a history of earlier ones, and the one
// transition that carries out each change. A request during OUT replaces the incoming screen;
// a request during IN cancels the screens coming in and starts again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "presentation/ScreenBase.h"
#include "presentation/ScreenTransition.h"

namespace TavikEngine {

class ScreenFlow : public std::enable_shared_from_this<ScreenFlow> {
public:
    static constexpr const char* LOG_TAG = "[ScreenFlow] ";
    using Callback = std::function<void()>;

    ScreenFlow();

    /// Drops the _pOnEnd subscribers, the current screen and the history; resets the
    /// transition. _pOnScreenChanged subscribers stay.
    void Reset();
    /// Changes to `nextScreen`. With `doClearHistory` the history empties and the current
    /// screen is not added to it.
    void ShowScreen(ScreenBase<>* nextScreen, bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                    Callback onComplete = nullptr);
    /// Back to the newest history entry; with nothing shown (or a change running) or an empty
    /// history it only runs `onComplete`.
    void ShowPreviousScreen(Callback onComplete = nullptr);
    /// The current screen leaves and nothing comes in.
    void ShowNoScreen(bool doClearHistory = false, bool doAddCurrentScreenToHistory = true, Callback onComplete = nullptr);
    /// As ShowNoScreen, then raises _pOnEnd and runs `onComplete`.
    void End(Callback onComplete = nullptr);
    /// Immediate-mode boxes of the screens and the history; `topY` does not move them.
    void DebugRender(int leftX, int topY, int columnWidth, int lineHeight) const;

    /// The screen shown; in a change the outgoing one (OUT) or the incoming one (IN).
    [[nodiscard]] ScreenBase<>* _pCurrentScreen() const;
    [[nodiscard]] bool _pIsTransitioning() const;
    [[nodiscard]] bool _pIsTransitioningIn() const;
    [[nodiscard]] bool _pIsTransitioningOut() const;
    [[nodiscard]] std::shared_ptr<IScreenTransitionManager> _pTransitionManager() const { return _screenTransition; }
    [[nodiscard]] const ScreenTransition& _pTransition() const { return *_screenTransition; }
    /// Earlier screens, oldest first.
    [[nodiscard]] const std::vector<engine::Ref<ScreenBase<>>>& _pHistory() const { return _screenHistory; }

    /// Raised after every completed change.
    engine::Event<>& _pOnScreenChanged() { return _onScreenChanged; }
    /// Raised when the flow is ended.
    engine::Event<>& _pOnEnd() { return _onEnd; }

private:
    void DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory, ScreenBase<>* nextScreen,
                            Callback onComplete);

    engine::Ref<ScreenBase<>> _currentScreen;
    std::vector<engine::Ref<ScreenBase<>>> _screenHistory;
    std::shared_ptr<ScreenTransition> _screenTransition;
    engine::Event<> _onScreenChanged;
    engine::Event<> _onEnd;
};

}  // namespace TavikEngine

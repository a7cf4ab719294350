#pragma once
// The component at the root of every screen and of every layer attached to a screen.
//
// Deriving a screen
// -----------------
// Derive from ScreenBase<YourScreen> (ScreenBase<> is the untyped base every screen shares),
// register the type in your source file with Base<ScreenBase<>>() beside its own fields, and
// reach the screen from game code through YourScreen::_pInstance():
//
//     class ScreenPause : public TavikEngine::ScreenBase<ScreenPause> {
//     protected:
//         void OnShowScreen() override {
//             ScreenBase::OnShowScreen();  // every override calls the base first
//             RefreshScore();
//         }
//     };
//     ISLE_REGISTER_TYPE(ScreenPause, "ScreenPause") { type.Base<TavikEngine::ScreenBase<>>(); }
//
// Put the canvas and canvas group before the screen on its object: the screen takes them when
// it is created. The base calls the hooks in this order:
//
//   Awake()                     when the object is first active (templates: at the first show);
//                               takes the canvas and canvas group of the screen's own object.
//   OnRegisterScreen()          the facade registered the screen; _pInstance() is set after
//                               the base operation.
//   OnNewScreensRegistered()    once per registration batch, after every screen of the batch
//                               is registered: attach layers of other screens here.
//   OnInitialise()              once, at the first show, after the animation parts are found.
//   OnShowScreen()              every show, before any in-animation starts.
//   OnScreenShowComplete()      the in-animations ended (at once without any).
//   OnDeviceBackButtonPressed() the back key, while the screen is the facade's current one
//                               (or a showing layer of it); set isHandled when you acted.
//   OnExitScreen()              every exit, before any out-animation starts.
//   OnScreenExitComplete()      the hard exit: out-animations ended; the object is deactivated.
//   OnScreenSoftExitComplete()  the next screen may come in (after the blocking out-animations);
//                               only for exits that are part of a screen change, and it runs
//                               inside the hard exit when nothing held it back earlier.
//   Update()                    every frame: drives the animations; an override calls it first.
//
// Shows and exits without animation parts complete inside ShowScreen and ExitScreen. Layers
// are screens of their own (registered separately) that show and exit with this one; a layer
// shared by the outgoing and the incoming screen of a change stays up through it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/IScreenTweener.h"

namespace TavikEngine {

class JobCounter;
class ScreenFlow;

/// ScreenBase<> is any screen; ScreenBase<T> is a screen of type T with its static instance.
template <typename ScreenSingletonT = void>
class ScreenBase;

template <>
class ScreenBase<void> : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ScreenBase] ";

    using Callback = std::function<void()>;
    using ScreenAction = std::function<void(ScreenBase*)>;
    using ScreenPredicate = std::function<bool(ScreenBase*)>;
    /// An action that tells its callback when it has finished with the screen.
    using ScreenAsyncAction = std::function<void(ScreenBase*, Callback)>;

    /// What the screen's animations are doing.
    enum class ScreenTweenType { Idle = 0, TweenIn = 1, TweenOut = 2 };

    // ---- Editor settings ----
    /// Shown by hand rather than by a flow; cleared when an exit completes.
    bool _isManualShow = false;
    /// The canvas whose sorting order follows the depth; taken from the own object when unset.
    engine::Ref<engine::Canvas> _canvas;
    /// Depth; written to the canvas sorting order. Set through _pDepth at run time.
    int _engineUIScreenDepth = 0;
    /// The screen is a layer: the facade never makes it its current screen.
    bool _isLayer = false;
    /// The facade instantiates the template under its secondary canvas.
    bool _isUseSecondaryRootCanvas = false;
    /// Optional rectangle whose anchors follow the device's safe area.
    engine::Ref<engine::RectTransform> _screenSafeRect;

    // ---- Showing and exiting (called by flows and transitions) ----
    /// Shows the screen on `screenFlow`; `onComplete` runs once the show completes. A screen
    /// already shown on another flow refuses (an error) and tells `onComplete` at once so no
    /// caller waits for ever. `isScreenTransition` has no effect on showing.
    void ShowScreen(const std::shared_ptr<ScreenFlow>& screenFlow, bool isScreenTransition, Callback onComplete = nullptr);
    /// Exits the screen; with `isScreenTransition` the flow's change counts the exit; with
    /// `isForceExitImmediate` no out-animation starts.
    void ExitScreen(bool isScreenTransition, bool isForceExitImmediate = false);
    /// When visible: drops the pending show callbacks and exits at once.
    void CancelShowScreen();
    /// Called by the facade when it registers the screen.
    void RegisterScreen();

    // ---- Layers (screens of their own, shown and exited with this one) ----
    void AddLayer(ScreenBase* layer);
    void RemoveLayer(ScreenBase* layer);
    void RemoveAllLayers();
    void SetLayers(const std::vector<ScreenBase*>& layers);
    /// Runs `action` on this screen (with `includeSelf`, unasked) and on every layer `layerMatch`
    /// accepts (all without a predicate), in list order.
    void ForEachLayer(bool includeSelf, const ScreenAction& action, const ScreenPredicate& layerMatch = nullptr);
    /// As ForEachLayer with actions that finish later; `onComplete` runs once when all have.
    /// Returns the counter while some are still running, else null (onComplete has run).
    std::shared_ptr<JobCounter> ForEachLayerAsync(bool includeSelf, const ScreenAsyncAction& asyncAction,
                                                  Callback onComplete = nullptr,
                                                  const ScreenPredicate& layerMatch = nullptr);
    /// This screen (with `includeSelf`) or the first layer `pred` accepts; without a predicate
    /// this screen (with `includeSelf`) or the first layer.
    [[nodiscard]] ScreenBase* FindLayer(bool includeSelf, const ScreenPredicate& pred) const;
    /// The attached layers in order (empty before the first AddLayer).
    [[nodiscard]] const std::vector<engine::Ref<ScreenBase>>& _pLayers() const { return _layers; }
    [[nodiscard]] bool HasLayer(const ScreenBase* layer) const;

    // ---- Navigation on the flow of the last show ----
    void Navigate(ScreenBase* nextScreen, bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                  Callback onComplete = nullptr);
    void NavigateBack(Callback onComplete = nullptr);
    void EndFlow(Callback onComplete = nullptr);
    /// Shows `popupOverlay` on a flow of its own through the registered screen facade.
    void ShowPopupOverlay(ScreenBase* popupOverlay, Callback onShowComplete = nullptr,
                          Callback onPopupOverlayEnd = nullptr);

    // ---- Animation phases (the per-frame hook ends them) ----
    void EndTweenIn();
    void EndTweenOut();

    // ---- Back key, layout, safe area ----
    /// Offers the back key to this screen, then to its showing layers, until one handles it.
    void NotifyDeviceBackButtonPressed(bool& isHandled);
    /// Raises _pOnLayoutChanged when it has subscribers.
    void NotifyLayoutChanged(bool hasContentChanged = false);
    /// The device's safe area in pixels.
    [[nodiscard]] static engine::Rect GetSafeArea();
    /// No localisation here: logs an error and returns `key`.
    [[nodiscard]] std::string Localise(const std::string& key) const;

    // ---- State ----
    [[nodiscard]] bool _pIsShowing() const { return _isShowing; }
    [[nodiscard]] bool _pIsVisible() const { return _isVisible; }
    [[nodiscard]] bool _pIsManualShow() const { return _isManualShow; }
    [[nodiscard]] ScreenTweenType _pCurrentTweenType() const { return _tweenType; }
    [[nodiscard]] bool _pIsTweening() const { return _tweenType != ScreenTweenType::Idle; }
    [[nodiscard]] engine::Canvas* _pCanvas() const { return _canvas.get(); }
    /// The canvas group's alpha, or 1 without one. [Limit: 0..1]
    [[nodiscard]] float _pAlpha() const;
    /// Writes the canvas group's alpha; nothing without one.
    void _pAlpha(float alpha);
    [[nodiscard]] int _pDepth() const { return _engineUIScreenDepth; }
    /// Sets the depth and the canvas sorting order and raises _pOnScreenDepthChanged; nothing
    /// when the depth is unchanged.
    void _pDepth(int depth);
    /// The name of the screen's object.
    [[nodiscard]] const std::string& _pScreenName() const { return name(); }
    [[nodiscard]] bool _pIsLayer() const { return _isLayer; }
    /// The flow the screen is shown on; null while not shown.
    [[nodiscard]] const std::shared_ptr<ScreenFlow>& _pScreenFlow() const { return _screenFlow; }
    [[nodiscard]] bool _pIsUseSecondaryRootCanvas() const { return _isUseSecondaryRootCanvas; }
    [[nodiscard]] bool _pUseSafeArea() const { return static_cast<bool>(_screenSafeRect); }
    [[nodiscard]] engine::RectTransform* _pScreenSafeRect() const { return _screenSafeRect.get(); }
    [[nodiscard]] bool IsReadyToExitTransition() const { return _isReadyToExitTransition; }

    // ---- Events ----
    engine::Event<>& _pOnShowScreen() { return _onShowScreenEvent; }
    engine::Event<>& _pOnShowComplete() { return _onShowCompleteEvent; }
    engine::Event<>& _pOnExitScreen() { return _onExitScreenEvent; }
    engine::Event<>& _pOnExitComplete() { return _onExitCompleteEvent; }
    engine::Event<bool>& _pOnLayoutChanged() { return _onLayoutChangedEvent; }
    /// Raised when any screen's depth changes.
    static engine::Event<ScreenBase*>& _pOnScreenDepthChanged();

    // ---- Helpers ----
    /// The colour at `decimalProgress` [0..1] of a ramp through `colours` that wraps back to the
    /// first; progress 1 or above gives the last colour. Fewer than two colours give white.
    [[nodiscard]] static engine::Color getColourFromArray(const std::vector<engine::Color>& colours, float decimalProgress);
    /// "screenGameHUD" gives "Screen Game H U D".
    [[nodiscard]] static std::string formatCamelCaseForDebug(const std::string& camelCase);

protected:
    void Awake() override;
    virtual void OnNewScreensRegistered() {}
    virtual void OnRegisterScreen() {}
    virtual void OnInitialise() {}
    /// Raises _pOnShowScreen, then fits the safe area.
    virtual void OnShowScreen();
    /// Raises _pOnExitScreen.
    virtual void OnExitScreen();
    /// Stops leftover in-animations, runs the pending show callbacks, raises _pOnShowComplete.
    virtual void OnScreenShowComplete();
    /// The hard exit: hides and deactivates the screen, then runs the exit callbacks.
    virtual void OnScreenExitComplete();
    virtual void OnScreenSoftExitComplete() {}
    virtual void OnDeviceBackButtonPressed(bool& /*isHandled*/) {}
    /// Completes shows and exits when their animations end, and follows the safe area.
    void Update() override;

private:
    friend class ScreenFacade;  // calls OnNewScreensRegistered at the end of a batch

    void Initialise();
    void CheckSoftExit();
    void RefreshSafeArea();
    void ApplySafeArea(const engine::Rect& area);
    [[nodiscard]] std::size_t CountTweening(bool in, std::size_t* blocking = nullptr) const;
    static void RunAll(std::vector<Callback> callbacks);

    engine::Event<> _onShowScreenEvent;
    engine::Event<> _onShowCompleteEvent;
    engine::Event<> _onExitScreenEvent;
    engine::Event<> _onExitCompleteEvent;
    engine::Event<bool> _onLayoutChangedEvent;
    std::vector<Callback> _onNextShowComplete;
    std::vector<Callback> _onNextHardExitComplete;
    std::vector<Callback> _onNextSoftExitComplete;
    /// One animation part found under the screen; the handle tells when its component is gone.
    struct Tweener {
        engine::Ref<engine::Component> component;
        IScreenTweener* part = nullptr;
    };
    /// The parts whose components still exist.
    [[nodiscard]] std::vector<IScreenTweener*> LiveTweeners() const;

    std::vector<Tweener> _tweeners;
    bool _isVisible = false;
    bool _isShowing = false;
    bool _initialised = false;
    engine::Ref<engine::CanvasGroup> _panel;
    std::shared_ptr<ScreenFlow> _screenFlow;
    std::shared_ptr<ScreenFlow> _screenFlowForNavigateEndFlow;
    std::vector<engine::Ref<ScreenBase>> _layers;
    engine::Rect _lastSafeArea;
    ScreenTweenType _tweenType = ScreenTweenType::Idle;
    bool _isReadyToExitTransition = true;
};

/// A screen with one static instance per type, set when the screen is registered (a second
/// registration of the type replaces it; it is never cleared). T is the derived class itself.
template <typename ScreenSingletonT>
class ScreenBase : public ScreenBase<void> {
public:
    /// The registered screen of this type, or null.
    [[nodiscard]] static ScreenSingletonT* _pInstance() { return _instance.get(); }

protected:
    void OnRegisterScreen() override {
        ScreenBase<void>::OnRegisterScreen();
        _instance = engine::Ref<ScreenSingletonT>(dynamic_cast<ScreenSingletonT*>(this));
    }

private:
    static inline engine::Ref<ScreenSingletonT> _instance;
};

}  // namespace TavikEngine

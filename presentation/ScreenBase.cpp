/*
 * Runs the life of one UI screen: show, optional in-animation, showing, optional out-animation,
 * hidden. ShowScreen and ExitScreen start the animated parts gathered by Initialise and set
 * _tweenType; Update then polls the parts and closes the phase when none is running, while a phase
 * with no animated part closes within the call. Completion callbacks wait in one-shot lists that
 * are emptied before they run. An exit completes in two steps, a soft one that lets the next
 * screen in and a hard one once the screen is hidden.
 */
#include "presentation/ScreenBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/device/Screen.h"
#include "framework/Facades.h"
#include "framework/JobCounter.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenFlow.h"

using engine::Log;

namespace TavikEngine {

namespace {
engine::Event<ScreenBase<>*>& DepthChanged() {
    static engine::Event<ScreenBase<>*> event;
    return event;
}

const bool s_registered = engine::Statics::Register([] { DepthChanged().Clear(); });

const char* TweenTypeName(ScreenBase<>::ScreenTweenType type) {
    switch (type) {
        case ScreenBase<>::ScreenTweenType::Idle: return "Idle";
        case ScreenBase<>::ScreenTweenType::TweenIn: return "TweenIn";
        case ScreenBase<>::ScreenTweenType::TweenOut: return "TweenOut";
    }
    return "?";
}
}  // namespace

using Screen = ScreenBase<>;

ISLE_REGISTER_TYPE(ScreenBase<>, "TavikEngine.ScreenBase") {
    type.Base<engine::Behaviour>()
        .Field("_isManualShow", &Screen::_isManualShow)
        .Field("_canvas", &Screen::_canvas)
        .Field("_engineUIScreenDepth", &Screen::_engineUIScreenDepth)
        .Field("_isLayer", &Screen::_isLayer)
        .Field("_isUseSecondaryRootCanvas", &Screen::_isUseSecondaryRootCanvas)
        .Field("_screenSafeRect", &Screen::_screenSafeRect);
}

engine::Event<Screen*>& Screen::_pOnScreenDepthChanged() { return DepthChanged(); }

// [SECTION] Lifecycle --------------------------------------------------------------------

void Screen::Awake() {
    if (!_canvas) {
        _canvas = sceneObject().GetComponent<engine::Canvas>();
        if (_canvas) _canvas->sortingOrder(_engineUIScreenDepth);
    }
    _panel = sceneObject().GetComponent<engine::CanvasGroup>();
}

void Screen::RegisterScreen() { OnRegisterScreen(); }

void Screen::Initialise() {
    for (IScreenTweener* part : sceneObject().GetComponentsInChildren<IScreenTweener>(true)) {
        // The interface pointer alone can't tell whether its object still exists, so a Ref to the
        // same component is kept beside it. LiveTweeners reads the Ref and leaves out parts that
        // have been destroyed.
        _tweeners.push_back({engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(part)), part});
    }
    _initialised = true;
    OnInitialise();
}

std::vector<IScreenTweener*> Screen::LiveTweeners() const {
    std::vector<IScreenTweener*> live;
    live.reserve(_tweeners.size());
    for (const Tweener& tweener : _tweeners) {
        if (tweener.component) live.push_back(tweener.part);
    }
    return live;
}

void Screen::RunAll(std::vector<Callback> callbacks) {
    for (const Callback& callback : callbacks) {
        if (callback) callback();
    }
}

// [SECTION] Showing ----------------------------------------------------------------------

void Screen::ShowScreen(const std::shared_ptr<ScreenFlow>& screenFlow, bool /*isScreenTransition*/, Callback onComplete) {
    if (!_initialised) Initialise();
    if (_screenFlow && _screenFlow != screenFlow) {
        Log::Error("ShowScreen: '" + name() + "' already has a different screen flow set, ie already shown in a different flow!",
                   this);
        // The caller's job still ends, so the change that asked is not left waiting for ever.
        if (onComplete) onComplete();
        return;
    }
    _screenFlow = screenFlow;
    // This second pointer outlives the exit, which resets _screenFlow, so Navigate, NavigateBack
    // and EndFlow still have a flow to use after the screen is hidden.
    _screenFlowForNavigateEndFlow = screenFlow;
    sceneObject().SetActive(true);
    _isVisible = true;
    // Taken before _isShowing is set: a screen already showing skips the in-animations and goes
    // straight to completion, so the new onComplete runs within this call.
    const bool wasShowing = _isShowing;
    OnShowScreen();
    _isShowing = true;
    if (onComplete) _onNextShowComplete.push_back(std::move(onComplete));
    if (!wasShowing) {
        bool started = false;
        for (IScreenTweener* tweener : LiveTweeners()) {
            if (tweener == nullptr || !tweener->_pIsAutoTweenIn()) continue;
            tweener->BeginAutoTweenIn();
            started = true;
        }
        if (started) {
            _tweenType = ScreenTweenType::TweenIn;
            return;
        }
    }
    OnScreenShowComplete();
}

void Screen::OnShowScreen() {
    _onShowScreenEvent.Invoke();
    if (_pUseSafeArea()) RefreshSafeArea();
}

// Taken and cleared before they run: a callback that shows another screen at once starts
// a fresh list, and the outer callbacks run only once.
void Screen::OnScreenShowComplete() {
    for (IScreenTweener* tweener : LiveTweeners()) {
        if (tweener != nullptr && tweener->_pIsAutoTweenIn() && tweener->_pIsTweeningIn()) tweener->ForceEndTween();
    }
    RunAll(std::exchange(_onNextShowComplete, {}));
    _onShowCompleteEvent.Invoke();
}

void Screen::CancelShowScreen() {
    if (!_isVisible) return;
    // The waiting show callbacks are dropped without being called, then the screen leaves with no
    // animation and no transition jobs.
    _onNextShowComplete.clear();
    ExitScreen(false, true);
}

// [SECTION] Exiting ----------------------------------------------------------------------

void Screen::ExitScreen(bool isScreenTransition, bool isForceExitImmediate) {
    OnExitScreen();
    if (_screenFlow && isScreenTransition) {
        const std::shared_ptr<IScreenTransitionManager> manager = _screenFlow->_pTransitionManager();
        const std::weak_ptr<IScreenTransitionManager> weak = manager;
        // Both jobs begin before any animation, as an exit with nothing to animate completes
        // inside this call and ends them there. The exit job ends at the hard exit, the block job
        // at the soft one. The weak pointers keep these callbacks from holding the manager alive.
        manager->BeginExitScreenJob();
        manager->BeginBlockNextScreenJob();
        _onNextHardExitComplete.push_back([weak] {
            if (auto m = weak.lock()) m->EndExitScreenJob();
        });
        _onNextSoftExitComplete.push_back([weak] {
            if (auto m = weak.lock()) m->EndBlockNextScreenJob();
        });
    }
    bool started = false;
    if (!isForceExitImmediate) {
        for (IScreenTweener* tweener : LiveTweeners()) {
            if (tweener == nullptr || !tweener->_pIsAutoTweenOut()) continue;
            tweener->BeginAutoTweenOut();
            started = true;
        }
    }
    if (!started) {
        OnScreenExitComplete();
        return;
    }
    _tweenType = ScreenTweenType::TweenOut;
}

void Screen::OnExitScreen() { _onExitScreenEvent.Invoke(); }

void Screen::OnScreenExitComplete() {
    for (IScreenTweener* tweener : LiveTweeners()) {
        if (tweener != nullptr && tweener->_pIsAutoTweenOut() && tweener->_pIsTweeningOut()) tweener->ForceEndTween();
    }
    // The state is reset and the object switched off before any callback, so a callback that shows
    // this screen again, even in another flow, isn't undone afterwards.
    _isVisible = false;
    _isShowing = false;
    _isManualShow = false;
    _screenFlow.reset();
    _tweenType = ScreenTweenType::Idle;
    sceneObject().SetActive(false);
    _onExitCompleteEvent.Invoke();
    RunAll(std::exchange(_onNextHardExitComplete, {}));
    CheckSoftExit();
}

void Screen::CheckSoftExit() {
    // With an empty list the soft-exit hook is skipped too, so Update can call this on each frame
    // of an exit without repeating it.
    if (_onNextSoftExitComplete.empty()) return;
    RunAll(std::exchange(_onNextSoftExitComplete, {}));
    OnScreenSoftExitComplete();
}

// [SECTION] Per frame --------------------------------------------------------------------

std::size_t Screen::CountTweening(bool in, std::size_t* blocking) const {
    // With three running out-parts of which one blocks, returns 3 and adds 1 to *blocking. The
    // caller has to start *blocking at 0, since it is only added to.
    std::size_t count = 0;
    for (IScreenTweener* tweener : LiveTweeners()) {
        if (tweener == nullptr) continue;
        const bool running = in ? tweener->_pIsAutoTweenIn() && tweener->_pIsTweeningIn()
                                : tweener->_pIsAutoTweenOut() && tweener->_pIsTweeningOut();
        if (!running) continue;
        ++count;
        if (blocking != nullptr && tweener->_pIsAutoTweenOutBlocking()) ++*blocking;
    }
    return count;
}

void Screen::Update() {
    if (_tweenType == ScreenTweenType::TweenIn) {
        if (CountTweening(true) == 0) EndTweenIn();
    } else if (_tweenType == ScreenTweenType::TweenOut) {
        std::size_t blocking = 0;
        // Example: two parts play out and one blocks. Nothing happens while both run; when the
        // blocking one stops, the count is 1 and blocking 0, so the soft exit runs; when the other
        // stops, the count is 0 and the hard exit follows.
        if (CountTweening(false, &blocking) == 0) {
            EndTweenOut();
        } else if (blocking == 0) {
            CheckSoftExit();  // the next screen may come in while non-blocking parts still play
        }
    }
    if (_pUseSafeArea()) RefreshSafeArea();
}

void Screen::EndTweenIn() {
    if (_tweenType != ScreenTweenType::TweenIn) {
        Log::Error(std::string(LOG_TAG) + "EndTweenIn - Tween state = " + TweenTypeName(_tweenType), this);
        return;
    }
    // Idle is set before the callbacks run: one of them may start an exit, and setting it
    // afterwards would overwrite TweenOut and leave the exit unfinished.
    _tweenType = ScreenTweenType::Idle;
    OnScreenShowComplete();
}

void Screen::EndTweenOut() {
    if (_tweenType != ScreenTweenType::TweenOut) {
        Log::Error(std::string(LOG_TAG) + "EndTweenOut - Tween state = " + TweenTypeName(_tweenType), this);
        return;
    }
    OnScreenExitComplete();
}

// [SECTION] Layers -----------------------------------------------------------------------

bool Screen::HasLayer(const Screen* layer) const {
    return std::any_of(_layers.begin(), _layers.end(), [layer](const engine::Ref<Screen>& l) { return l.get() == layer; });
}

void Screen::AddLayer(Screen* layer) {
    if (layer == nullptr) return;
    if (!HasLayer(layer)) _layers.emplace_back(layer);
    // A layer added to a hidden screen is only recorded; one added to a showing screen is shown at
    // once in the same flow.
    if (_isShowing && !layer->_isShowing) layer->ShowScreen(_screenFlow, false);
}

void Screen::RemoveLayer(Screen* layer) {
    if (layer == nullptr || !HasLayer(layer)) return;
    // Layers exit without a screen transition, so the flow's manager gets no jobs from them and
    // the next screen doesn't wait for their animations.
    if (_isShowing && layer->_isShowing) layer->ExitScreen(false);
    std::erase_if(_layers, [layer](const engine::Ref<Screen>& l) { return l.get() == layer; });
}

void Screen::RemoveAllLayers() {
    if (_isShowing) {
        const std::vector<engine::Ref<Screen>> layers = _layers;  // an exit may change the list
        for (const engine::Ref<Screen>& layer : layers) {
            if (layer && layer->_isShowing) layer->ExitScreen(false);
        }
    }
    _layers.clear();
}

void Screen::SetLayers(const std::vector<Screen*>& layers) {
    RemoveAllLayers();
    for (Screen* layer : layers) AddLayer(layer);
}

// The filter is for layers only; this screen is visited whenever includeSelf is set. A copy of the
// list is walked so that the action may add or remove layers, and a layer destroyed meanwhile is
// skipped through its Ref.
void Screen::ForEachLayer(bool includeSelf, const ScreenAction& action, const ScreenPredicate& layerMatch) {
    if (!action) return;
    if (includeSelf) action(this);
    const std::vector<engine::Ref<Screen>> layers = _layers;
    for (const engine::Ref<Screen>& layer : layers) {
        if (layer && (!layerMatch || layerMatch(layer.get()))) action(layer.get());
    }
}

std::shared_ptr<JobCounter> Screen::ForEachLayerAsync(bool includeSelf, const ScreenAsyncAction& asyncAction,
                                                      Callback onComplete, const ScreenPredicate& layerMatch) {
    if (!asyncAction) {
        if (onComplete) onComplete();
        return nullptr;
    }
    // The callbacks hold the counter weakly, so a caller that gets one back has to keep it until
    // the jobs end: once it is dropped, later ends do nothing and onComplete isn't reached.
    auto counter = std::make_shared<JobCounter>(std::move(onComplete));
    const std::weak_ptr<JobCounter> weak = counter;
    counter->BeginJob();  // the guard: nothing ends the busy period before every action began
    ForEachLayer(
        includeSelf,
        [&](Screen* screen) {
            counter->BeginJob();
            asyncAction(screen, [weak] {
                if (auto c = weak.lock()) c->EndJob();
            });
        },
        layerMatch);
    // Drops the guard. With two screens whose actions finish inside the call, the count goes 1, 2,
    // 1, 2, 1 and only here 0, so nullptr is returned; if one is still busy, it stays at 1 and the
    // counter is returned.
    counter->EndJob();
    return counter->_pHasJobs() ? counter : nullptr;
}

Screen* Screen::FindLayer(bool includeSelf, const ScreenPredicate& pred) const {
    auto* self = const_cast<Screen*>(this);
    if (!pred) {
        if (includeSelf) return self;
        return _layers.empty() ? nullptr : _layers.front().get();
    }
    if (includeSelf && pred(self)) return self;
    for (const engine::Ref<Screen>& layer : _layers) {
        if (layer && pred(layer.get())) return layer.get();
    }
    return nullptr;
}

// [SECTION] Navigation -------------------------------------------------------------------

void Screen::Navigate(Screen* nextScreen, bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (!_screenFlowForNavigateEndFlow) {
        Log::Error(name() + ": Navigate: Null _screenFlowForNavigateEndFlow", this);
        return;
    }
    _screenFlowForNavigateEndFlow->ShowScreen(nextScreen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void Screen::NavigateBack(Callback onComplete) {
    if (!_screenFlowForNavigateEndFlow) {
        Log::Error(name() + ": NavigateBack: Null _screenFlowForNavigateEndFlow", this);
        return;
    }
    _screenFlowForNavigateEndFlow->ShowPreviousScreen(std::move(onComplete));
}

void Screen::EndFlow(Callback onComplete) {
    if (!_screenFlowForNavigateEndFlow) {
        Log::Error(name() + ": EndFlow: Null _screenFlowForNavigateEndFlow", this);
        return;
    }
    // Held here: ending may hand the flow back to the facade's pool, which resets it.
    const std::shared_ptr<ScreenFlow> flow = _screenFlowForNavigateEndFlow;
    flow->End(std::move(onComplete));
}

void Screen::ShowPopupOverlay(Screen* popupOverlay, Callback onShowComplete, Callback onPopupOverlayEnd) {
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    if (facade == nullptr) {
        Log::Error(std::string(LOG_TAG) + "ShowPopupOverlay: no screen facade registered", this);
        return;
    }
    facade->ShowPopupOverlay(popupOverlay, std::move(onShowComplete), std::move(onPopupOverlayEnd));
}

// [SECTION] Back key, layout, depth, safe area -------------------------------------------

void Screen::NotifyDeviceBackButtonPressed(bool& isHandled) {
    if (isHandled) return;
    OnDeviceBackButtonPressed(isHandled);
    const std::vector<engine::Ref<Screen>> layers = _layers;
    for (const engine::Ref<Screen>& layer : layers) {
        if (isHandled) return;
        // Layers are asked in list order until one handles the press, hidden ones being passed
        // over. Their handler is called directly, so this walk goes one level deep.
        if (layer && layer->_isShowing) layer->OnDeviceBackButtonPressed(isHandled);
    }
}

void Screen::NotifyLayoutChanged(bool hasContentChanged) {
    if (!_onLayoutChangedEvent.IsEmpty()) _onLayoutChangedEvent.Invoke(hasContentChanged);
}

std::string Screen::Localise(const std::string& key) const {
    Log::Error(std::string(LOG_TAG) + "Localisation not supported!", this);
    return key;
}

float Screen::_pAlpha() const { return _panel ? _panel->alpha() : 1.0f; }

void Screen::_pAlpha(float alpha) {
    if (_panel) _panel->alpha(alpha);
}

void Screen::_pDepth(int depth) {
    // Setting the same depth again raises no event, which also stops a listener that writes the
    // depth back from looping.
    if (depth == _engineUIScreenDepth) return;
    _engineUIScreenDepth = depth;
    if (_canvas) _canvas->sortingOrder(depth);
    DepthChanged().Invoke(this);
}

engine::Rect Screen::GetSafeArea() { return engine::Screen::safeArea(); }

void Screen::RefreshSafeArea() {
    const engine::Rect area = GetSafeArea();
    if (area.x != _lastSafeArea.x || area.y != _lastSafeArea.y || area.width != _lastSafeArea.width ||
        area.height != _lastSafeArea.height) {
        ApplySafeArea(area);
    }
}

void Screen::ApplySafeArea(const engine::Rect& area) {
    // Returning before _lastSafeArea is stored means a rect assigned later still gets its anchors
    // at the next refresh.
    if (!_screenSafeRect) return;
    _lastSafeArea = area;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width <= 0.0f || height <= 0.0f) return;
    // Anchors are fractions of the screen: on 1000 by 2000 pixels, an area at (0, 100) sized 1000
    // by 1800 gives a minimum of (0, 0.05) and a maximum of (1, 0.95).
    _screenSafeRect->anchorMin({area.x / width, area.y / height});
    _screenSafeRect->anchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
}

// [SECTION] Helpers ----------------------------------------------------------------------

engine::Color Screen::getColourFromArray(const std::vector<engine::Color>& colours, float decimalProgress) {
    const std::size_t n = colours.size();
    if (n < 2) {
        Log::Info("ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!");
        return engine::Color::white();
    }
    // The ramp ends on the last colour: past every segment's upper bound there is no blend.
    if (decimalProgress >= 1.0f) return colours.back();
    // There are as many segments as colours. With four, 0.3 lies past the first bound of 0.25 and
    // under the second of 0.5, so k is 1 and t is 0.05 / 0.25 = 0.2: a fifth of the way from
    // colours[1] to colours[2]. In the last segment the remainder wraps the second index to 0,
    // inside the list.
    const float segment = 1.0f / static_cast<float>(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (static_cast<float>(k + 1) / static_cast<float>(n) <= decimalProgress) continue;
        const float t = std::fmod(decimalProgress, segment) / segment;
        return engine::Color::Lerp(colours[k], colours[(k + 1) % n], t);
    }
    return engine::Color::white();
}

std::string Screen::formatCamelCaseForDebug(const std::string& camelCase) {
    if (camelCase.empty()) return {};
    std::string result(1, static_cast<char>(std::toupper(static_cast<unsigned char>(camelCase[0]))));
    for (std::size_t i = 1; i < camelCase.size(); ++i) {
        const auto c = static_cast<unsigned char>(camelCase[i]);
        // True for every character without a different upper-case form, so digits get a space as
        // well: "level2Map" becomes "Level 2 Map". The cast to unsigned char keeps negative char
        // values out of std::toupper, where they are undefined.
        if (std::toupper(c) == c) result += ' ';
        result += static_cast<char>(c);
    }
    return result;
}

}  // namespace TavikEngine

/*
 * Keeps the registered screens and the pool of flows that show them, and derives the current
 * screen and the location string from those flows. Registration is counted in batches: screens are
 * sorted by depth and told of each other when the outermost batch closes. Navigation calls go to
 * the main flow, while a popup overlay borrows a flow from the pool and returns it when that flow
 * ends. Flows report changes to OnScreenChanged, which re-sorts them and raises the static events.
 * Awake must run first, since it creates the counter, the pool and the main flow.
 */
#include "presentation/ScreenFacade.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/gui/GUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/Facades.h"
#include "framework/JobCounter.h"
#include "presentation/BackButtonHandler.h"

namespace TavikEngine {

namespace {
struct FacadeEvents {
    engine::Event<ScreenBase<>*> onRegisterScreen;
    engine::Event<> onCurrentScreenChanged;
    engine::Event<> onCurrentLocationChanged;
};

// Function-local so that the events exist from the first call, even one made while other static
// objects are still being initialised.
FacadeEvents& Events() {
    static FacadeEvents events;
    return events;
}

// The reset assigns fresh events into the same object, so references already returned by the _pOn
// accessors stay valid.
const bool s_registered = engine::Statics::Register([] { Events() = FacadeEvents{}; });

// The screen's own class name: the registered one, else the compiler's without namespaces.
std::string TypeNameOf(const ScreenBase<>& screen) {
    // typeid on the reference yields the most derived class, so a ScreenPause passed as
    // ScreenBase<>& is looked up as ScreenPause.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(screen))) return type->name();
    int status = 0;
    // The demangler returns a malloc buffer, hence the free deleter; when it fails, the raw typeid
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(screen).name();
    // In "TavikEngine::ScreenPause" the last "::" is at 11, so the result starts at 13:
    // "ScreenPause".
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
}  // namespace

ISLE_REGISTER_TYPE(ScreenFacade, "TavikEngine.ScreenFacade") {
    type.Base<engine::Behaviour>()
        .Field("_engineUIMainCanvas", &ScreenFacade::_engineUIMainCanvas)
        .Field("_engineUIUICamera", &ScreenFacade::_engineUIUICamera)
        .Field("_secondaryCanvas", &ScreenFacade::_secondaryCanvas)
        .Field("_screenFlowCountMax", &ScreenFacade::_screenFlowCountMax);
}

ScreenFacade::ScreenFacade() = default;
ScreenFacade::~ScreenFacade() = default;

engine::Event<ScreenBase<>*>& ScreenFacade::_pOnRegisterScreen() { return Events().onRegisterScreen; }
engine::Event<>& ScreenFacade::_pOnCurrentScreenChanged() { return Events().onCurrentScreenChanged; }
engine::Event<>& ScreenFacade::_pOnCurrentLocationChanged() { return Events().onCurrentLocationChanged; }

void ScreenFacade::Log(const std::string& /*message*/, const engine::Object* /*o*/) {}

// [SECTION] Lifecycle --------------------------------------------------------------------

void ScreenFacade::Awake() {
    Facades<ScreenFacade>::Register(this);
    // The handlers below capture this handle and test it, so a call that arrives after the facade
    // is gone does nothing.
    const engine::Ref<ScreenFacade> self(this);
    _depthChangedToken = Screen::_pOnScreenDepthChanged().Add([self](Screen*) {
        if (self) self->CheckRefreshScreenOrder();
    });
    _backButtonToken = BackButtonHandler::_pOnDeviceBackButtonPressed().Add([self](bool& isHandled) {
        if (self) self->OnDeviceBackButtonPressed(isHandled);
    });
    _screenRegistrationJobs = std::make_unique<JobCounter>([self] {
        if (self) self->OnEndScreenRegistrationJobs();
    });
    // The main flow comes from this pool too, so a setting of 0 or less still counts as one flow.
    _screenFlowPool = std::make_unique<ObjectPool<std::shared_ptr<ScreenFlow>>>(
        std::max(1, _screenFlowCountMax),
        [self] {
            auto flow = std::make_shared<ScreenFlow>();
            // The handler is stored in the flow's own event, so it captures a raw pointer; a
            // shared_ptr there would keep the flow alive for ever.
            ScreenFlow* raw = flow.get();
            flow->_pOnScreenChanged().Add([self, raw] {
                if (self) self->OnScreenChanged(raw);
            });
            return flow;
        },
        nullptr);
    _mainScreenFlow = _screenFlowPool->Allocate();
    _activeScreenFlows.reserve(static_cast<std::size_t>(std::max(1, _screenFlowCountMax)));
    _activeScreenFlows.push_back(_mainScreenFlow);
    engine::DontDestroyOnLoad(&transform().root().sceneObject());
}

void ScreenFacade::Start() {
    const std::vector<Screen*> found = sceneObject().GetComponentsInChildren<Screen>(true);
    // This outer batch keeps the count above zero through the nested pair in each RegisterScreen,
    // so sorting and OnNewScreensRegistered wait for the last screen found.
    BeginRegisteringScreens();
    for (Screen* screen : found) RegisterScreen(screen);
    EndRegisteringScreens();
}

// The static events outlive this facade; a handler left behind would reach a dead one.
void ScreenFacade::OnDestroy() {
    Screen::_pOnScreenDepthChanged().Remove(_depthChangedToken);
    BackButtonHandler::_pOnDeviceBackButtonPressed().Remove(_backButtonToken);
    _depthChangedToken = 0;
    _backButtonToken = 0;
}

// [SECTION] Registration -----------------------------------------------------------------

void ScreenFacade::BeginRegisteringScreens() { _screenRegistrationJobs->BeginJob(); }

void ScreenFacade::EndRegisteringScreens() { _screenRegistrationJobs->EndJob(); }

void ScreenFacade::RegisterScreen(Screen* screen) {
    if (screen == nullptr) return;
    BeginRegisteringScreens();
    // Registering a screen twice does not list it twice, but its registration hook and the event
    // still run again.
    const bool listed = std::any_of(_screens.begin(), _screens.end(), [screen](const engine::Ref<Screen>& s) { return s.get() == screen; });
    if (!listed) _screens.emplace_back(screen);
    const std::type_index type = typeid(*screen);
    auto it = _screenSingletons.find(type);
    // A slot whose screen has been destroyed is reused. A second live screen of the same type is
    // logged yet stays listed and registered; the map keeps the first one.
    if (it == _screenSingletons.end() || !it->second) {
        _screenSingletons[type] = screen;
    } else if (it->second.get() != screen) {
        engine::Log::Error(std::string(LOG_TAG) + "Different " + TypeNameOf(*screen) + " singleton already registered!", this);
    }
    // Runs before the event so that subscribers already find the screen's _pInstance() set.
    screen->RegisterScreen();
    Events().onRegisterScreen.Invoke(screen);
    EndRegisteringScreens();
    Log("Screen Registered [" + TypeNameOf(*screen) + "]", this);
}

void ScreenFacade::OnEndScreenRegistrationJobs() {
    CheckRefreshScreenOrder();
    const std::vector<engine::Ref<Screen>> screens = _screens;  // a screen may register others
    for (const engine::Ref<Screen>& screen : screens) {
        // A hook run earlier in this loop may have destroyed a screen, so each handle is tested at
        // its turn.
        if (screen) screen->OnNewScreensRegistered();
    }
}

void ScreenFacade::CheckRefreshScreenOrder() {
    // Depth changes inside a batch are skipped here, because the end of the batch sorts the whole
    // list anyway.
    if (_screenRegistrationJobs->_pHasJobs()) return;
    RefreshScreenOrder(_screens);
}

void ScreenFacade::RefreshScreenOrder(const std::vector<engine::Ref<Screen>>& screens) {
    std::vector<Screen*> sorted;
    sorted.reserve(screens.size());
    for (const engine::Ref<Screen>& screen : screens) {
        if (screen) sorted.push_back(screen.get());
    }
    // Stable, so equal depths keep their registration order: A at 5, B at 0 and C at 5 become B,
    // A, C with sibling indices 0, 1, 2.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Screen* a, const Screen* b) { return a->_pDepth() < b->_pDepth(); });
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

ScreenFacade::Screen* ScreenFacade::LoadScreenPrefab(const engine::Template& prefab) {
    engine::Transform* parent = _engineUIMainCanvas ? &_engineUIMainCanvas->transform() : &transform();
    const std::string name = prefab.rootName();
    // Made under an inactive holder so the instance's creation hooks wait for its first show.
    engine::SceneObject* holder = engine::SceneObject::Create("ScreenFacade.Loading");
    holder->transform().SetParent(&transform(), false);
    holder->SetActive(false);
    engine::SceneObject* instance = engine::Instantiate(prefab, &holder->transform());
    Screen* screen = instance != nullptr ? instance->GetComponent<Screen>() : nullptr;
    // The flag lives on the instance, so the parent can be settled only after instantiation;
    // without a secondary canvas the parent chosen above is kept.
    if (screen != nullptr && screen->_pIsUseSecondaryRootCanvas()) {
        if (_secondaryCanvas) {
            parent = &_secondaryCanvas->transform();
        } else {
            engine::Log::Error(std::string(LOG_TAG) + "No secondary canvas", this);
        }
    }
    if (instance != nullptr) {
        // Must come before the move: leaving the inactive holder while still active would run the
        // creation hooks under an active parent.
        instance->SetActive(false);
        instance->transform().SetParent(parent, false);
        // FindScreen matches on the object name, so the instance takes the exact name of the
        // template's root.
        instance->name(name);
        instance->transform().localScale(engine::Vector3::one());
    }
    // The instance has to be out of the holder by now, or it would be destroyed along with it.
    engine::DestroyImmediate(holder);
    if (screen == nullptr) {
        engine::Log::Error(std::string(LOG_TAG) + "LoadScreenPrefab: template " + prefab.file() + " has no screen at its root", this);
        if (instance != nullptr) engine::Destroy(instance);
        return nullptr;
    }
    RegisterScreen(screen);
    // Registration runs hooks and subscribers that may activate the object; the caller gets it
    // inactive in either case.
    instance->SetActive(false);
    return screen;
}

// [SECTION] Navigation -------------------------------------------------------------------

void ScreenFacade::ShowScreen(const std::string& screenName, bool doClearHistory, bool doAddCurrentScreenToHistory,
                              Callback onComplete) {
    // An empty name is ignored silently and an unknown one is logged; onComplete runs in neither
    // case.
    if (screenName.empty()) return;
    Screen* screen = FindScreen(screenName);
    if (screen == nullptr) {
        engine::Log::Error("ScreenFacade: Failed to find screen: " + screenName, this);
        return;
    }
    ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowScreen(Screen* screen, bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (!_mainScreenFlow) {
        engine::Log::Error("ScreenFacade: ShowScreen: Null _mainScreenFlow", this);
        return;
    }
    _mainScreenFlow->ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowPreviousScreen(Callback onComplete) {
    if (!_mainScreenFlow) {
        engine::Log::Error("ScreenFacade: ShowPreviousScreen: Null _mainScreenFlow", this);
        return;
    }
    _mainScreenFlow->ShowPreviousScreen(std::move(onComplete));
}

void ScreenFacade::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (!_mainScreenFlow) {
        engine::Log::Error("ScreenFacade: ShowNoScreen: Null _mainScreenFlow", this);
        return;
    }
    _mainScreenFlow->ShowNoScreen(doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

std::shared_ptr<ScreenFlow> ScreenFacade::CreateScreenFlow() {
    std::shared_ptr<ScreenFlow> flow = _screenFlowPool->Allocate();
    if (!flow) return nullptr;
    // A pooled flow may carry state from its last use, so it is reset before it joins the active
    // list.
    flow->Reset();
    _activeScreenFlows.push_back(flow);
    return flow;
}

// Pass a handle of your own, not a reference to an element of _activeScreenFlows: the erase would
// change that element before Free reads it.
void ScreenFacade::DestroyScreenFlow(const std::shared_ptr<ScreenFlow>& flow) {
    std::erase(_activeScreenFlows, flow);
    _screenFlowPool->Free(flow);
}

void ScreenFacade::ShowPopupOverlay(Screen* screen, Callback onShowComplete, Callback onFlowEnd) {
    std::shared_ptr<ScreenFlow> flow = CreateScreenFlow();
    if (!flow) {
        engine::Log::Error("ScreenFacade: ShowScreenInNewFlow: Failed to create new flow", this);
        return;
    }
    const engine::Ref<ScreenFacade> self(this);
    // The closure is stored in the flow's own end event, so it holds the flow weakly to avoid a
    // cycle.
    const std::weak_ptr<ScreenFlow> weak = flow;
    auto endFlow = [self, weak, onFlowEnd = std::move(onFlowEnd)] {
        if (onFlowEnd) onFlowEnd();
        // The lock keeps the flow alive until it has been taken off the active list and handed
        // back to the pool.
        auto ended = weak.lock();
        if (self && ended) self->DestroyScreenFlow(ended);
    };
    // Added before the show, so that an end raised from within ShowScreen is not missed.
    flow->_pOnEnd().Add(endFlow);
    flow->ShowScreen(screen, false, true, std::move(onShowComplete));
    // A screen shown on another flow refuses: this flow then never shows anything, so it ends
    // here rather than staying active and keeping a pool slot.
    if (screen == nullptr || (screen->_pScreenFlow() != flow && !flow->_pIsTransitioning())) {
        // For a screen already up on the main flow, _pScreenFlow() is the main flow and this one
        // is idle, so the branch is taken and the caller's onFlowEnd still runs.
        flow->Reset();
        endFlow();
    }
}

// [SECTION] Flow order, current screen, location -----------------------------------------

bool ScreenFacade::_sCompareScreenFlowDepth(const std::shared_ptr<ScreenFlow>& a, const std::shared_ptr<ScreenFlow>& b) {
    const Screen* sa = a ? a->_pCurrentScreen() : nullptr;
    const Screen* sb = b ? b->_pCurrentScreen() : nullptr;
    if (sa == nullptr || sb == nullptr) return sa != nullptr && sb == nullptr;
    return sa->_pDepth() < sb->_pDepth();
}

void ScreenFacade::OnScreenChanged(ScreenFlow* /*flow*/) {
    std::stable_sort(_activeScreenFlows.begin(), _activeScreenFlows.end(), &ScreenFacade::_sCompareScreenFlowDepth);
    Screen* current = nullptr;
    // Walking from the back passes the screenless flows first, then meets the greatest depth; a
    // flow showing a layer is passed over too.
    for (auto it = _activeScreenFlows.rbegin(); it != _activeScreenFlows.rend(); ++it) {
        Screen* screen = (*it)->_pCurrentScreen();
        if (screen != nullptr && !screen->_pIsLayer()) {
            current = screen;
            break;
        }
    }
    if (current != _currentScreen.get()) {
        // Stored before the event so that subscribers read the new current screen.
        _currentScreen = current;
        Events().onCurrentScreenChanged.Invoke();
    }
    std::string location;
    for (std::size_t i = 0; i < _activeScreenFlows.size(); ++i) {
        const Screen* screen = _activeScreenFlows[i]->_pCurrentScreen();
        if (screen == nullptr) continue;
        // Screenless flows sort last, so index 0 has a screen whenever any flow does and no
        // leading dot appears. ScreenMap at depth 0 and ScreenPause at 10 give
        // "ScreenMap.ScreenPause".
        if (i > 0) location += ".";
        location += screen->_pScreenName();
    }
    if (location != _currentLocation) {
        // The old location is saved before the next line overwrites it.
        _previousLocation = std::move(_currentLocation);
        _currentLocation = std::move(location);
        Events().onCurrentLocationChanged.Invoke();
    }
}

bool ScreenFacade::_pIsAnyScreenTweening() const {
    return std::any_of(_activeScreenFlows.begin(), _activeScreenFlows.end(),
                       [](const std::shared_ptr<ScreenFlow>& flow) { return flow->_pIsTransitioning(); });
}

// [SECTION] Queries ----------------------------------------------------------------------

bool ScreenFacade::IsScreenOnTop(const Screen* screen) const {
    // A screen that is not shown has a null flow and so does not match.
    return screen != nullptr && !_activeScreenFlows.empty() && screen->_pScreenFlow() == _activeScreenFlows.back();
}

void ScreenFacade::ForEachActiveScreen(const Screen::ScreenAction& action) const {
    if (!action) return;
    // Iterates over a copy because the action may show or end popups, which changes the active
    // list.
    const std::vector<std::shared_ptr<ScreenFlow>> flows = _activeScreenFlows;
    for (const std::shared_ptr<ScreenFlow>& flow : flows) {
        if (Screen* screen = flow->_pCurrentScreen()) screen->ForEachLayer(true, action);
    }
}

ScreenFacade::Screen* ScreenFacade::FindActiveScreen(const Screen::ScreenPredicate& pred) const {
    if (!pred) return nullptr;
    // Walks the live list, so the predicate must not create or destroy flows. Each flow's own
    // screen is tested before its layers.
    for (const std::shared_ptr<ScreenFlow>& flow : _activeScreenFlows) {
        Screen* screen = flow->_pCurrentScreen();
        if (screen == nullptr) continue;
        if (Screen* found = screen->FindLayer(true, pred)) return found;
    }
    return nullptr;
}

ScreenFacade::Screen* ScreenFacade::FindScreen(const std::string& screenName) const {
    // Destroyed screens are skipped; among equal names the one registered first wins.
    for (const engine::Ref<Screen>& screen : _screens) {
        if (screen && screen->name() == screenName) return screen.get();
    }
    return nullptr;
}

void ScreenFacade::OnDeviceBackButtonPressed(bool& isHandled) {
    // Nothing happens when an earlier handler has already taken the key; otherwise the current
    // screen passes it on to its showing layers.
    if (!isHandled && _currentScreen) _currentScreen->NotifyDeviceBackButtonPressed(isHandled);
}

bool ScreenFacade::ScreenToCanvasWorldPoint(const engine::Vector2& screenPoint, engine::Vector3& worldPoint) const {
    return ScreenToCanvasWorldPoint(screenPoint, _engineUIMainCanvas.get(), worldPoint);
}

bool ScreenFacade::ScreenToCanvasWorldPoint(const engine::Vector2& screenPoint, const engine::Canvas* screenCanvas,
                                            engine::Vector3& worldPoint) const {
    // Written first, so each return of false leaves the zero vector rather than the caller's old
    // value.
    worldPoint = engine::Vector3::zero();
    if (screenCanvas == nullptr || !_engineUIUICamera) return false;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&screenCanvas->transform());
    if (rect == nullptr) return false;
    const std::optional<engine::Vector3> point =
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, _engineUIUICamera.get());
    if (!point) return false;
    worldPoint = *point;
    return true;
}

void ScreenFacade::DebugRender() const {
    // Each flow gets a column 180 wide, starting at x 25, 205, 385 and so on, in the order of the
    // active list.
    int leftX = 25;
    for (const std::shared_ptr<ScreenFlow>& flow : _activeScreenFlows) {
        if (!flow) continue;
        flow->DebugRender(leftX, 25, 180, 25);
        leftX += 180;
    }
}

}  // namespace TavikEngine

#pragma once
// The registry and navigator of screens. It sits on the object holding the UI canvases,
// registers in Facades<ScreenFacade> when created and survives scene loads. It registers every
// screen under it (on its first frame, in one batch) and every template instantiated through
// it, keeps one instance per screen type, owns a fixed pool of flows (the main flow and flows
// for popup overlays), and derives the current screen and the dotted location ("Game.Pause")
// from the active flows, ordered by the depth of their screens.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/ObjectPool.h"
#include "presentation/ScreenBase.h"
#include "presentation/ScreenFlow.h"

namespace TavikEngine {

class JobCounter;

class ScreenFacade : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ScreenFacade] ";
    static constexpr bool DO_DEBUG = true;
    using Callback = std::function<void()>;
    using Screen = ScreenBase<>;

    // ---- Editor settings ----
    /// Parent of instantiated screens and canvas of the point conversion.
    engine::Ref<engine::Canvas> _engineUIMainCanvas;
    /// The UI camera.
    engine::Ref<engine::Camera> _engineUIUICamera;
    /// Parent of templates that ask for the secondary root canvas.
    engine::Ref<engine::Canvas> _secondaryCanvas;
    /// Flows in the pool: the main flow and popup flows. [Usual: 4]
    int _screenFlowCountMax = 4;

    ScreenFacade();
    ~ScreenFacade() override;

    // ---- Registration ----
    /// Opens one registration batch: the end-of-registration work waits for its close.
    void BeginRegisteringScreens();
    void EndRegisteringScreens();
    /// Registers `screen` (once); a second screen of a registered type is an error but is
    /// still listed and its _pInstance() becomes that screen.
    void RegisterScreen(Screen* screen);
    /// Instantiates `prefab` inactive under the main canvas (or the secondary one when the
    /// template asks), named as the template, registers it and returns it; null when the
    /// template holds no screen at its root.
    Screen* LoadScreenPrefab(const engine::Template& prefab);

    // ---- Navigation on the main flow ----
    /// By object name; an empty name does nothing, an unknown one is an error.
    void ShowScreen(const std::string& screenName, bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                    Callback onComplete = nullptr);
    void ShowScreen(Screen* screen, bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                    Callback onComplete = nullptr);
    void ShowPreviousScreen(Callback onComplete = nullptr);
    void ShowNoScreen(bool doClearHistory = false, bool doAddCurrentScreenToHistory = true, Callback onComplete = nullptr);
    /// Shows `screen` on a popup flow of its own; the flow returns to the pool when it ends
    /// (after `onFlowEnd`). An exhausted pool, or a screen shown on another flow, is an error.
    void ShowPopupOverlay(Screen* screen, Callback onShowComplete = nullptr, Callback onFlowEnd = nullptr);

    // ---- Queries ----
    /// The screen's flow is the top (last) active flow.
    [[nodiscard]] bool IsScreenOnTop(const Screen* screen) const;
    /// Each active flow's current screen and then its layers, flows in order.
    void ForEachActiveScreen(const Screen::ScreenAction& action) const;
    [[nodiscard]] Screen* FindActiveScreen(const Screen::ScreenPredicate& pred) const;
    template <typename T>
    [[nodiscard]] T* FindActiveScreenOfType() const {
        return dynamic_cast<T*>(FindActiveScreen([](Screen* s) { return dynamic_cast<T*>(s) != nullptr; }));
    }
    /// The first registered screen whose object is named exactly `screenName`.
    [[nodiscard]] Screen* FindScreen(const std::string& screenName) const;
    template <typename T>
    [[nodiscard]] T* GetScreenInstance() const {
        auto it = _screenSingletons.find(typeid(T));
        return it != _screenSingletons.end() ? dynamic_cast<T*>(it->second.get()) : nullptr;
    }
    /// Every registered screen, in registration order.
    [[nodiscard]] const std::vector<engine::Ref<Screen>>& _pScreens() const { return _screens; }
    /// The world point on the main canvas's plane under `screenPoint`, seen by the UI camera.
    bool ScreenToCanvasWorldPoint(const engine::Vector2& screenPoint, engine::Vector3& worldPoint) const;
    bool ScreenToCanvasWorldPoint(const engine::Vector2& screenPoint, const engine::Canvas* screenCanvas,
                                  engine::Vector3& worldPoint) const;
    /// Immediate-mode boxes of every active flow, side by side.
    void DebugRender() const;
    /// A debug hook; writes nothing.
    static void Log(const std::string& message, const engine::Object* o = nullptr);

    [[nodiscard]] engine::Camera* _pMainUICamera() const { return _engineUIUICamera.get(); }
    [[nodiscard]] Screen* _pCurrentScreen() const { return _currentScreen.get(); }
    [[nodiscard]] const std::string& _pCurrentLocation() const { return _currentLocation; }
    [[nodiscard]] const std::string& _pPreviousLocation() const { return _previousLocation; }
    [[nodiscard]] const std::shared_ptr<ScreenFlow>& _pMainScreenFlow() const { return _mainScreenFlow; }
    [[nodiscard]] bool _pMoreThanOneFlowActive() const { return _activeScreenFlows.size() > 1; }
    /// A screen change runs on some active flow (the screens' own animations are not asked).
    [[nodiscard]] bool _pIsAnyScreenTweening() const;
    [[nodiscard]] const std::vector<std::shared_ptr<ScreenFlow>>& _pActiveScreenFlows() const { return _activeScreenFlows; }

    /// Raised for every screen registered.
    static engine::Event<Screen*>& _pOnRegisterScreen();
    static engine::Event<>& _pOnCurrentScreenChanged();
    static engine::Event<>& _pOnCurrentLocationChanged();
    /// The order of active flows: flows with a screen first, by its depth ascending.
    static bool _sCompareScreenFlowDepth(const std::shared_ptr<ScreenFlow>& a, const std::shared_ptr<ScreenFlow>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEndScreenRegistrationJobs();
    void CheckRefreshScreenOrder();
    static void RefreshScreenOrder(const std::vector<engine::Ref<Screen>>& screens);
    std::shared_ptr<ScreenFlow> CreateScreenFlow();
    void DestroyScreenFlow(const std::shared_ptr<ScreenFlow>& flow);
    void OnScreenChanged(ScreenFlow* flow);
    void OnDeviceBackButtonPressed(bool& isHandled);

    std::vector<engine::Ref<Screen>> _screens;
    std::unordered_map<std::type_index, engine::Ref<Screen>> _screenSingletons;
    std::unique_ptr<JobCounter> _screenRegistrationJobs;
    std::unique_ptr<ObjectPool<std::shared_ptr<ScreenFlow>>> _screenFlowPool;
    std::shared_ptr<ScreenFlow> _mainScreenFlow;
    std::vector<std::shared_ptr<ScreenFlow>> _activeScreenFlows;
    engine::Ref<Screen> _currentScreen;
    std::string _currentLocation;
    std::string _previousLocation;
    engine::EventToken _depthChangedToken = 0;
    engine::EventToken _backButtonToken = 0;
};

}  // namespace TavikEngine

#pragma once
// Screens for the screen tests: a screen that records its hooks into a shared journal, and an
// animation part that runs until the test finishes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "presentation/IScreenTweener.h"
#include "presentation/ScreenBase.h"
#include "presentation/ScreenFlow.h"

namespace screentest {

using Journal = std::vector<std::string>;

/// Appends "<name>.<hook>" to `journal` for every hook the base calls.
class RecordingScreen : public TavikEngine::ScreenBase<RecordingScreen> {
public:
    Journal* journal = nullptr;
    bool handlesBack = false;

protected:
    void Note(const char* hook) {
        if (journal != nullptr) journal->push_back(name() + "." + hook);
    }
    void OnShowScreen() override {
        ScreenBase::OnShowScreen();
        Note("show");
    }
    void OnScreenShowComplete() override {
        ScreenBase::OnScreenShowComplete();
        Note("shown");
    }
    void OnExitScreen() override {
        ScreenBase::OnExitScreen();
        Note("exit");
    }
    void OnScreenExitComplete() override {
        ScreenBase::OnScreenExitComplete();
        Note("exited");
    }
    void OnScreenSoftExitComplete() override {
        ScreenBase::OnScreenSoftExitComplete();
        Note("soft");
    }
    void OnNewScreensRegistered() override {
        ScreenBase::OnNewScreensRegistered();
        Note("batch");
    }
    void OnDeviceBackButtonPressed(bool& isHandled) override {
        ScreenBase::OnDeviceBackButtonPressed(isHandled);
        Note("back");
        if (handlesBack) isHandled = true;
    }
};

/// An animation part whose animations run until Finish().
class ManualTweener : public engine::Behaviour, public TavikEngine::IScreenTweener {
public:
    bool autoIn = true;
    bool autoOut = true;
    bool blocking = true;
    bool tweeningIn = false;
    bool tweeningOut = false;

    [[nodiscard]] bool _pIsAutoTweenIn() const override { return autoIn; }
    [[nodiscard]] bool _pIsAutoTweenOut() const override { return autoOut; }
    [[nodiscard]] bool _pIsAutoTweenOutBlocking() const override { return blocking; }
    [[nodiscard]] bool _pIsTweeningIn() const override { return tweeningIn; }
    [[nodiscard]] bool _pIsTweeningOut() const override { return tweeningOut; }
    void BeginAutoTweenIn() override { tweeningIn = true; }
    void BeginAutoTweenOut() override { tweeningOut = true; }
    void ForceEndTween() override { tweeningIn = tweeningOut = false; }
    void Finish() { tweeningIn = tweeningOut = false; }
};

inline RecordingScreen* MakeScreen(const std::string& name, Journal* journal = nullptr, int depth = 0) {
    auto* screen = engine::SceneObject::Create(name)->AddComponent<RecordingScreen>();
    screen->journal = journal;
    screen->_pDepth(depth);
    return screen;
}

/// Gives `screen` a part that animates in and out by hand.
inline ManualTweener* AddTweener(TavikEngine::ScreenBase<>* screen, bool blocking = true) {
    auto* tweener = screen->sceneObject().AddComponent<ManualTweener>();
    tweener->blocking = blocking;
    return tweener;
}

}  // namespace screentest

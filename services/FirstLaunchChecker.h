#pragma once
// Tells whether this run is the installation's first: once per run it checks "FLC_HDFL" (and
// optionally another key whose presence proves an earlier run), then marks the run as done.
// Can run as a start-up job through an InitialisationProxy.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "framework/InitialisationProxy.h"

namespace TavikEngine {

class FirstLaunchChecker : public engine::Behaviour, public InitialisationProxy::ITarget {
public:
    static constexpr const char* LOG_TAG = "[FirstLaunchChecker] ";

    /// True on the first run; logs an error when no instance exists, then answers anyway.
    [[nodiscard]] static bool _pIsFirstLaunch();
    [[nodiscard]] static FirstLaunchChecker* _pInstance();

    /// A preference key whose presence also proves an earlier run (empty: none).
    std::string _altCheckPlayerPrefsKey;

    [[nodiscard]] InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initState; }

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetFirstLaunchValue();

    InitialisationState _initState = InitialisationState::WAITING_TO_START;
};

}  // namespace TavikEngine

/*
 * Settles once per run whether the installation has been started before and keeps the answer in
 * state shared by every caller. Awake, the start-up job and the static query all end in
 * SetFirstLaunchValue, so whichever comes first fixes the answer and the others find it cached. On
 * a first run the stored flag is set in that same step, so later code has to ask for the cached
 * answer and not the flag.
 */
#include "services/FirstLaunchChecker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/prefs/Prefs.h"
#include "services/PlayerPrefsUtils.h"
#include "services/PlayerPrefsValue.h"

namespace TavikEngine {

using engine::Log;

namespace {

struct CheckerState {
    FirstLaunchChecker* instance = nullptr;
    std::optional<bool> isFirstLaunch;
    PlayerPrefsValue<bool> hasDoneFirstLaunch{
        "FLC_HDFL", [](const std::string& k, bool d) { return PlayerPrefsUtils::GetBool(k, d); },
        [](const std::string& k, bool v) { PlayerPrefsUtils::SetBool(k, v); }, false};
};

CheckerState& State() {
    static CheckerState state;
    return state;
}

// The callback replaces the whole state, so the instance pointer and the cached answer go together
// and the next query decides afresh.
const bool s_registered = engine::Statics::Register([] { State() = CheckerState{}; });

}  // namespace

ISLE_REGISTER_TYPE(FirstLaunchChecker, "TavikEngine.FirstLaunchChecker") {
    type.Base<engine::Behaviour>().Field("_altCheckPlayerPrefsKey", &FirstLaunchChecker::_altCheckPlayerPrefsKey);
}

FirstLaunchChecker* FirstLaunchChecker::_pInstance() { return State().instance; }

bool FirstLaunchChecker::_pIsFirstLaunch() {
    if (!State().instance) {
        Log::Error(std::string(LOG_TAG) + "Missing singleton instance.  Please ensure placement in Main scene.");
    }
    SetFirstLaunchValue();
    return *State().isFirstLaunch;
}

void FirstLaunchChecker::SetFirstLaunchValue() {
    CheckerState& s = State();
    // Without this return a second call would find the flag set by the first one and turn a first
    // run into a later one.
    if (s.isFirstLaunch) return;
    Log::Info(std::string(LOG_TAG) + "SetFirstLaunchValue");
    const FirstLaunchChecker* instance = s.instance;
    // The other key is known only through the instance, so with none registered the stored flag
    // decides alone.
    const bool proven = s.hasDoneFirstLaunch._pValue() ||
                        (instance && !instance->_altCheckPlayerPrefsKey.empty() &&
                         engine::Prefs::HasKey(instance->_altCheckPlayerPrefsKey));
    s.isFirstLaunch = !proven;
    // When only the other key gave the proof, the flag stays unset and the next run depends on
    // that key again.
    if (!proven) s.hasDoneFirstLaunch._pValue(true);
    Log::Info(std::string(LOG_TAG) + "SetFirstLaunchValue: _isFirstLaunch=" + (*s.isFirstLaunch ? "True" : "False"));
}

void FirstLaunchChecker::OnStartInitialising() {
    _initState = InitialisationState::INITIALISING;
    SetFirstLaunchValue();
    _initState = InitialisationState::FINISHED;
}

void FirstLaunchChecker::Awake() {
    if (State().instance && State().instance != this) {
        Log::Error(std::string(LOG_TAG) + "Instance already exists");
        engine::Destroy(this);
        return;
    }
    State().instance = this;
    engine::DontDestroyOnLoad(&sceneObject());
    SetFirstLaunchValue();
}

void FirstLaunchChecker::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; it must not unregister the instance
    // that stays.
    if (State().instance != this) return;
    State().instance = nullptr;
    engine::Prefs::Save();
}

}  // namespace TavikEngine

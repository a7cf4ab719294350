/*
 * Turns the open and close reports of AppOpenCloseEvents into begin, end and resume events for
 * play sessions. One live component subscribes in Awake; on an open it compares the time since the
 * last close with a limit, and on a close it adds the time just spent open to a stored length. The
 * instance pointer, the stored values and the three events share one static state, so listeners
 * outlive the component. EndSession has to run before BeginSession, because the latter zeroes the
 * length that end listeners read.
 */
#include "services/AppSessionEvents.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/prefs/Prefs.h"
#include "services/AppOpenCloseEvents.h"
#include "services/PlayerPrefsUtils.h"
#include "services/PlayerPrefsValue.h"

namespace TavikEngine {

using engine::Log;

namespace {

struct SessionState {
    AppSessionEvents* instance = nullptr;
    PlayerPrefsValue<bool> isNewSession{
        "SSFC_INS", [](const std::string& k, bool d) { return PlayerPrefsUtils::GetBool(k, d); },
        [](const std::string& k, bool v) { PlayerPrefsUtils::SetBool(k, v); }, true, true};
    PlayerPrefsValue<float> sessionLength{
        "SSFC_SLN", [](const std::string& k, float d) { return engine::Prefs::GetFloat(k, d); },
        [](const std::string& k, float v) { engine::Prefs::SetFloat(k, v); }, 0.0f, true};
    engine::Event<> onBeginSession;
    engine::Event<> onEndSession;
    engine::Event<> onResumeSession;
};

SessionState& State() {
    static SessionState state;
    return state;
}

// Registers a function that swaps in a fresh state, which drops the instance pointer and the
// listeners of all three events together.
const bool s_registered = engine::Statics::Register([] { State() = SessionState{}; });

void Info(const char* text) { Log::Info(std::string(AppSessionEvents::LOG_TAG) + text); }

}  // namespace

ISLE_REGISTER_TYPE(AppSessionEvents, "TavikEngine.AppSessionEvents") {
    type.Base<engine::Behaviour>().Field("_appClosedLengthMaxSecs", &AppSessionEvents::_appClosedLengthMaxSecs);
}

AppSessionEvents* AppSessionEvents::_pInstance() { return State().instance; }

engine::EventToken AppSessionEvents::Add_pOnBeginSession(std::function<void()> listener) {
    EnsureInstance();
    return State().onBeginSession.Add(std::move(listener));
}
void AppSessionEvents::Remove_pOnBeginSession(engine::EventToken token) { State().onBeginSession.Remove(token); }
engine::EventToken AppSessionEvents::Add_pOnEndSession(std::function<void()> listener) {
    EnsureInstance();
    return State().onEndSession.Add(std::move(listener));
}
void AppSessionEvents::Remove_pOnEndSession(engine::EventToken token) { State().onEndSession.Remove(token); }
engine::EventToken AppSessionEvents::Add_pOnResumeSession(std::function<void()> listener) {
    EnsureInstance();
    return State().onResumeSession.Add(std::move(listener));
}
void AppSessionEvents::Remove_pOnResumeSession(engine::EventToken token) { State().onResumeSession.Remove(token); }

// The stored flag alone can date from an earlier run, so an open reported since the last close is
// required as well.
bool AppSessionEvents::_pHasAlreadyBegunNewSession() {
    return AppOpenCloseEvents::_pHasHandledAppOpen() && State().instance && State().isNewSession._pValue();
}
bool AppSessionEvents::_pHasAlreadyResumedOldSession() {
    return AppOpenCloseEvents::_pHasHandledAppOpen() && State().instance && !State().isNewSession._pValue();
}
float AppSessionEvents::_pEndSessionLength() { return State().instance ? State().sessionLength._pValue() : 0.0f; }

void AppSessionEvents::EnsureInstance() {
    if (State().instance) return;
    // Made in code: the game ships no template for it.
    engine::SceneObject::Create(RESOURCE_NAME)->AddComponent<AppSessionEvents>();
}

void AppSessionEvents::Awake() {
    if (State().instance && State().instance != this) {
        Log::Error(std::string(LOG_TAG) + "Singleton instance already exists");
        engine::Destroy(this);
        return;
    }
    State().instance = this;
    engine::DontDestroyOnLoad(&sceneObject());
    // The returned token is not kept, so the listener outlives this object; comparing the pointer
    // first keeps it from calling a member on a destroyed instance.
    AppOpenCloseEvents::Add_pOnAppOpen([this] {
        if (State().instance == this) OnAppOpened();
    });
    AppOpenCloseEvents::Add_pOnAppClose([this] {
        if (State().instance == this) OnAppClosed();
    });
}

void AppSessionEvents::Start() {
    if (State().instance != this) return;
    // An open reported before this object existed is handled now; one that already reached
    // this instance as a listener in the same frame is not handled twice.
    if (AppOpenCloseEvents::_pHasHandledAppOpen() && !_hasHandledCurrentOpen) OnAppOpened();
}

void AppSessionEvents::OnDestroy() {
    // The listeners stay subscribed but do nothing for a destroyed instance.
    if (State().instance == this) State().instance = nullptr;
}

void AppSessionEvents::OnAppOpened() {
    // Set before the early returns, so Start also skips an open that led to no session change.
    _hasHandledCurrentOpen = true;
    Info("OnAppOpened");
    if (AppOpenCloseEvents::_pClosedForPopup()) return;
    // Without a stored close there is no earlier session to end, so only the begin event is
    // raised.
    if (!AppOpenCloseEvents::_pHasAppClosedTime()) {
        Info("OnAppOpened: No app-closed time");
        BeginSession();
        return;
    }
    // The limit itself still resumes: with 600, an absence of 600 seconds resumes and one of 601
    // ends the old session. End comes before begin so that end listeners still read the old
    // length.
    if (AppOpenCloseEvents::_pAppClosedTimeSpan().TotalSeconds() > _appClosedLengthMaxSecs) {
        EndSession();
        BeginSession();
    } else {
        ResumeSession();
    }
}

void AppSessionEvents::OnAppClosed() {
    _hasHandledCurrentOpen = false;
    Info("OnAppClosed");
    if (AppOpenCloseEvents::_pClosedForPopup()) return;
    auto& length = State().sessionLength;
    // Resuming leaves the length alone, so visits add up: 120 seconds stored and 45 just spent
    // open give 165.
    length._pValue(length._pValue() + static_cast<float>(AppOpenCloseEvents::_pAppOpenTimeSpan().TotalSeconds()));
}

// Stores the flag and the zero length before raising the event, so listeners that query them see
// the new session.
void AppSessionEvents::BeginSession() {
    Info("BeginSession");
    State().isNewSession._pValue(true);
    State().sessionLength._pValue(0.0f);
    State().onBeginSession.Invoke();
}

void AppSessionEvents::EndSession() {
    Info("EndSession");
    State().onEndSession.Invoke();
}

void AppSessionEvents::ResumeSession() {
    Info("ResumeSession");
    State().isNewSession._pValue(false);
    State().onResumeSession.Invoke();
}

}  // namespace TavikEngine

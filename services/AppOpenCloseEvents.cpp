/*
 * Turns the engine's start, pause, focus, quit and destroy reports into single app-open and
 * app-close events, and measures the time between them. The reports end in OnAppOpened or
 * OnAppClosed, where a pair of flags drops repeats until the opposite event has been handled. One
 * component acts as the instance, while the flags, times and listeners live in a static
 * EventsState that the static accessors read. The close time is kept in player prefs, so an open
 * can be measured against a close from an earlier run.
 */
#include "services/AppOpenCloseEvents.h"

#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "services/InternetTime.h"
#include "services/PlayerPrefsUtils.h"
#include "services/PlayerPrefsValue.h"

namespace TavikEngine {

using engine::DateTime;
using engine::Log;

namespace {

PlayerPrefsValue<DateTime> MakeClosedTime() {
    // The key must stay the same for stored times to be found again. The last argument is the
    // value that _pHasAppClosedTime takes to mean no close is recorded.
    return PlayerPrefsValue<DateTime>(
        "AOCE_ACT", [](const std::string& key, DateTime d) { return PlayerPrefsUtils::GetDateTime(key, d); },
        [](const std::string& key, DateTime v) { PlayerPrefsUtils::SetDateTime(key, v); },
        AppOpenCloseEvents::INVALID_APP_CLOSED_TIME());
}

// Both flags are false until the first event has been handled; after that exactly one of them is
// true.
struct EventsState {
    AppOpenCloseEvents* instance = nullptr;
    bool hasHandledAppOpen = false;
    bool hasHandledAppClose = false;
    // Unset until the first open of the run, so a close before it spans nothing.
    std::optional<DateTime> appOpenedTime;
    PlayerPrefsValue<DateTime> appClosedTime = MakeClosedTime();
    bool isClosedForPopup = false;
    engine::Event<> onAppOpen;
    engine::Event<> onAppClose;
};

EventsState& State() {
    static EventsState state;
    return state;
}

// A reset also drops the listeners and the instance pointer, so a component left from before it
// fails IsInstance and its reports are ignored.
const bool s_registered = engine::Statics::Register([] { State() = EventsState{}; });

std::string Seconds(engine::TimeSpan span) { return engine::Format::ToString(span.TotalSeconds()); }

}  // namespace

ISLE_REGISTER_TYPE(AppOpenCloseEvents, "TavikEngine.AppOpenCloseEvents") { type.Base<engine::Behaviour>(); }

// Adding a listener creates the component if needed, since without it no engine report would
// arrive. A listener added after an open was handled hears only the next one.
engine::EventToken AppOpenCloseEvents::Add_pOnAppOpen(std::function<void()> listener) {
    EnsureInstance();
    return State().onAppOpen.Add(std::move(listener));
}
void AppOpenCloseEvents::Remove_pOnAppOpen(engine::EventToken token) { State().onAppOpen.Remove(token); }
engine::EventToken AppOpenCloseEvents::Add_pOnAppClose(std::function<void()> listener) {
    EnsureInstance();
    return State().onAppClose.Add(std::move(listener));
}
void AppOpenCloseEvents::Remove_pOnAppClose(engine::EventToken token) { State().onAppClose.Remove(token); }

bool AppOpenCloseEvents::_pHasHandledAppOpen() { return State().hasHandledAppOpen; }
bool AppOpenCloseEvents::_pHasHandledAppClose() { return State().hasHandledAppClose; }
bool AppOpenCloseEvents::_pHasAppClosedTime() { return State().appClosedTime._pValue() != INVALID_APP_CLOSED_TIME(); }
// Meaningful only while _pHasAppClosedTime is true; otherwise it measures from the invalid marker.
engine::TimeSpan AppOpenCloseEvents::_pAppClosedTimeSpan() { return FallbackNow() - State().appClosedTime._pValue(); }
// The open time is not cleared on close, so this keeps growing until the next open replaces it.
engine::TimeSpan AppOpenCloseEvents::_pAppOpenTimeSpan() {
    const auto& opened = State().appOpenedTime;
    return opened ? FallbackNow() - *opened : engine::TimeSpan();
}
bool AppOpenCloseEvents::_pClosedForPopup() { return State().isClosedForPopup; }

DateTime AppOpenCloseEvents::FallbackNow() { return InternetTime::_pFallbackNow(); }

void AppOpenCloseEvents::EnsureInstance() {
    if (State().instance) return;
    // Awake of the new component records it as the instance.
    engine::SceneObject::Create("AppOpenCloseEvents")->AddComponent<AppOpenCloseEvents>();
}

bool AppOpenCloseEvents::IsInstance() const { return State().instance == this; }

// ---- engine reports ----

void AppOpenCloseEvents::Awake() {
    // A duplicate leaves before claiming the instance, so its later reports, including its own
    // OnDestroy, cannot raise events.
    if (State().instance && State().instance != this) {
        Log::Error(std::string(LOG_TAG) + "Singleton instance already exists");
        engine::Destroy(this);
        return;
    }
    State().instance = this;
    // A scene change that destroyed this object would be reported as an app close by OnDestroy.
    engine::DontDestroyOnLoad(&sceneObject());
}

void AppOpenCloseEvents::Start() {
    // Passing false means this open is not put down to a popup.
    if (IsInstance()) OnAppOpened(false);
}

// Pause and focus can both report the same change. If a pause is followed by a loss of focus, the
// first closes the app and the second finds hasHandledAppClose set.
void AppOpenCloseEvents::OnApplicationPause(bool paused) {
    if (!IsInstance()) return;
    if (paused) {
        OnAppClosed(true);
    } else {
        OnAppOpened(true);
    }
}

void AppOpenCloseEvents::OnApplicationFocus(bool focused) {
    if (!IsInstance()) return;
    if (focused) {
        OnAppOpened(true);
    } else {
        OnAppClosed(true);
    }
}

void AppOpenCloseEvents::OnApplicationQuit() {
    if (IsInstance()) OnAppClosed(false);
}

void AppOpenCloseEvents::OnDestroy() {
    if (!IsInstance()) return;
    // Cleared first, so a listener that subscribes during the close below gets a new instance
    // instead of this dying one. After a quit, that close has already been handled and does
    // nothing.
    State().instance = nullptr;
    OnAppClosed(false);
}

// ---- open and close ----

void AppOpenCloseEvents::OnAppOpened(bool checkPopup) {
    EventsState& s = State();
    if (s.hasHandledAppOpen) return;
    Log::Info(std::string(LOG_TAG) + "OnAppOpened");
    // Keeps the answer found at the last close, for listeners to read through _pClosedForPopup; it
    // is cleared once they have run.
    s.isClosedForPopup = checkPopup && s.isClosedForPopup;
    if (s.isClosedForPopup) Log::Info(std::string(LOG_TAG) + "OnAppOpened: Was closed for popup");
    s.appOpenedTime = FallbackNow();
    if (_pHasAppClosedTime()) {
        Log::Info(std::string(LOG_TAG) + "OnAppOpened: Closed for " + Seconds(FallbackNow() - s.appClosedTime._pValue()) +
                  " secs");
    }
    s.onAppOpen.Invoke();
    s.isClosedForPopup = false;
    // Set after the listeners, so _pHasHandledAppOpen still reads false while they run.
    s.hasHandledAppOpen = true;
    s.hasHandledAppClose = false;
}

void AppOpenCloseEvents::OnAppClosed(bool checkPopup) {
    EventsState& s = State();
    if (s.hasHandledAppClose) return;
    Log::Info(std::string(LOG_TAG) + "OnAppClosed");
    // The popup check runs only for pause and focus reports; quitting and destruction skip it.
    s.isClosedForPopup = checkPopup && CheckClosingForPopup();
    if (s.isClosedForPopup) Log::Info(std::string(LOG_TAG) + "OnAppClosed: Closed for popup");
    // One reading serves both the open span and the stored close time. Opened at 100 s and closed
    // at 160 s, it logs 60 and stores 160; a reopen at 190 s then logs 30.
    const DateTime now = FallbackNow();
    const engine::TimeSpan open = s.appOpenedTime ? now - *s.appOpenedTime : engine::TimeSpan();
    Log::Info(std::string(LOG_TAG) + "OnAppClosed: Open for " + Seconds(open) + " secs");
    // Stored before the listeners run, so _pAppClosedTimeSpan already measures from this close
    // when they ask.
    s.appClosedTime._pValue(now);
    s.onAppClose.Invoke();
    s.hasHandledAppClose = true;
    s.hasHandledAppOpen = false;
}

}  // namespace TavikEngine

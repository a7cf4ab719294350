#pragma once
// Play sessions from the application's opens and closes: an open after a long enough absence
// ends the old session and begins a new one, a shorter absence resumes it, and the time spent
// open adds up per session. Both facts live in the preference store ("SSFC_INS", "SSFC_SLN").

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace TavikEngine {

class AppSessionEvents : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[AppSessionEvents] ";
    static constexpr const char* RESOURCE_NAME = "AppSessionEvents";

    /// The live instance, or null.
    [[nodiscard]] static AppSessionEvents* _pInstance();
    /// Adding a listener makes the "AppSessionEvents" object when none is live; removing never does.
    static engine::EventToken Add_pOnBeginSession(std::function<void()> listener);
    static void Remove_pOnBeginSession(engine::EventToken token);
    static engine::EventToken Add_pOnEndSession(std::function<void()> listener);
    static void Remove_pOnEndSession(engine::EventToken token);
    static engine::EventToken Add_pOnResumeSession(std::function<void()> listener);
    static void Remove_pOnResumeSession(engine::EventToken token);

    /// An open was reported, an instance lives and the current session began at that open.
    [[nodiscard]] static bool _pHasAlreadyBegunNewSession();
    /// An open was reported, an instance lives and the current session was resumed.
    [[nodiscard]] static bool _pHasAlreadyResumedOldSession();
    /// Seconds open in the current session (0 without an instance); during the end event still
    /// the ending session's length.
    [[nodiscard]] static float _pEndSessionLength();

    /// Longest absence, in seconds, that still resumes the old session.
    float _appClosedLengthMaxSecs = 600.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void EnsureInstance();
    void OnAppOpened();
    void OnAppClosed();
    static void BeginSession();
    static void EndSession();
    static void ResumeSession();

    // The open this instance has handled as a listener, so its first frame does not handle it again.
    bool _hasHandledCurrentOpen = false;
};

}  // namespace TavikEngine

#pragma once
// Turns the engine's application reports (first frame, pause, focus, quit, destruction of its
// object) into one open and one close event per alternation, and keeps the time of the last
// close in the preference store ("AOCE_ACT"). The save-data facade saves on every close.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace TavikEngine {

class AppOpenCloseEvents : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[AppOpenCloseEvents] ";
    /// Marks that no close time is stored: the minimum date-time.
    static engine::DateTime INVALID_APP_CLOSED_TIME() { return engine::DateTime::MinValue(); }

    /// Adds an open listener, creating the persistent "AppOpenCloseEvents" object when none is live.
    static engine::EventToken Add_pOnAppOpen(std::function<void()> listener);
    /// Removes an open listener; never creates the object.
    static void Remove_pOnAppOpen(engine::EventToken token);
    static engine::EventToken Add_pOnAppClose(std::function<void()> listener);
    static void Remove_pOnAppClose(engine::EventToken token);

    /// An open has been reported since the last close.
    [[nodiscard]] static bool _pHasHandledAppOpen();
    /// A close has been reported since the last open.
    [[nodiscard]] static bool _pHasHandledAppClose();
    /// A close time is stored.
    [[nodiscard]] static bool _pHasAppClosedTime();
    /// Now minus the stored close time.
    [[nodiscard]] static engine::TimeSpan _pAppClosedTimeSpan();
    /// Now minus the last open; zero before the first open of the run.
    [[nodiscard]] static engine::TimeSpan _pAppOpenTimeSpan();
    /// The last close happened while an advert or a purchase was in front (never here).
    [[nodiscard]] static bool _pClosedForPopup();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void EnsureInstance();
    static void OnAppOpened(bool checkPopup);
    static void OnAppClosed(bool checkPopup);
    static bool CheckClosingForPopup() { return false; }
    /// The network clock's fallback reading (the device's local time without a network clock).
    static engine::DateTime FallbackNow();
    [[nodiscard]] bool IsInstance() const;
};

}  // namespace TavikEngine

#pragma once
// A clock that does not trust the device's date: it reads the "date" header of a web server at
// start-up and on demand (periodically, after resumes, from the developer menu) and then reports
// that time advanced by the device clock. With no server address set it keeps to the device
// clock. All date-times are local time.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/InitialisationProxy.h"
#include "framework/InitialisationTypes.h"

namespace TavikEngine {

class InternetTime : public engine::Behaviour, public InitialisationProxy::ITarget {
public:
    static constexpr const char* LOG_TAG = "[InternetTime] ";
    /// The pattern of the server's "date" header (RFC 1123), read in the invariant culture.
    static constexpr const char* DATE_HEADER_PATTERN = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";

    // ---- Settings (scene editor) ----

    /// When the first request is made.
    EInitializeType _initType = EInitializeType::AWAKE;
    /// Report the device clock instead of the corrected one.
    bool _useDeviceTime = false;
    /// Seconds between a completed request and the next one [Usual: 0, none].
    float _serverTimeSyncPeriodSecs = 0.0f;
    /// Longest wait of the start-up job for the first request, in real seconds; 0 or less: no limit.
    float _initWaitTimeout = 0.0f;
    /// Root address of a web server reached over HTTPS whose responses carry a "date" header.
    /// None is built in; while it is empty no request is made and the device clock is used.
    std::string _serverUrl;

    // ---- The clock ----

    /// An instance exists and it has a server time or uses the device clock.
    [[nodiscard]] static bool _pHasInternetTime();
    /// The corrected time; without a server time, logs an error and gives the minimum date-time.
    [[nodiscard]] static engine::DateTime _pInternetNow();
    [[nodiscard]] static engine::DateTime _pInternetToday() { return _pInternetNow().Date(); }
    /// The device's local time.
    [[nodiscard]] static engine::DateTime _pDeviceNow() { return engine::DateTime::Now(); }
    [[nodiscard]] static engine::DateTime _pDeviceToday() { return _pDeviceNow().Date(); }
    /// The corrected time, else the device time (with a warning when there is no instance).
    [[nodiscard]] static engine::DateTime _pFallbackNow();
    [[nodiscard]] static engine::DateTime _pFallbackToday() { return _pFallbackNow().Date(); }

    /// The corrected time; without a server time the device time (`fallback`) or, logged, the minimum.
    [[nodiscard]] engine::DateTime GetNow(bool fallback) const;
    /// Starts the first request; its completion marks the clock initialised, then calls `onComplete`.
    void Init(std::function<void()> onComplete = nullptr);
    /// Starts one request; `onComplete` runs when it has ended, well or not.
    void GetInternetTime(std::function<void()> onComplete = nullptr);
    /// Asks for a request at the next frame.
    void RequestServerTimeSync() { _wantServerTimeSync = true; }
    /// Sets the periodic timer to the period.
    void ScheduleServerTimeSync() { _serverTimeSyncTimer = _serverTimeSyncPeriodSecs; }
    void OnServerTimeSyncComplete() { _serverTimeSyncTimer = _serverTimeSyncPeriodSecs; }
    /// Counts the periodic timer down by `dt` unscaled seconds and starts asked-for requests.
    void UpdateServerTimeSync(float dt);
    /// Registers the developer page "TIME": the cached and current times, a toggle of the device
    /// clock and "Force Sync".
    void AddDebugMenu();

    // ---- Start-up job ----
    [[nodiscard]] InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine GetInternetTimeRoutine(std::function<void()> onComplete);
    void TakeServerTime(const std::string* header, const engine::DateTime& requestTime);
    [[nodiscard]] bool UsesDeviceClock() const { return _useDeviceTime || _serverUrl.empty(); }
    [[nodiscard]] static InternetTime* Instance();

    static engine::Ref<InternetTime> _instance;

    bool _isInitialised = false;
    float _serverTimeSyncTimer = 0.0f;
    bool _wantServerTimeSync = false;
    bool _hasValidCachedTimeData = false;
    engine::DateTime _cachedDeviceTime;
    engine::DateTime _cachedServerTime;
    bool _wasPaused = false;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
    float _initStartTime = 0.0f;
};

}  // namespace TavikEngine

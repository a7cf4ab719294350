/*
 * Keeps a pair of times, the server's and the device's at the same moment, and derives the current
 * time from that pair and the device clock. Requests run as a coroutine that refreshes the pair,
 * reloads the periodic timer and then calls the completion callback. The static readers reach the
 * clock through one shared handle that Awake sets. Periodic, resume and menu requests only raise a
 * flag, which Update acts on once Init has completed.
 */
#include "services/InternetTime.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/net/WebRequest.h"

// Only the scene editor settings are registered; the cached times, timers and flags are runtime
// state.
ISLE_REGISTER_TYPE(TavikEngine::InternetTime, "TavikEngine.InternetTime") {
    type.Base<engine::Behaviour>()
        .Field("_initType", &TavikEngine::InternetTime::_initType)
        .Field("_useDeviceTime", &TavikEngine::InternetTime::_useDeviceTime)
        .Field("_serverTimeSyncPeriodSecs", &TavikEngine::InternetTime::_serverTimeSyncPeriodSecs)
        .Field("_initWaitTimeout", &TavikEngine::InternetTime::_initWaitTimeout)
        .Field("_serverUrl", &TavikEngine::InternetTime::_serverUrl);
}

namespace TavikEngine {

namespace {
// A std::string, because two character pointers could not be joined with + in the log calls.
const std::string TAG = InternetTime::LOG_TAG;

// Fills the first occurrence of `hole` only, and returns the text unchanged when there is none.
std::string Replace(std::string text, std::string_view hole, const std::string& value) {
    const std::size_t at = text.find(hole);
    if (at != std::string::npos) text.replace(at, hole.size(), value);
    return text;
}
}  // namespace

engine::Ref<InternetTime> InternetTime::_instance;

InternetTime* InternetTime::Instance() {
    // The function-local static makes the registration happen once, however often this is called.
    static const bool registered = engine::Statics::Register([] { _instance.reset(); });
    (void)registered;
    // Can be null, as before Awake has run, so each caller checks it.
    return _instance.get();
}

// ---------------------------------------------------------------------------------------------
// The clock

bool InternetTime::_pHasInternetTime() {
    const InternetTime* instance = Instance();
    return instance != nullptr && (instance->_hasValidCachedTimeData || instance->UsesDeviceClock());
}

engine::DateTime InternetTime::_pInternetNow() {
    if (const InternetTime* instance = Instance()) return instance->GetNow(false);
    engine::Log::Warning(TAG + "No InternetTime instance");
    return engine::DateTime::MinValue();
}

engine::DateTime InternetTime::_pFallbackNow() {
    if (const InternetTime* instance = Instance()) return instance->GetNow(true);
    engine::Log::Warning(TAG + "No InternetTime instance");
    return _pDeviceNow();
}

// The device clock setting wins over a cached server time. Otherwise the device time elapsed since
// the sync is added to the server time: with 10:00:00 cached against device 10:05:00, a device
// reading of 10:07:30 gives 10:02:30.
engine::DateTime InternetTime::GetNow(bool fallback) const {
    if (UsesDeviceClock()) return _pDeviceNow();
    if (_hasValidCachedTimeData) return _cachedServerTime + (_pDeviceNow() - _cachedDeviceTime);
    if (fallback) return _pDeviceNow();
    engine::Log::Error(TAG + "GetNow: No valid time data");
    return engine::DateTime::MinValue();
}

// ---------------------------------------------------------------------------------------------
// Requests

void InternetTime::Init(std::function<void()> onComplete) {
    // The flag is set before the callback runs, so the callback already sees an initialised clock.
    // It is set after a failed request too, which lets later syncs try again.
    GetInternetTime([this, onComplete = std::move(onComplete)] {
        _isInitialised = true;
        if (onComplete) onComplete();
    });
}

void InternetTime::GetInternetTime(std::function<void()> onComplete) {
    StartCoroutine(GetInternetTimeRoutine(std::move(onComplete)));
}

// The callback is taken by value so that the coroutine frame owns it while the request is awaited.
engine::Routine InternetTime::GetInternetTimeRoutine(std::function<void()> onComplete) {
    engine::Log::Info(TAG + "GetInternetTime: " + _serverUrl);
    if (!_serverUrl.empty()) {
        // Read before Send, so that the measured round trip covers the whole request.
        const engine::DateTime requestTime = _pDeviceNow();
        auto request = engine::WebRequest::Get(_serverUrl);
        request->Send();
        auto response = engine::Await(request);  // named first: see the note in Routine.h
        co_await response;
        if (request->hasError()) {
            engine::Log::Warning(TAG + "GetInternetTime: Error: " + request->error());
        } else {
            TakeServerTime(request->GetResponseHeader("date"), requestTime);
        }
    }
    // Reached with no address, after an error and after success alike, so waiting callers are
    // released each time. The timer is reloaded first.
    OnServerTimeSyncComplete();
    if (onComplete) onComplete();
}

// The server's time is taken as the moment half way through the round trip.
void InternetTime::TakeServerTime(const std::string* header, const engine::DateTime& requestTime) {
    // A missing header is handled as empty text. When the text does not parse, the earlier pair
    // and its flag stay as they were.
    const std::string text = header != nullptr ? *header : std::string();
    engine::Log::Info(TAG + "GetInternetTime: Date from header: " + text);
    // The pattern matches GMT as a quoted literal, which carries no zone, so the parser is told to
    // assume universal time.
    auto parsed = engine::DateTime::ParseExact(text, DATE_HEADER_PATTERN, engine::DateTimeStyles::AssumeUniversal);
    if (!parsed) {
        engine::Log::Warning(TAG + "GetInternetTime: Unreadable date header [" + text + "]");
        return;
    }
    const std::int64_t roundTrip = (_pDeviceNow() - requestTime).Ticks();
    // Plain division rounds toward zero, so negative trips, possible when the device clock is set
    // back meanwhile, need their own case: -5 ticks give -3.
    const std::int64_t half = roundTrip >= 0 ? roundTrip / 2 : -((-roundTrip + 1) / 2);  // rounded down
    // These two values describe the same instant and must change together. A request sent at
    // 12:00:00.0 and answered 0.4 s later pairs the server time with device time 12:00:00.2.
    _cachedDeviceTime = requestTime.AddTicks(half);
    _cachedServerTime = parsed->ToLocalTime();
    _hasValidCachedTimeData = true;
}

void InternetTime::UpdateServerTimeSync(float dt) {
    // A timer at 0 is idle, so a period of 0 never starts periodic requests. After running out it
    // stays at 0 until a completed request reloads it.
    if (_serverTimeSyncTimer > 0.0f) {
        _serverTimeSyncTimer -= dt;
        if (_serverTimeSyncTimer <= 0.0f) {
            _serverTimeSyncTimer = 0.0f;
            RequestServerTimeSync();
        }
    }
    // Tested after the timer, so an expiry starts its request in the same call: 0.010 s left and a
    // step of 0.016 s is enough.
    if (_wantServerTimeSync) {
        GetInternetTime();
        _wantServerTimeSync = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Developer page

void InternetTime::AddDebugMenu() {
    auto page = std::make_shared<TavikDebugMenu>("TIME", false);
    // The page outlives no clock by accident: it reaches this one through a handle.
    engine::Ref<InternetTime> self(this);
    page->AddInfoTextFunction(
        [self]() -> std::string {
            const InternetTime* clock = self.get();
            if (clock == nullptr) return std::string();
            // Without a cached pair GetNow(false) is not called, which keeps the page from logging
            // its error on a refresh.
            const bool has = clock->_hasValidCachedTimeData;
            std::string text = "Cached:\n\tDevice: {0}\n\tInternet: {1}\nNow:\n\tDevice: {2}\n\tInternet: {3}";
            text = Replace(text, "{0}", has ? clock->_cachedDeviceTime.ToString() : "<none>");
            text = Replace(text, "{1}", has ? clock->_cachedServerTime.ToString() : "<none>");
            text = Replace(text, "{2}", _pDeviceNow().ToString());
            return Replace(text, "{3}", has ? clock->GetNow(false).ToString() : "<none>");
        },
        true);
    page->AddButton(std::make_shared<TavikDebugMenuButton>(
        *page,
        TavikDebugMenuButton::TextProvider([self] {
            return std::string(self && self->_useDeviceTime ? "Use Internet [  ]" : "Use Internet [X]");
        }),
        [self] {
            // GetNow reads this setting on each call, so the switch takes effect at once and keeps
            // the cached pair.
            if (InternetTime* clock = self.get()) clock->_useDeviceTime = !clock->_useDeviceTime;
        }));
    page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, "Force Sync", [self] {
        if (InternetTime* clock = self.get()) clock->RequestServerTimeSync();
    }));
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void InternetTime::Awake() {
    (void)Instance();  // registers the reset of the static handle
    // The instance that wakes last is the one the static readers use.
    _instance = this;
    engine::DontDestroyOnLoad(&transform().root().sceneObject());
    // The INIT_FACADE choice is served by OnStartInitialising instead.
    if (_initType == EInitializeType::AWAKE) Init();
    AddDebugMenu();
}

void InternetTime::Start() {
    if (_initType == EInitializeType::START) Init();
}

void InternetTime::Update() {
    if (_isInitialised) UpdateServerTimeSync(engine::Time::unscaledDeltaTime());
}

void InternetTime::OnApplicationPause(bool paused) {
    if (paused) {
        // A resume notice that comes before any pause is ignored.
        _wasPaused = true;
    } else if (_wasPaused && _isInitialised) {
        RequestServerTimeSync();
    }
}

void InternetTime::OnStartInitialising() {
    _initStartTime = engine::Time::realtimeSinceStartup();
    // Set before Init, so that a completion arriving during the call is not overwritten.
    _initState = InitialisationState::INITIALISING;
    if (_initType == EInitializeType::INIT_FACADE) {
        Init([this] { _initState = InitialisationState::FINISHED; });
    } else {
        // With the other start choices the start-up job does not wait for the request.
        _initState = InitialisationState::FINISHED;
    }
}

InitialisationState InternetTime::OnUpdateInitialising() {
    // Ends the wait but not the request, whose answer is still taken when it arrives. With a limit
    // of 5 s, exactly 5 s still waits.
    if (_initState != InitialisationState::FINISHED && _initWaitTimeout > 0.0f &&
        engine::Time::realtimeSinceStartup() - _initStartTime > _initWaitTimeout) {
        engine::Log::Warning(TAG + "Initialization timed out after " + engine::Format::ToString(_initWaitTimeout) +
                             " seconds");
        _initState = InitialisationState::FINISHED;
    }
    return _initState;
}

}  // namespace TavikEngine

/*
 * Keeps a user identifier with its type, and a consent state, in preference-backed values held by
 * one shared TrackingState. Reading the identifier dispatches on the stored type; while that is
 * NULL_, TryInitializeUserID picks a source and stores the type, so later reads go straight to the
 * matching method. Consent changes pass through one setter that stores the state and then raises
 * the event.
 */
#include "services/UserTrackingFacade.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "services/PlayerPrefsValue.h"

namespace TavikEngine {

using engine::Log;
using engine::Prefs;

namespace {

// The 0 passed last equals both EUserIDType::NULL_ and EUserConsentState::NOT_DETERMINED, so those
// enumerators must keep that number.
PlayerPrefsValue<int> IntValue(const char* key) {
    return PlayerPrefsValue<int>(
        key, [](const std::string& k, int d) { return Prefs::GetInt(k, d); },
        [](const std::string& k, int v) { Prefs::SetInt(k, v); }, 0);
}

// State shared by all the static methods: three values read and written through Prefs, and two
// members, the event and the GUID source, that live in memory.
struct TrackingState {
    PlayerPrefsValue<int> userIDType = IntValue("UTF_UIDT");
    PlayerPrefsValue<std::string> cachedUserID{
        "UTF_UIDC", [](const std::string& k, std::string d) { return Prefs::GetString(k, d); },
        [](const std::string& k, std::string v) { Prefs::SetString(k, v); }, std::string()};
    PlayerPrefsValue<int> userConsentState = IntValue("UTF_UCS");
    engine::Event<> onUserConsentStateChanged;
    std::function<std::string()> guidSource;
};

TrackingState& State() {
    // A function-local static is built on the first call, so the state can be used during static
    // initialization whatever the order of the source files.
    static TrackingState state;
    return state;
}

// The variable exists so that registration runs during static initialization. The registered
// callback replaces the whole state, which also discards the event's subscribers and any GUID
// source that was set.
const bool s_registered = engine::Statics::Register([] { State() = TrackingState{}; });

void Info(const std::string& text) { Log::Info(UserTrackingFacade::LOG_TAG + text); }
void Error(const std::string& text) { Log::Error(UserTrackingFacade::LOG_TAG + text); }

}  // namespace

std::string UserTrackingFacade::Name(EUserIDType type) {
    switch (type) {
        case EUserIDType::NULL_: return "NULL";
        case EUserIDType::APP_SPECIFIC: return "APP_SPECIFIC";
        case EUserIDType::TAVIK_GUID: return "TAVIK_GUID";
        case EUserIDType::ENGINE_DEVICE_UID: return "ENGINE_DEVICE_UID";
        case EUserIDType::IOS_IDFA: return "IOS_IDFA";
    }
    // Reached for a number outside the enumerators, which is possible because the type is cast
    // from a stored integer.
    return std::to_string(static_cast<int>(type));
}

std::string UserTrackingFacade::Name(EUserConsentState state) {
    switch (state) {
        case EUserConsentState::NOT_DETERMINED: return "NOT_DETERMINED";
        case EUserConsentState::CONSENT_GIVEN: return "CONSENT_GIVEN";
        case EUserConsentState::CONSENT_DENIED: return "CONSENT_DENIED";
    }
    return std::to_string(static_cast<int>(state));
}

// ---- stored values ----

UserTrackingFacade::EUserIDType UserTrackingFacade::_pUserIDType() {
    // The cast does no range check; TryGetUserID deals with unexpected numbers after its switch.
    return static_cast<EUserIDType>(State().userIDType._pValue());
}
void UserTrackingFacade::_pUserIDType(EUserIDType type) { State().userIDType._pValue(static_cast<int>(type)); }
std::string UserTrackingFacade::_pCachedUserID() { return State().cachedUserID._pValue(); }
void UserTrackingFacade::_pCachedUserID(const std::string& id) { State().cachedUserID._pValue(id); }

UserTrackingFacade::EUserConsentState UserTrackingFacade::_pUserConsent() {
    return static_cast<EUserConsentState>(State().userConsentState._pValue());
}

void UserTrackingFacade::_pUserConsent(EUserConsentState state) {
    // Setting the current state again neither writes nor raises the event, so calling
    // SetUserConsentGiven twice in a row notifies subscribers at most once.
    if (state == _pUserConsent()) return;
    // Stored before the event is raised, so handlers that ask for the consent state see the new
    // one.
    State().userConsentState._pValue(static_cast<int>(state));
    OnUserConsentChanged();
}

void UserTrackingFacade::OnUserConsentChanged() {
    Info("OnUserConsentChanged: " + Name(_pUserConsent()));
    State().onUserConsentStateChanged.Invoke();
}

bool UserTrackingFacade::_pIsUserConsentDetermined() { return UserConsentStateExtensions::IsConsentDetermined(_pUserConsent()); }
bool UserTrackingFacade::_pIsUserConsentGiven() { return UserConsentStateExtensions::IsConsentGiven(_pUserConsent()); }
bool UserTrackingFacade::_pIsUserConsentDenied() { return UserConsentStateExtensions::IsConsentDenied(_pUserConsent()); }
engine::Event<>& UserTrackingFacade::_OnUserConsentStateChanged() { return State().onUserConsentStateChanged; }

void UserTrackingFacade::SetUserConsentGiven() {
    Info("SetUserConsentGiven");
    _pUserConsent(EUserConsentState::CONSENT_GIVEN);
}

void UserTrackingFacade::SetUserConsentDenied() {
    Info("SetUserConsentDenied");
    _pUserConsent(EUserConsentState::CONSENT_DENIED);
}

bool UserTrackingFacade::IsUserSubjectToDataProtectionLaw(EDataProtectionLaw law) { return law == EDataProtectionLaw::GDPR; }

// ---- the identifier ----

std::optional<std::string> UserTrackingFacade::_pUserID() {
    std::optional<std::string> id;
    return TryGetUserID(id) ? id : std::nullopt;
}

void UserTrackingFacade::_pUserID(const std::string& value) { SetAppSpecificUserID(value); }

// Clears the output first, so the unexpected-type path returns without a leftover value. Reading
// can also write: a NULL_ type leads to an identifier being chosen and stored.
bool UserTrackingFacade::TryGetUserID(std::optional<std::string>& userIDOut) {
    userIDOut.reset();
    switch (_pUserIDType()) {
        case EUserIDType::NULL_: return TryInitializeUserID(userIDOut);
        // No empty check here, since SetAppSpecificUserID rejects an empty identifier before it
        // stores this type.
        case EUserIDType::APP_SPECIFIC: userIDOut = _pCachedUserID(); return true;
        case EUserIDType::TAVIK_GUID: return TryGetTavikGuidUserID(userIDOut);
        case EUserIDType::ENGINE_DEVICE_UID: return TryGetEngineDeviceUniqueIDUserID(userIDOut);
        case EUserIDType::IOS_IDFA: return TryGetiOSIDFAUserID(userIDOut);
    }
    Error("TryGetUserID: Unexpected user ID type: " + Name(_pUserIDType()));
    return false;
}

// Tries the device identifier first and a GUID second, and stores a source's type only after that
// source has delivered. The first attempt fails only with an empty cache, so the second then has
// to create a new identifier.
bool UserTrackingFacade::TryInitializeUserID(std::optional<std::string>& userIDOut) {
    Info("TryInitializeUserID");
    if (TryGetEngineDeviceUniqueIDUserID(userIDOut)) {
        _pUserIDType(EUserIDType::ENGINE_DEVICE_UID);
        Info("TryInitializeUserID: Using Engine device unique ID: " + *userIDOut);
        return true;
    }
    if (TryGetTavikGuidUserID(userIDOut)) {
        _pUserIDType(EUserIDType::TAVIK_GUID);
        Info("TryInitializeUserID: Using Tavik GUID: " + *userIDOut);
        return true;
    }
    Error("TryInitializeUserID: Failed to initialize user ID");
    // With the type left at NULL_, the next read of the identifier tries both sources again.
    _pUserIDType(EUserIDType::NULL_);
    return false;
}

bool UserTrackingFacade::TryGetEngineDeviceUniqueIDUserID(std::optional<std::string>& userIDOut) {
    // The platform is asked only while nothing is cached; from then on the stored copy is used,
    // even if the platform would report another identifier.
    if (_pCachedUserID().empty()) _pCachedUserID(engine::SystemInfo::deviceUniqueIdentifier());
    // Reads the cache again because the platform may have returned an empty identifier.
    if (_pCachedUserID().empty()) {
        Error("TryGetEngineDeviceUniqueIDUserID: Unable to get device unique ID");
        userIDOut.reset();
        return false;
    }
    userIDOut = _pCachedUserID();
    return true;
}

bool UserTrackingFacade::TryGetTavikGuidUserID(std::optional<std::string>& userIDOut) {
    // A GUID is random, so it must be made once and cached; a new one on each read would give the
    // user a different identity every time.
    if (_pCachedUserID().empty()) _pCachedUserID(NewGuid());
    if (_pCachedUserID().empty()) {
        Error("TryGetTavikGuidUserID: Failed to create GUID user ID");
        userIDOut.reset();
        return false;
    }
    userIDOut = _pCachedUserID();
    return true;
}

// Fails without changing the stored type, so while IOS_IDFA is stored _pUserID returns nothing.
bool UserTrackingFacade::TryGetiOSIDFAUserID(std::optional<std::string>& userIDOut) {
    Error("TryGetiOSIDFAUserID: Can't use IDFA on this platform");
    userIDOut.reset();
    return false;
}

void UserTrackingFacade::SetAppSpecificUserID(const std::string& userID) {
    Info("SetAppSpecificUserID: " + userID);
    if (userID.empty()) {
        Error("SetAppSpecificUserID: Null or empty user ID");
        // Leaves the stored identifier and type as they were.
        return;
    }
    EUserIDType type = _pUserIDType();
    if (type != EUserIDType::NULL_ && type != EUserIDType::APP_SPECIFIC) {
        Error("SetAppSpecificUserID: User ID type already set: " + Name(type));
    }
    // The identifier is written before the type, so APP_SPECIFIC is not stored ahead of the text
    // it refers to.
    _pCachedUserID(userID);
    _pUserIDType(EUserIDType::APP_SPECIFIC);
}

// Draws 32 random digits and puts a dash before digits 8, 12, 16 and 20, counted from 0, giving 36
// characters. Two digits are then constrained, so the third group starts with "4" and the fourth
// with 8, 9, a or b.
std::string UserTrackingFacade::NewGuid() {
    // A source that was set replaces the generator entirely, and its text is returned unchecked;
    // TryGetTavikGuidUserID treats an empty one as a failure.
    if (State().guidSource) return State().guidSource();
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) text.push_back('-');
        int value = digit(device);
        if (i == 12) value = 4;                   // version 4: random
        // Keeps the two low random bits and sets the top bit: 13 & 3 is 1, and 8 | 1 gives the
        // digit 9.
        if (i == 16) value = 8 | (value & 0x3);   // the RFC 4122 variant
        text.push_back(kHex[value]);
    }
    return text;
}

// Affects later NewGuid calls; an identifier already in the cache stays in use.
void UserTrackingFacade::SetGuidSource(std::function<std::string()> source) { State().guidSource = std::move(source); }

}  // namespace TavikEngine

#pragma once
// One user identifier for the installation and the user's consent to tracking, both kept in
// the preference store ("UTF_UIDT", "UTF_UIDC", "UTF_UCS"). The identifier is chosen at first
// use: the device's unique identifier when the platform gives one, else a new GUID.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace TavikEngine {

class UserTrackingFacade {
public:
    static constexpr const char* LOG_TAG = "[UserTrackingFacade] ";

    enum class EUserIDType { NULL_ = 0, APP_SPECIFIC = 1, TAVIK_GUID = 2, ENGINE_DEVICE_UID = 3, IOS_IDFA = 4 };
    enum class EUserConsentState { NOT_DETERMINED = 0, CONSENT_GIVEN = 1, CONSENT_DENIED = 2 };
    enum class EDataProtectionLaw { NULL_ = 0, GDPR = 1, CCPA = 2 };
    [[nodiscard]] static std::string Name(EUserIDType type);
    [[nodiscard]] static std::string Name(EUserConsentState state);

    /// The installation's identifier, chosen on first use; nothing (with an error) on failure.
    [[nodiscard]] static std::optional<std::string> _pUserID();
    /// Sets an identifier of the application's own.
    static void _pUserID(const std::string& value);
    [[nodiscard]] static EUserConsentState _pUserConsent();
    [[nodiscard]] static bool _pIsUserConsentDetermined();
    [[nodiscard]] static bool _pIsUserConsentGiven();
    [[nodiscard]] static bool _pIsUserConsentDenied();
    /// Raised after the stored consent state changes.
    [[nodiscard]] static engine::Event<>& _OnUserConsentStateChanged();
    static void SetUserConsentGiven();
    static void SetUserConsentDenied();
    /// True for GDPR only.
    [[nodiscard]] static bool IsUserSubjectToDataProtectionLaw(EDataProtectionLaw law);

    /// Makes a random GUID as 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    [[nodiscard]] static std::string NewGuid();
    /// Replaces the GUID source (tests); an empty function restores the random one.
    static void SetGuidSource(std::function<std::string()> source);

private:
    static EUserIDType _pUserIDType();
    static void _pUserIDType(EUserIDType type);
    static std::string _pCachedUserID();
    static void _pCachedUserID(const std::string& id);
    static void _pUserConsent(EUserConsentState state);
    static bool TryGetUserID(std::optional<std::string>& userIDOut);
    static bool TryInitializeUserID(std::optional<std::string>& userIDOut);
    static bool TryGetTavikGuidUserID(std::optional<std::string>& userIDOut);
    static bool TryGetEngineDeviceUniqueIDUserID(std::optional<std::string>& userIDOut);
    static bool TryGetiOSIDFAUserID(std::optional<std::string>& userIDOut);
    static void SetAppSpecificUserID(const std::string& userID);
    static void OnUserConsentChanged();
};

/// Tests on consent states.
class UserConsentStateExtensions {
public:
    using State = UserTrackingFacade::EUserConsentState;
    [[nodiscard]] static bool IsConsentDetermined(State state) { return state != State::NOT_DETERMINED; }
    [[nodiscard]] static bool IsConsentGiven(State state) { return state == State::CONSENT_GIVEN; }
    [[nodiscard]] static bool IsConsentDenied(State state) { return state == State::CONSENT_DENIED; }
};

}  // namespace TavikEngine

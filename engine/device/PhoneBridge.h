#pragma once
// The bridge to the phone's runtime: the vibrator service, permissions, notification settings
// and device identifiers. This build has no phone behind it, so the bridge is a recording
// stand-in: every call is kept in order for tests and tools, and the answers come from
// settings that tests (or a desktop option) choose. Reset by engine::Statics.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One call made through the bridge: the phone method's name and its arguments as text.
struct PhoneCall {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const PhoneCall&) const = default;
};

class PhoneBridge {
public:
    // ---- vibrator service ----
    /// True when the activity and its vibrator service can be had (true unless set otherwise).
    [[nodiscard]] static bool HasVibrator();
    /// The legacy one-shot: "vibrate" with the length alone, in milliseconds.
    static void Vibrate(std::int64_t milliseconds);
    /// The legacy pattern: "vibrate" with segment lengths and a repeat index (-1: once).
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    /// "createOneShot" (milliseconds, amplitude 1..255), then "vibrate" with the effect.
    static void VibrateOneShot(std::int64_t milliseconds, int amplitude);
    /// "createWaveform" (pattern, repeat), then "vibrate" with the effect.
    static void VibrateWaveform(const std::vector<std::int64_t>& pattern, int repeat);
    /// "createWaveform" (pattern, amplitudes, repeat), then "vibrate" with the effect.
    static void VibrateWaveform(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes, int repeat);
    /// "cancel": stops what is playing.
    static void CancelVibration();
    /// The engine's plain default vibration.
    static void VibrateDefault();

    // ---- permissions and notifications ----
    /// "checkSelfPermission" answered 0 (granted).
    [[nodiscard]] static bool IsPermissionGranted(const std::string& permission);
    /// "requestPermissions"; the answer arrives through the activity's own callback.
    static void RequestPermissions(const std::vector<std::string>& permissions, int requestId);
    /// "areNotificationsEnabled".
    [[nodiscard]] static bool AreNotificationsEnabled();

    // ---- identifiers ----
    /// The modem identifier ("getDeviceId"): nothing when the call is refused (no phone-state
    /// permission), the empty text when the device answers none.
    [[nodiscard]] static std::optional<std::string> GetDeviceId();
    /// The secure-settings Android id: nothing when it cannot be read, else the text (maybe empty).
    [[nodiscard]] static std::optional<std::string> GetAndroidId();

    // ---- the recording stand-in ----
    [[nodiscard]] static const std::vector<PhoneCall>& Calls();
    static void ClearCalls();
    static void SetHasVibrator(bool available);
    static void SetPermissionGranted(const std::string& permission, bool granted);
    static void SetNotificationsEnabled(bool enabled);
    static void SetDeviceId(std::optional<std::string> id);
    static void SetAndroidId(std::optional<std::string> id);
};

}  // namespace engine

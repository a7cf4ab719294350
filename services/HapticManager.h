#pragma once
// The one entry for vibration feedback. Callers name a kind of feedback, never a duration;
// the switch under the preference key "vibrate" silences all of it. Pulses go to the phone's
// vibrator through the engine's bridge; the iOS operations are empty stand-bys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TavikEngine {

enum class eHapticType : std::int32_t {
    SELECTION = 0,
    SUCCESS = 1,
    WARNING = 2,
    FAILURE = 3,
    LIGHT_IMPACT = 4,
    MEDIUM_IMPACT = 5,
    HEAVY_IMPACT = 6,
};

class HapticManager {
public:
    static constexpr const char* LOG_TAG = "[HapticManager] ";
    static constexpr bool IS_DEFAULT_ON = true;

    /// Plays the pulse or waveform of `type` unless the switch is off; platform failures are dropped.
    static void DoHaptic(eHapticType type);
    /// True when the store holds 1 under "vibrate" (1 when absent).
    [[nodiscard]] static bool IsActive();
    /// Stores 1 or 0 under "vibrate"; no flush.
    static void SetIsActive(bool isActive);
    static void ToggleVibrate();
    /// The engine's plain default vibration, gated by the switch.
    static void DoVibrate();

    static void AndroidVibrate(std::int64_t milliseconds);
    /// A one-shot with strength 1..255; API level 25 and lower ignore the strength.
    static void AndroidVibrate(std::int64_t milliseconds, int amplitude);
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat);
    /// A waveform; API level 25 and lower play it as an on/off pattern without strengths.
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes, int repeat);
    static void AndroidCancelVibrations();
    /// The Android API level read from the operating-system text after its first "-", cached
    /// once read; nothing when the text holds no level (read again next time).
    [[nodiscard]] static std::optional<int> AndroidSDKVersion();

    [[nodiscard]] static bool IsAndroid() { return true; }
    [[nodiscard]] static bool IsiOS() { return false; }
    [[nodiscard]] static bool IsHapticsSupported() { return false; }
    [[nodiscard]] static std::optional<std::string> iOSSDKVersion() { return std::nullopt; }
    // Stand-bys for the iOS build.
    static void InstantiateFeedbackGenerators() {}
    static void ReleaseFeedbackGenerators() {}
    static void SelectionHaptic() {}
    static void SuccessHaptic() {}
    static void WarningHaptic() {}
    static void FailureHaptic() {}
    static void LightImpactHaptic() {}
    static void MediumImpactHaptic() {}
    static void HeavyImpactHaptic() {}
    static void iOSInitializeHaptics() {}
    static void iOSReleaseHaptics() {}
    static void iOSTriggerHaptics(eHapticType) {}

private:
    static void Prepare();
};

}  // namespace TavikEngine

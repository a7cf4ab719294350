/*
 * Turns a kind of feedback into a pulse or waveform on the phone's vibrator. DoHaptic fills the
 * shared tables on first use, checks the stored switch and the vibrator, then picks an
 * AndroidVibrate overload, which chooses between effect and legacy calls by API level. The switch
 * is checked in DoHaptic and DoVibrate only; the AndroidVibrate overloads play whatever it says.
 */
#include "services/HapticManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/PhoneBridge.h"
#include "engine/prefs/Prefs.h"

namespace TavikEngine {

using engine::PhoneBridge;

namespace {

constexpr const char* kSwitchKey = "vibrate";
// API levels above this build effects; at or below it only the legacy calls exist.
constexpr int kLastLegacyApiLevel = 25;

// Durations are in milliseconds, and amplitudes go up to 255, the strongest. An sdkVersion of -1
// means that the level has not been read yet.
struct HapticState {
    bool prepared = false;
    std::int64_t lightDuration = 20, mediumDuration = 40, heavyDuration = 80;
    int lightAmplitude = 40, mediumAmplitude = 120, heavyAmplitude = 255;
    int sdkVersion = -1;
    std::vector<std::int64_t> successPattern, warningPattern, failurePattern;
    std::vector<int> successAmplitude, warningAmplitude, failureAmplitude;
    bool hasVibrator = false;
};

HapticState& State() {
    static HapticState state;
    return state;
}

// The reset also clears `prepared`, so the next DoHaptic rebuilds the patterns and asks for the
// vibrator again.
const bool s_registered = engine::Statics::Register([] { State() = HapticState{}; });

}  // namespace

void HapticManager::Prepare() {
    HapticState& s = State();
    // The tables are built and the vibrator is looked for just once; changing a duration or
    // amplitude after that would not reach the patterns.
    if (s.prepared) return;
    s.prepared = true;
    s.sdkVersion = -1;
    // Waveforms start with an empty segment; amplitude 0 is a pause.
    s.successPattern = {0, s.lightDuration, s.lightDuration, s.heavyDuration};
    // Each amplitude belongs to the duration at the same position, so both lists must have equal
    // length. Success is 20 ms at 40, a 20 ms pause, then 80 ms at 255.
    s.successAmplitude = {0, s.lightAmplitude, 0, s.heavyAmplitude};
    s.warningPattern = {0, s.heavyDuration, s.lightDuration, s.mediumDuration};
    // Warning runs from strong to weaker: 80 ms at 255, a 20 ms pause, then 40 ms at 120.
    s.warningAmplitude = {0, s.heavyAmplitude, 0, s.mediumAmplitude};
    s.failurePattern = {0, s.mediumDuration, s.lightDuration, s.mediumDuration, s.lightDuration, s.heavyDuration,
                        s.lightDuration, s.lightDuration};
    // Failure has four pulses with 20 ms pauses between them: 40 ms at 120 twice, 80 ms at 255 and
    // 20 ms at 40, which makes 240 ms in all.
    s.failureAmplitude = {0, s.mediumAmplitude, 0, s.mediumAmplitude, 0, s.heavyAmplitude, 0, s.lightAmplitude};
    // Without the activity's vibrator service (off the phone) every request is dropped.
    s.hasVibrator = PhoneBridge::HasVibrator();
}

bool HapticManager::IsActive() { return engine::Prefs::GetInt(kSwitchKey, IS_DEFAULT_ON ? 1 : 0) == 1; }
void HapticManager::SetIsActive(bool isActive) { engine::Prefs::SetInt(kSwitchKey, isActive ? 1 : 0); }
// With nothing stored the switch counts as on, so the first toggle stores 0.
void HapticManager::ToggleVibrate() { SetIsActive(!IsActive()); }

void HapticManager::DoVibrate() {
    if (!IsActive()) {
        engine::Log::Info(std::string(LOG_TAG) + "Vibrate DISABLED");
        return;
    }
    engine::Log::Info(std::string(LOG_TAG) + "Standard Vibrate");
    PhoneBridge::VibrateDefault();
}

void HapticManager::DoHaptic(eHapticType type) {
    Prepare();
    if (!IsActive()) return;
    const HapticState& s = State();
    if (!s.hasVibrator) return;
    switch (type) {
        case eHapticType::SELECTION:
        // A selection has no pulse of its own and feels the same as a light impact: 20 ms at 40.
        case eHapticType::LIGHT_IMPACT: AndroidVibrate(s.lightDuration, s.lightAmplitude); break;
        case eHapticType::MEDIUM_IMPACT: AndroidVibrate(s.mediumDuration, s.mediumAmplitude); break;
        case eHapticType::HEAVY_IMPACT: AndroidVibrate(s.heavyDuration, s.heavyAmplitude); break;
        // A repeat index of -1 plays the waveform once; an index into the pattern would loop from
        // there until cancelled.
        case eHapticType::SUCCESS: AndroidVibrate(s.successPattern, s.successAmplitude, -1); break;
        case eHapticType::WARNING: AndroidVibrate(s.warningPattern, s.warningAmplitude, -1); break;
        case eHapticType::FAILURE: AndroidVibrate(s.failurePattern, s.failureAmplitude, -1); break;
        default: break;
    }
}

std::optional<int> HapticManager::AndroidSDKVersion() {
    HapticState& s = State();
    if (s.sdkVersion != -1) return s.sdkVersion;
    const std::string os = engine::SystemInfo::operatingSystem();
    const std::size_t dash = os.find('-');
    // The slice below needs three characters after the dash. With the dash at position 5 the text
    // must be at least 9 long, filling positions 6 to 8.
    if (dash == std::string::npos || os.size() < dash + 4) return std::nullopt;  // no "-" and three characters
    // A text with "API-29 (" gives the slice "29 ", so a two-digit level brings along the
    // character after it; hence the lenient parse.
    std::optional<int> level = engine::Format::ParseInt(os.substr(dash + 1, 3), engine::NumberParse::Lenient);
    if (!level) return std::nullopt;
    s.sdkVersion = *level;
    return level;
}

void HapticManager::AndroidVibrate(std::int64_t milliseconds) { PhoneBridge::Vibrate(milliseconds); }

void HapticManager::AndroidVibrate(std::int64_t milliseconds, int amplitude) {
    std::optional<int> level = AndroidSDKVersion();
    if (!level) return;  // the level could not be read: dropped, tried again next time
    // Level 25 still takes the plain call, and 26 is the first to get a one-shot with strength, as
    // Android's vibration effects start there.
    if (*level <= kLastLegacyApiLevel) {
        PhoneBridge::Vibrate(milliseconds);
    } else {
        PhoneBridge::VibrateOneShot(milliseconds, amplitude);
    }
}

void HapticManager::AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    std::optional<int> level = AndroidSDKVersion();
    if (!level) return;
    if (*level > kLastLegacyApiLevel) {
        PhoneBridge::VibrateWaveform(pattern, repeat);
    } else {
        PhoneBridge::Vibrate(pattern, repeat);
    }
}

void HapticManager::AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                                   int repeat) {
    std::optional<int> level = AndroidSDKVersion();
    if (!level) return;
    if (*level > kLastLegacyApiLevel) {
        PhoneBridge::VibrateWaveform(pattern, amplitudes, repeat);
    } else {
        // The legacy call has no strengths, but its pattern also starts with a wait and then
        // alternates on and off. The leading 0 therefore means no delay, and the pauses stay
        // pauses.
        PhoneBridge::Vibrate(pattern, repeat);
    }
}

void HapticManager::AndroidCancelVibrations() { PhoneBridge::CancelVibration(); }

}  // namespace TavikEngine

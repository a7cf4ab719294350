/*
 * Simulates the phone's services in memory: the calls that would reach the platform are logged as
 * a method name with text arguments, and the queries answer from settable state. The setters
 * change only those answers and leave no log entry. Log and answers share one state, so a caller
 * typically sets the answers, runs the code under test and then reads Calls, clearing the log
 * between steps.
 */
#include "engine/device/PhoneBridge.h"

#include <algorithm>

#include "engine/base/Statics.h"

namespace engine {

namespace {

struct BridgeState {
    std::vector<PhoneCall> calls;
    bool hasVibrator = true;
    std::vector<std::string> granted;
    bool notificationsEnabled = true;
    std::optional<std::string> deviceId;  // refused without the phone-state permission
    std::optional<std::string> androidId = std::string();
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// Resets the answers to their defaults and empties the log in one assignment.
const bool s_registered = Statics::Register([] { State() = BridgeState{}; });

// Flattens a list into one argument, so a pattern of 0, 200 and 100 is logged as "[0, 200, 100]".
template <typename T>
std::string Join(const std::vector<T>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

void Record(std::string method, std::vector<std::string> args = {}) {
    State().calls.push_back({std::move(method), std::move(args)});
}

}  // namespace

// Unlike the other queries, this one leaves no entry in the log.
bool PhoneBridge::HasVibrator() { return State().hasVibrator; }
void PhoneBridge::Vibrate(std::int64_t milliseconds) { Record("vibrate", {std::to_string(milliseconds)}); }
// Shares the name "vibrate" with the single-duration overload; the log tells them apart by
// argument count, two here against one there.
void PhoneBridge::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    Record("vibrate", {Join(pattern), std::to_string(repeat)});
}
// Logs two entries in order, building the effect and then playing it: 50 ms at amplitude 128 gives
// createOneShot with "50" and "128", then vibrate with the fixed text "effect".
void PhoneBridge::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    Record("createOneShot", {std::to_string(milliseconds), std::to_string(amplitude)});
    Record("vibrate", {"effect"});
}
void PhoneBridge::VibrateWaveform(const std::vector<std::int64_t>& pattern, int repeat) {
    Record("createWaveform", {Join(pattern), std::to_string(repeat)});
    Record("vibrate", {"effect"});
}
// Logged under the same name as the overload without amplitudes, but with three arguments instead
// of two. The lengths of the two lists aren't compared.
void PhoneBridge::VibrateWaveform(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                                  int repeat) {
    Record("createWaveform", {Join(pattern), Join(amplitudes), std::to_string(repeat)});
    Record("vibrate", {"effect"});
}
void PhoneBridge::CancelVibration() { Record("cancel"); }
void PhoneBridge::VibrateDefault() { Record("vibrateDefault"); }

// The check is logged whatever the answer, and the name must match a granted one exactly.
bool PhoneBridge::IsPermissionGranted(const std::string& permission) {
    Record("checkSelfPermission", {permission});
    const auto& granted = State().granted;
    return std::find(granted.begin(), granted.end(), permission) != granted.end();
}

// Only logs the request, with the id as the last argument; it grants nothing. A later
// IsPermissionGranted changes its answer only after SetPermissionGranted.
void PhoneBridge::RequestPermissions(const std::vector<std::string>& permissions, int requestId) {
    std::vector<std::string> args = permissions;
    args.push_back(std::to_string(requestId));
    Record("requestPermissions", std::move(args));
}

bool PhoneBridge::AreNotificationsEnabled() {
    Record("areNotificationsEnabled");
    return State().notificationsEnabled;
}

// The call is logged even when the answer is nullopt, so a refused read can still be seen in the
// log.
std::optional<std::string> PhoneBridge::GetDeviceId() {
    Record("getDeviceId");
    return State().deviceId;
}

std::optional<std::string> PhoneBridge::GetAndroidId() {
    Record("getString", {"android_id"});
    return State().androidId;
}

// Refers to the live log: later calls append to it and may move its entries, so copy any entry
// that must outlast them.
const std::vector<PhoneCall>& PhoneBridge::Calls() { return State().calls; }
// Empties the log only; the configured answers stay.
void PhoneBridge::ClearCalls() { State().calls.clear(); }
void PhoneBridge::SetHasVibrator(bool available) { State().hasVibrator = available; }
void PhoneBridge::SetPermissionGranted(const std::string& permission, bool granted) {
    auto& list = State().granted;
    // Removing first keeps at most one entry per permission, so granting twice and revoking once
    // leaves it revoked.
    list.erase(std::remove(list.begin(), list.end(), permission), list.end());
    if (granted) list.push_back(permission);
}
void PhoneBridge::SetNotificationsEnabled(bool enabled) { State().notificationsEnabled = enabled; }
void PhoneBridge::SetDeviceId(std::optional<std::string> id) { State().deviceId = std::move(id); }
void PhoneBridge::SetAndroidId(std::optional<std::string> id) { State().androidId = std::move(id); }

}  // namespace engine

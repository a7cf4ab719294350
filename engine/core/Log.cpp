/*
 * Funnels each log message through one function, which prints it to standard error, keeps it in
 * memory while capturing is on, then raises the event. Those steps share one function-local state,
 * built on first use, so code running during static initialisation can already log. Stopping a
 * capture leaves its entries readable until they are cleared.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/base/Statics.h"

namespace engine {

namespace {
struct LogState {
    Event<const std::string&, const std::string&, LogType> messageReceived;
    std::vector<LogEntry> captured;
    bool capturing = false;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

// The registered callback drops listeners and captured entries but leaves `echo` as it was set.
const bool s_registered = Statics::Register([] {
    State().messageReceived.Clear();
    State().captured.clear();
    State().capturing = false;
});

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Exception: return "exception";
        case LogType::Log: break;
    }
    return "info";
}
}  // namespace

void Log::Info(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Log::Write(LogType type, std::string_view message, const Object*) {
    LogState& state = State();
    // An owned copy supplies the terminating null that `%s` needs and a `string_view` may lack.
    std::string text(message);
    if (state.echo) std::fprintf(stderr, "[%s] %s\n", Prefix(type), text.c_str());
    // Stored before the event is raised, so listeners already find this message among the captured
    // ones; its stack trace stays empty.
    if (state.capturing) state.captured.push_back({type, text, {}});
    state.messageReceived.Invoke(text, std::string(), type);
}

Event<const std::string&, const std::string&, LogType>& Log::MessageReceived() { return State().messageReceived; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::StartCapture() { State().capturing = true; }
void Log::StopCapture() { State().capturing = false; }
const std::vector<LogEntry>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

bool Log::HasCaptured(LogType type, std::string_view message) {
    for (const auto& entry : State().captured) {
        if (entry.type == type && entry.message == message) return true;
    }
    return false;
}

}  // namespace engine

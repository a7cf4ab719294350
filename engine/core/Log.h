#pragma once
// The engine log: information, warnings and errors, with an event for the developer tools
// and a capture sink for tests.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    LogType type;
    std::string message;
    std::string stackTrace;
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    /// Raised for every message: (message, stack trace, type).
    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    /// Whether messages are also printed to standard error (on by default; tests turn it off).
    static void SetEcho(bool echo);

    /// Starts keeping every message in memory until StopCapture.
    static void StartCapture();
    static void StopCapture();
    [[nodiscard]] static const std::vector<LogEntry>& Captured();
    /// True when a captured message of `type` equals `message` exactly.
    [[nodiscard]] static bool HasCaptured(LogType type, std::string_view message);
    static void ClearCaptured();
};

}  // namespace engine

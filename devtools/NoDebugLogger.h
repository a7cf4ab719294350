#pragma once
// Logging calls that do nothing: code can keep its chatty messages in place and they cost
// nothing, as the empty inline bodies compile away.

#include <string_view>

class NoDebugLogger {
public:
    static void Log(std::string_view /*message*/) {}
    static void Log(std::string_view /*message*/, const void* /*context*/) {}
    static void LogWarning(std::string_view /*message*/) {}
    static void LogWarning(std::string_view /*message*/, const void* /*context*/) {}
    static void LogError(std::string_view /*message*/) {}
    static void LogError(std::string_view /*message*/, const void* /*context*/) {}
};

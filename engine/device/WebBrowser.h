#pragma once
// Opening a web address in the desktop's browser. Only http and https addresses are handed
// on: anything else (file:, javascript:, a program name) could run or reveal something on
// the player's machine. The address goes to xdg-open as one argument, never through a shell.
// Headless runs and tests only record the addresses. Reset by engine::Statics.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebBrowser {
public:
    static constexpr const char* LOG_TAG = "[WebBrowser] ";

    /// Opens `url` in the system browser (or records it, see recordOnly). False, with a
    /// logged error, for an address that is not http or https or holds blanks or control
    /// characters, and when the browser cannot be started.
    static bool OpenURL(std::string_view url);

    /// True when `url` is an http or https address OpenURL would hand on.
    [[nodiscard]] static bool IsOpenable(std::string_view url);

    /// Addresses accepted since the last reset, in order (also those that were launched).
    [[nodiscard]] static const std::vector<std::string>& Opened();
    static void ClearOpened();

    /// When true (and always in batch mode) accepted addresses are only recorded.
    [[nodiscard]] static bool recordOnly();
    static void recordOnly(bool value);
};

}  // namespace engine

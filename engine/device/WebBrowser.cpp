/*
 * Checks a web address, records it, and starts xdg-open with it unless recording alone is wanted.
 * OpenURL runs IsOpenable first, so a refused address reaches neither the list nor Launch. The
 * list and the record-only switch share one static state, of which a Statics reset clears just the
 * list.
 */
#include "engine/device/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/base/Statics.h"

extern char** environ;

namespace engine {

namespace {

struct BrowserState {
    std::vector<std::string> opened;
    bool recordOnly = false;
};

BrowserState& State() {
    static BrowserState state;
    return state;
}

// Record-only is the test kit's switch; the kit sets it again after every reset.
const bool s_registered = Statics::Register([] { State().opened.clear(); });

// The prefix must be lower case, since only the characters of the text are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool Launch(const std::string& url) {
    // posix_spawn rather than fork: the process has other threads (audio, jobs).
    std::string program = "xdg-open";
    // argv needs writable characters, so the strings are local copies that live until the spawn
    // call returns.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, which is why strerror takes the result.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::Error(std::string(WebBrowser::LOG_TAG) + "OpenURL: Could not start xdg-open: " + std::strerror(result));
        return false;
    }
    // xdg-open hands over to the browser and ends; reap it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so EINTR means wait again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool WebBrowser::IsOpenable(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() == rest) return false;  // no host
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative
        // and being refused.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool WebBrowser::OpenURL(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Error(std::string(LOG_TAG) + "OpenURL: Refused \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    BrowserState& state = State();
    // Recorded before the launch, so an address stays listed even when xdg-open fails to start.
    state.opened.emplace_back(url);
    if (state.recordOnly || Application::isBatchMode()) return true;
    return Launch(state.opened.back());
}

const std::vector<std::string>& WebBrowser::Opened() { return State().opened; }
void WebBrowser::ClearOpened() { State().opened.clear(); }
bool WebBrowser::recordOnly() { return State().recordOnly; }
void WebBrowser::recordOnly(bool value) { State().recordOnly = value; }

}  // namespace engine

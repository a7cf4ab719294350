/*
 * Holds process-wide application facts in one AppState and serves them through static accessors.
 * It also runs the load hooks once per runtime, works out and creates the data folders, and
 * collects quit requests. A quit can come from Quit() or from a signal; both only set a flag,
 * which quitRequested() reports to whoever polls it.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

#ifndef ISLE_ASSETS_DIR
// Used only when the build doesn't define the folder; being relative, it depends on the working
// directory.
#define ISLE_ASSETS_DIR "assets"
#endif
#ifndef ISLE_VERSION
#define ISLE_VERSION "0.1.0"
#endif

namespace engine {

namespace {
// Kept apart from AppState because a signal handler writes it, and a handler may not do ordinary
// work such as locking or building a static.
std::atomic<bool> s_quitSignal{false};

struct AppState {
    std::string dataPath = ISLE_ASSETS_DIR;
    std::string persistentDataPath;
    bool isPlaying = false;
    bool isBatchMode = false;
    int targetFrameRate = 60;
    std::vector<std::function<void()>> loadHooks;
    bool loadHooksRan = false;
    bool quitRequested = false;
    Event<> quitting;
};

// Built on first use, so static initialisers in other source files can register hooks whatever
// order they run in.
AppState& State() {
    static AppState state;
    return state;
}

// Load hooks are registered by static initialisers and must survive test resets; only the
// "already ran" flag is reset so each test's runtime runs them again.
const bool s_registered = Statics::Register([] {
    // The folders, batch mode and frame rate also keep their values across a reset.
    AppState& s = State();
    s.loadHooksRan = false;
    s.quitRequested = false;
    s.isPlaying = false;
    s.quitting.Clear();
    s_quitSignal = false;
});

std::string DefaultPersistentPath() {
    // A relative XDG_DATA_HOME is invalid and ignored: it would put saves under whatever
    // folder the game was started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/isleclub";
    }
    // An empty HOME is skipped too, as it would give a path directly under the root.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/isleclub";
    }
    return std::filesystem::temp_directory_path().string() + "/isleclub";
}

void OnQuitSignal(int) { s_quitSignal = true; }
}  // namespace

const std::string& Application::dataPath() { return State().dataPath; }
void Application::dataPath(std::string path) { State().dataPath = std::move(path); }
std::string Application::streamingAssetsPath() { return dataPath() + "/streaming"; }

const std::string& Application::persistentDataPath() {
    AppState& s = State();
    // The default is worked out once and kept; setting an empty path makes the next call work it
    // out again.
    if (s.persistentDataPath.empty()) s.persistentDataPath = DefaultPersistentPath();
    std::error_code error;
    // Runs on every call, so a folder deleted meanwhile comes back. The error_code form reports
    // failure without throwing, and the path is returned either way.
    std::filesystem::create_directories(s.persistentDataPath, error);
    if (error) Log::Error("Application: can't create the data folder " + s.persistentDataPath + ": " + error.message());
    return s.persistentDataPath;
}

void Application::persistentDataPath(std::string path) { State().persistentDataPath = std::move(path); }

std::string Application::temporaryCachePath() {
    // persistentDataPath() has already tried to create the parent folder.
    std::string path = persistentDataPath() + "/cache";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
}

bool Application::isPlaying() { return State().isPlaying; }
void Application::isPlaying(bool playing) { State().isPlaying = playing; }
bool Application::isBatchMode() { return State().isBatchMode; }
void Application::isBatchMode(bool batch) { State().isBatchMode = batch; }
std::string Application::platform() { return "Linux"; }
std::string Application::version() { return ISLE_VERSION; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::targetFrameRate(int fps) { State().targetFrameRate = fps; }

void Application::RegisterLoadHook(std::function<void()> hook) {
    AppState& s = State();
    s.loadHooks.push_back(hook);
    // A late hook runs at once but also stays stored, so it runs again after a reset.
    if (s.loadHooksRan) hook();
}

void Application::RunLoadHooks() {
    AppState& s = State();
    if (s.loadHooksRan) return;
    // Set before the loop so that a hook registered by another hook runs at once in
    // RegisterLoadHook. The copy below leaves it out, so it doesn't run twice, and the loop isn't
    // upset when loadHooks grows.
    s.loadHooksRan = true;
    const std::vector<std::function<void()>> hooks = s.loadHooks;  // a hook may register another
    for (const auto& hook : hooks) hook();
}

void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested || s_quitSignal.load(); }

void Application::InstallQuitSignals() {
    // The handler replaces the default action of ending the process, so the program goes on until
    // its loop sees the flag.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

Event<>& Application::quitting() { return State().quitting; }

}  // namespace engine

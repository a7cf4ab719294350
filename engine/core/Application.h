#pragma once
// Facts about the running application (folders, platform, version) and its pause, focus and
// quit reports.

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Application {
public:
    /// Folder of the packaged content (assets/).
    [[nodiscard]] static const std::string& dataPath();
    static void dataPath(std::string path);
    /// Folder of packaged files read as files (assets/streaming).
    [[nodiscard]] static std::string streamingAssetsPath();
    /// Folder where the player's data lives: $XDG_DATA_HOME/isleclub (when absolute), else
    /// ~/.local/share/isleclub,
    /// unless set (the --data-dir option). Created on first use.
    [[nodiscard]] static const std::string& persistentDataPath();
    static void persistentDataPath(std::string path);
    /// Folder for caches that may be deleted: persistentDataPath()/cache.
    [[nodiscard]] static std::string temporaryCachePath();

    /// True while the runtime runs frames.
    [[nodiscard]] static bool isPlaying();
    static void isPlaying(bool playing);
    /// True on the platform without a window (headless runs).
    [[nodiscard]] static bool isBatchMode();
    static void isBatchMode(bool batch);
    /// "Linux" here; the phone build reports "Android".
    [[nodiscard]] static std::string platform();
    [[nodiscard]] static std::string version();
    [[nodiscard]] static std::string productName() { return "Isle Club"; }
    [[nodiscard]] static std::string identifier() { return "com.isleclub.game"; }
    /// Frames per second the window loop aims at; -1 for as fast as possible.
    [[nodiscard]] static int targetFrameRate();
    static void targetFrameRate(int fps);

    /// Adds a hook that runs once before the first scene loads (a static load hook). Hooks
    /// live for the process and run again for each fresh runtime (each test); hooks added
    /// after start-up run at once.
    static void RegisterLoadHook(std::function<void()> hook);
    /// Runs the load hooks that have not run yet (the runtime calls it before the first load).
    static void RunLoadHooks();

    /// Asks the main loop to end; the quit path then runs (OnApplicationQuit, saves commit).
    static void Quit();
    [[nodiscard]] static bool quitRequested();
    /// Installs SIGINT and SIGTERM handlers that ask for a quit, so saves commit.
    static void InstallQuitSignals();

    /// Raised on the quit path, after OnApplicationQuit, before the store closes.
    static Event<>& quitting();
};

}  // namespace engine

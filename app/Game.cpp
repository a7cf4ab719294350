#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/AssetsFolder.h"
#include "devtools/DebugLogSerializer.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/Prefs.h"

namespace {
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

std::size_t CountObjects() {
    std::size_t count = 0;
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& object) {
        ++count;
        for (std::size_t i = 0; i < object.childCount(); ++i) walk(*object.child(i));
    };
    for (const auto& scene : engine::SceneRegistry::loaded()) {
        for (engine::SceneObject* root : scene->GetRootGameObjects()) walk(*root);
    }
    for (engine::SceneObject* root : engine::SceneRegistry::keptScene()->GetRootGameObjects()) walk(*root);
    return count;
}

bool LoadFirstScene() {
    if (engine::SceneManager::sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "isleclub: the build list %s/scenes/build.json names no scene\n",
                     engine::Application::dataPath().c_str());
        return false;
    }
    if (engine::SceneManager::LoadScene(0) == nullptr) {
        std::fprintf(stderr, "isleclub: the first scene could not be loaded (see the log above)\n");
        return false;
    }
    return true;
}
}  // namespace

bool FindAssets(const Options& options) {
    const char* environment = std::getenv(AssetsFolder::kEnvironmentVariable);
    const std::string folder = AssetsFolder::Find(options.assetsDir, environment != nullptr ? environment : "", AssetsFolder::ProgramPath());
    if (!AssetsFolder::HoldsAssets(folder)) {
        std::fprintf(stderr, "isleclub: no game assets in %s (scenes/build.json is missing)\n", folder.c_str());
        return false;
    }
    engine::Application::dataPath(folder);
    return true;
}

bool StartUp(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::persistentDataPath(options.dataDir);
    engine::Application::InstallQuitSignals();
    // The log file of the run, in the data folder; its object outlives every scene load.
    engine::SceneObject* log = engine::SceneObject::Create("DebugLogSerializer");
    engine::DontDestroyOnLoad(log);
    log->AddComponent<DebugLogSerializer>();
    const std::string store = engine::Application::persistentDataPath() + "/prefs.sqlite3";
    if (!engine::Prefs::Open(store)) {
        std::fprintf(stderr, "isleclub: progress can't be kept in %s; playing without saving\n", store.c_str());
    }
    return true;
}

int RunHeadless(const Options& options) {
    engine::Application::isBatchMode(true);
    double clock = 0.0;
    engine::Time::SetClock([&clock] { return clock; });
    if (!LoadFirstScene()) return 1;

    // The first frame starts the clocks and advances nothing, so --seconds runs one frame more
    // than seconds * 60 to reach the asked span of simulated time.
    const double seconds = options.seconds.value_or(5.0);
    auto done = [&](long ran) {
        if (options.frames) return ran >= *options.frames;
        return ran > 0 && engine::Time::timeAsDouble() + 1e-6 >= seconds;
    };
    long ran = 0;
    for (; !done(ran) && !engine::Application::quitRequested(); ++ran) {
        clock += kHeadlessFrameSeconds;
        engine::Runtime::Frame();
    }
    const double simulated = engine::Time::timeAsDouble();
    const std::string scene = engine::SceneRegistry::active()->name();
    const std::size_t objects = CountObjects();
    engine::Runtime::Shutdown();
    std::printf("isleclub: %ld frames, %.2f s simulated, scene %s, %zu objects\n", ran, simulated, scene.c_str(), objects);
    return 0;
}

int RunWindowed(const Options&) {
    bool loaded = true;
    const engine::WindowOptions window;  // portrait 540x960, resizable, "Isle Club"
    const int code = engine::WindowLoop::RunWindowed(window, [&] { loaded = LoadFirstScene(); });
    return code != 0 ? code : (loaded ? 0 : 1);
}

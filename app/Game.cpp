#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/AssetsFolder.h"
#include "app/InputScript.h"
#include "devtools/DebugLogSerializer.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/math/Random.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/Prefs.h"
#include "services/SaveDataFacade.h"
#include "game/characters/MatchArea.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "game/world/QuestLine.h"

namespace {
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// How often the game checkpoints its save. The economy keeps money, gems and experience in
// memory and writes them only when the save data is saved, which the platform asks for only
// on pause, focus loss and quit; a crash or a kill would lose everything since the last of
// those. Saving once a second bounds the loss to a second, at one store commit a second.
constexpr double kCheckpointSeconds = 1.0;

void CheckpointEverySecond() {
    engine::Runtime::AddHook(engine::FramePhase::Services, engine::HookOrder::SaveCheckpoint, [] {
        static double last = 0.0;
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        if (now - last < kCheckpointSeconds) return;
        last = now;
        TavikEngine::SaveData::SaveDataFacade::Save();
    });
}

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
    CheckpointEverySecond();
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
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = InputScript::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "isleclub: %s\n", error.c_str());
            return 2;
        }
    }
    engine::Application::isBatchMode(true);
    double clock = 0.0;
    engine::Time::SetClock([&clock] { return clock; });
    int matches = 0;
    MatchArea::_OnMatch.Add([&matches] { ++matches; });
    // Before the scene loads, so even the draws its objects make when they wake repeat.
    if (script && script->seed()) engine::Random::InitState(*script->seed());
    if (!LoadFirstScene()) return 1;

    // The first frame starts the clocks and advances nothing, so --seconds runs one frame more
    // than seconds * 60 to reach the asked span of simulated time.
    // A script runs at least its own length; --seconds or --frames can make the run longer.
    const double seconds = std::max(options.seconds.value_or(script ? 0.0 : 5.0), script ? script->length() + 0.5 : 0.0);
    auto done = [&](long ran) {
        if (options.frames && !(script && !script->finished())) return ran >= *options.frames;
        return ran > 0 && engine::Time::timeAsDouble() + 1e-6 >= seconds;
    };
    long ran = 0;
    for (; !done(ran) && !engine::Application::quitRequested(); ++ran) {
        if (script) script->Feed(engine::Time::timeAsDouble(), engine::Screen::height());
        clock += kHeadlessFrameSeconds;
        engine::Runtime::Frame();
    }
    const double simulated = engine::Time::timeAsDouble();
    const std::string scene = engine::SceneRegistry::active()->name();
    const std::size_t objects = CountObjects();
    const double money = CurrencyController::_pMoney();
    const int level = CurrencyController::GetLevel();
    int tiles = 0;
    for (const auto& chunk : LevelController::_levelChunks) {
        if (chunk && chunk->_pIsUnLocked()) ++tiles;
    }
    // Each line's quest number counts the quests handed in so far, the saved ones included.
    int quests = 0;
    for (Quests::QuestLine* line : engine::FindObjectsOfType<Quests::QuestLine>()) quests += line->GetQuestNumber();
    engine::Runtime::Shutdown();
    std::printf("isleclub: %ld frames, %.2f s simulated, scene %s, %zu objects\n", ran, simulated, scene.c_str(), objects);
    if (script) {
        std::printf("isleclub: money %.0f, tiles %d, matches %d, level %d, quests %d\n", money, tiles, matches, level, quests);
    }
    return 0;
}

int RunWindowed(const Options&) {
    bool loaded = true;
    const engine::WindowOptions window;  // portrait 540x960, resizable, "Isle Club"
    const int code = engine::WindowLoop::RunWindowed(window, [&] { loaded = LoadFirstScene(); });
    return code != 0 ? code : (loaded ? 0 : 1);
}

#include "presentation/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "framework/FileHelper.h"
#include "services/DownloadRequest.h"
#include "services/GlobalDownloadQueue.h"
#include "presentation/BundleSceneLoad.h"

namespace TavikEngine {

namespace {
std::vector<std::string>& LoadedNames() {
    static std::vector<std::string> names;
    return names;
}

const bool s_registered = engine::Statics::Register([] { LoadedNames().clear(); });

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool HasEnded(DownloadStatus status) {
    return status == DownloadStatus::SUCCEEDED || status == DownloadStatus::FAILED || status == DownloadStatus::ERROR;
}

// An operation that failed to do its work: the engine's scene loads say so, bundle loads too.
bool Failed(const engine::AsyncOperation& operation) {
    if (auto* scene = dynamic_cast<const engine::SceneOperation*>(&operation)) return scene->failed();
    if (auto* bundle = dynamic_cast<const BundleSceneLoad*>(&operation)) return bundle->failed();
    return false;
}
}  // namespace

ISLE_REGISTER_TYPE(SceneLoader, "TavikEngine.SceneLoader") {
    type.Base<engine::Behaviour>()
        .Field("levelName", &SceneLoader::levelName)
        .Field("assetbundle", &SceneLoader::assetbundle)
        .Field("forceLoadIfAlreadyLoaded", &SceneLoader::forceLoadIfAlreadyLoaded)
        .Field("loadAdditively", &SceneLoader::loadAdditively)
        .Field("loadAsync", &SceneLoader::loadAsync)
        .Field("_isClearResourcesOnLoadComplete", &SceneLoader::_isClearResourcesOnLoadComplete)
        .Field("_dontDestroyOnLoad", &SceneLoader::_dontDestroyOnLoad);
}

void SceneLoader::Log(std::string_view /*message*/, const engine::Object* /*context*/) {}

void SceneLoader::Awake() {
    if (_dontDestroyOnLoad) engine::DontDestroyOnLoad(&transform().root().sceneObject());
}

// [SECTION] The loaded list --------------------------------------------------------------

const std::vector<std::string>& SceneLoader::_sLoadedSceneNames() { return LoadedNames(); }

std::string SceneLoader::_pLastLoadedSceneName() { return LoadedNames().empty() ? std::string() : LoadedNames().back(); }

bool SceneLoader::IsSceneLoaded(std::string_view sceneName) {
    const auto& names = LoadedNames();
    return std::find(names.begin(), names.end(), sceneName) != names.end();
}

bool SceneLoader::IsSceneLoadedLast(std::string_view sceneName) {
    return !LoadedNames().empty() && LoadedNames().back() == sceneName;
}

void SceneLoader::RecordLoaded(const std::string& sceneName, bool additively) {
    auto& names = LoadedNames();
    if (!additively) {
        names = {sceneName};
        return;
    }
    if (!names.empty() && names.back() == sceneName) return;
    std::erase(names, sceneName);
    names.push_back(sceneName);
}

// [SECTION] Starting a load --------------------------------------------------------------

std::string SceneLoader::StreamingBundlePath() const {
    return engine::Application::streamingAssetsPath() + "/" + GetPlatformFolder() + "/" + levelName +
           std::string(engine::ContentBundle::FILE_EXTENSION);
}

std::string SceneLoader::PersistentBundlePath() const {
    return engine::Application::persistentDataPath() + "/" + GetPlatformFolder() + "/" + levelName +
           std::string(engine::ContentBundle::FILE_EXTENSION);
}

engine::LoadSceneMode SceneLoader::Mode() const {
    return loadAdditively ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
}

void SceneLoader::TakeAndCall(DOnLoadComplete& pending, bool success) {
    DOnLoadComplete callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(success);
}

bool SceneLoader::AttemptLoadLevel(DOnLoadComplete onLoadComplete) {
    _delayFrames = DELAY_FRAMES;
    TakeAndCall(_onLoadCompleteAction, false);  // the earlier attempt counts as failed
    _onLoadCompleteAction = std::move(onLoadComplete);
    if (IsSceneLoaded(levelName) && !forceLoadIfAlreadyLoaded) {
        Log("AttemptLoadLevel: already loaded: " + levelName, this);
        TakeAndCall(_onLoadCompleteAction, true);
        return false;
    }
    if (!assetbundle) {
        LoadWithoutBundle();
        return true;
    }
    const std::string streaming = StreamingBundlePath();
    const std::string persistent = PersistentBundlePath();
    if (FileExists(streaming) || FileExists(persistent)) {
        StartCoroutine(LoadBundleRoutine(FileExists(streaming) ? streaming : persistent));
        return true;
    }
    Log("AttemptLoadLevel: no bundle file for " + levelName, this);
    return false;
}

void SceneLoader::LoadWithoutBundle() {
    if (loadAsync) {
        StartCoroutine(LoadAsyncRoutine(nullptr));
    } else {
        LoadBlocking();
    }
}

bool SceneLoader::isLoading() const { return levelLoader != nullptr && !levelLoader->isDone(); }

float SceneLoader::_pLoadingProgress() const { return levelLoader != nullptr ? levelLoader->progress() : 0.0f; }

// [SECTION] Loading ----------------------------------------------------------------------

void SceneLoader::LoadBlocking() {
    // A single load destroys the scenes it replaces during the call, this loader with them
    // unless it is kept; what the post-load step needs is taken first.
    const engine::Ref<SceneLoader> self(this);
    const std::string name = levelName;
    const bool additively = loadAdditively;
    DOnLoadComplete callback = _onLoadCompleteAction;
    const bool loaded = engine::SceneManager::LoadScene(name, Mode()) != nullptr;
    // The engine keeps loaded resources for the run: releasing unused ones has nothing to do.
    if (self) {
        self->PostLoad(loaded);
        return;
    }
    if (loaded) RecordLoaded(name, additively);
    TakeAndCall(callback, loaded);
}

engine::Routine SceneLoader::LoadAsyncRoutine(std::shared_ptr<const engine::ContentBundle> bundle) {
    while (_delayFrames > 0) {
        --_delayFrames;
        co_await engine::WaitForEndOfFrame();
    }
    // Held here too: a later attempt may start another load and replace levelLoader meanwhile.
    std::shared_ptr<engine::AsyncOperation> operation;
    if (bundle != nullptr) {
        operation = BundleSceneLoad::Start(*bundle, levelName, Mode());
    } else {
        operation = engine::SceneManager::LoadSceneAsync(levelName, Mode());
    }
    levelLoader = operation;
    engine::RoutineAwaiter loaded = engine::Await(operation);
    co_await loaded;
    if (bundle != nullptr) {
        co_await engine::WaitForEndOfFrame();
        bundle.reset();  // the scene's objects stay; the bundle's data goes
    }
    if (_isClearResourcesOnLoadComplete) {
        // Nothing to release (the engine keeps resources for the run); the settling wait stays.
        co_await engine::WaitForSeconds(0.1f);
    }
    if (levelLoader == operation) levelLoader.reset();
    PostLoad(!Failed(*operation));
}

engine::Routine SceneLoader::LoadBundleRoutine(std::string path) {
    auto request = std::make_shared<DownloadRequest_LocalOnly>();
    request->requestUrl(FileHelper::AddLocalFileUrlScheme(path));
    request->SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
    GlobalDownloadQueue::_pInstance()->Download(request);
    // Awaiters are named locals here: a temporary with a destructor inside a co_await
    // expression is destroyed twice by this compiler, which would drop a reference too many.
    engine::RoutineAwaiter downloaded = engine::WaitUntil([request] { return HasEnded(request->_pCurrentStatus()); });
    co_await downloaded;
    std::shared_ptr<const engine::ContentBundle> bundle = request->_pAssetBundle();
    if (request->_pCurrentStatus() == DownloadStatus::SUCCEEDED && bundle != nullptr) {
        co_await LoadAsyncRoutine(std::move(bundle));
        co_return;
    }
    engine::Log::Error(std::string(LOG_TAG) + "LoadBundle: could not read the scene bundle " + path);
    ReportPendingFailed();
}

// A failed load leaves the loaded list alone and says so: recording it would make the next
// attempt skip a scene that never arrived.
void SceneLoader::PostLoad(bool loaded) {
    if (loaded) RecordLoaded(levelName, loadAdditively);
    TakeAndCall(_onLoadCompleteAction, loaded);
}

// A bundle that can't be read would otherwise leave a start-up job waiting for ever.
void SceneLoader::ReportPendingFailed() { TakeAndCall(_onLoadCompleteAction, false); }

// [SECTION] Start-up job -----------------------------------------------------------------

void SceneLoader::OnStartInitialising() {
    const engine::Ref<SceneLoader> self(this);
    _initialisationState = InitialisationState::INITIALISING;
    const bool started = AttemptLoadLevel([self](bool) {
        if (SceneLoader* loader = self.get()) loader->_initialisationState = InitialisationState::FINISHED;
    });
    if (!started && self) _initialisationState = InitialisationState::FINISHED;
}

}  // namespace TavikEngine

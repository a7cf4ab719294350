/*
 * Checks the name against the build list, writes the options into one shared loader and starts it.
 * A single finishing closure lifts the screen starters' suspension and then calls the caller's
 * callback, either when the load reports or once the start-up queue has finished. ClearScene and
 * ReloadLevel are fixed argument sets for the same path. As the loader is shared, each accepted
 * call overwrites the options of the one before.
 */
#include "presentation/DefaultSceneLoader.h"

#include <algorithm>
#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/InitialisationFacade.h"
#include "presentation/ObjectText.h"
#include "presentation/SceneLoader.h"
#include "presentation/ScreenFlowInit.h"

namespace TavikEngine {

namespace {
engine::Ref<SceneLoader>& Instance() {
    static engine::Ref<SceneLoader> instance;
    return instance;
}

// Only the reference is cleared here; the next accepted load then makes another loader.
const bool s_registered = engine::Statics::Register([] { Instance() = nullptr; });
}  // namespace

std::vector<std::string> DefaultSceneLoader::_scenesInBuildSettings() {
    std::vector<std::string> names;
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) names.push_back(engine::SceneManager::GetBuildSceneName(i));
    return names;
}

bool DefaultSceneLoader::IsInBuildSettings(const std::string& sceneName) {
    const std::vector<std::string> names = _scenesInBuildSettings();
    // The match is exact, including upper and lower case.
    return std::find(names.begin(), names.end(), sceneName) != names.end();
}

void DefaultSceneLoader::CheckCreateInstance() {
    if (Instance()) return;
    engine::SceneObject* object = engine::SceneObject::Create("DefaultSceneLoader");
    // The loader has to outlive the scene change it starts itself, or its completion would go with
    // the old scene.
    engine::DontDestroyOnLoad(object);
    Instance() = object->AddComponent<SceneLoader>();
}

bool DefaultSceneLoader::LoadLevel(const std::string& sceneName, bool isAsync, bool isAdditive, bool isReload, Callback onComplete,
                                   bool isWaitForSceneInit, bool isIgnoreScreenFlowInit) {
    // Both rejections return before the loader or the screen starters are touched, and onComplete
    // is not called.
    if (sceneName.empty()) {
        engine::Log::Error(std::string(LOG_TAG) + "LoadLevel() - sceneName is null or empty");
        return false;
    }
    if (!IsInBuildSettings(sceneName)) {
        engine::Log::Error(std::string(LOG_TAG) + "LoadLevel() - Scene \"" + sceneName + "\" is not in build settings");
        return false;
    }
    CheckCreateInstance();
    SceneLoader* loader = Instance().get();
    // AttemptLoadLevel takes only the callback, so the options must be in the fields before it is
    // called.
    loader->levelName = sceneName;
    loader->assetbundle = false;
    loader->forceLoadIfAlreadyLoaded = isReload;
    loader->loadAdditively = isAdditive;
    loader->loadAsync = isAsync;
    // Filed under the loader; its text is taken now, as the loader may be gone at the end.
    const void* requester = loader;
    const std::string requesterText = detail::ObjectText(loader);
    // Suspended before the load begins, so the starters are already held when the new scene comes
    // up.
    if (isIgnoreScreenFlowInit) ScreenFlowInit::DisableAll(requester, requesterText);

    // The requester is passed on as a key and not dereferenced here. The starters are released
    // first, so onComplete runs after this request's suspension has ended.
    auto finish = [onComplete = std::move(onComplete), isIgnoreScreenFlowInit, requester, requesterText] {
        if (isIgnoreScreenFlowInit) ScreenFlowInit::ReenableAll(requester, requesterText);
        if (onComplete) onComplete();
    };
    return loader->AttemptLoadLevel([finish, isWaitForSceneInit](bool success) {
        // Looked up when the load reports, so it is the queue present after the load.
        InitialisationFacade* queue = InitialisationFacade::_pExists() ? InitialisationFacade::_pInstance() : nullptr;
        // A failed load, an absent queue or a finished one goes straight to finish, so the
        // suspension is lifted after a reported failure too.
        if (isWaitForSceneInit && success && queue != nullptr && !queue->_pHasFinished()) {
            queue->_pOnFinished.Add(finish);
            return;
        }
        finish();
    });
}

void DefaultSceneLoader::ClearScene(bool isAsync, Callback onComplete) {
    // The result is dropped: if the build list has no "Empty", the error is logged and onComplete
    // does not run.
    LoadLevel("Empty", isAsync, false, false, std::move(onComplete), false, false);
}

void DefaultSceneLoader::ReloadLevel(Callback onComplete, bool isWaitForSceneInit, bool isIgnoreScreenFlowInit) {
    // The reload flag is what lets a scene that is already loaded load again.
    LoadLevel(SceneLoader::_pLastLoadedSceneName(), true, false, true, std::move(onComplete), isWaitForSceneInit,
              isIgnoreScreenFlowInit);
}

}  // namespace TavikEngine

/*
 * Instantiates a list of screen templates at one per frame, inside a single registration batch,
 * and then shows at most one of them. startInitialising only arms the counters; Update does the
 * loading and hands over to FinishLoading, and the job stays INITIALISING until then.
 */
#include "presentation/ScreenLoader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/Facades.h"
#include "presentation/ScreenFacade.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenLoaderInfo, "TavikEngine.ScreenLoaderInfo") {
    type.Field("screenBase", &ScreenLoaderInfo::screenBase).Field("immediatelyShowOnLoad", &ScreenLoaderInfo::immediatelyShowOnLoad);
}

ISLE_REGISTER_TYPE(ScreenLoader, "TavikEngine.ScreenLoader") {
    type.Base<InitialisationObject>()
        .Field("initialiseGameSceneAfterScreenLoad", &ScreenLoader::initialiseGameSceneAfterScreenLoad)
        .Field("dontDestroyOnLoad", &ScreenLoader::dontDestroyOnLoad)
        .Field("emulateLowMemInEditor", &ScreenLoader::emulateLowMemInEditor)
        .Field("screensToLoad", &ScreenLoader::screensToLoad)
        .Field("showScreens", &ScreenLoader::showScreens);
}

void ScreenLoader::Awake() {
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(&transform().root().sceneObject());
    InitialisationObject::Awake();
}

void ScreenLoader::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
    LoadScreens();
}

void ScreenLoader::LoadScreens() {
    _currentScreenLoad = 0;
    _numScreensToLoad = static_cast<int>(screensToLoad.size());
    _isLoading = true;
}

void ScreenLoader::Update() {
    if (!_isLoading) return;
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    // Unlike a missing facade in ScreenFlowInit, this one still finishes the job, so start-up goes
    // on without the screens.
    if (facade == nullptr) {
        engine::Log::Error(std::string(LOG_TAG) + "Update: no screen facade registered", this);
        _isLoading = false;
        _currentState = InitialisationState::FINISHED;
        return;
    }
    // True in one Update per load, since that pass either advances the counter or finishes. Three
    // templates take four frames; an empty list opens and closes the batch in the same one.
    if (_currentScreenLoad == 0) facade->BeginRegisteringScreens();
    if (_currentScreenLoad < _numScreensToLoad) {
        const auto index = static_cast<std::size_t>(_currentScreenLoad);
        // An empty slot is skipped but still uses up its frame.
        if (index < screensToLoad.size() && screensToLoad[index].screenBase) {
            facade->LoadScreenPrefab(*screensToLoad[index].screenBase);
        }
        ++_currentScreenLoad;
        return;
    }
    FinishLoading();
}

void ScreenLoader::FinishLoading() {
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    facade->EndRegisteringScreens();
    for (const ScreenLoaderInfo& info : screensToLoad) {
        if (!info.immediatelyShowOnLoad || !info.screenBase) continue;
        // The lookup works by name because LoadScreenPrefab names the instance after its template.
        // A template that gave no screen finds nothing, and the next flagged entry is tried.
        if (ScreenBase<>* screen = facade->FindScreen(info.screenBase->rootName())) {
            facade->ShowScreen(screen, false, true);
            break;
        }
    }
    _isLoading = false;
    _currentState = InitialisationState::FINISHED;
}

}  // namespace TavikEngine

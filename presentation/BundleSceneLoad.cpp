/*
 * Start copies the scene's text and queues a single run in the SceneLoads phase; Run then builds
 * the scene, records failure and completes the operation. A missing entry is only noted in Start
 * and reported in Run, so both outcomes reach the caller through the same completion.
 */
#include "presentation/BundleSceneLoad.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace TavikEngine {

std::shared_ptr<BundleSceneLoad> BundleSceneLoad::Start(const engine::ContentBundle& bundle, const std::string& sceneName,
                                                         engine::LoadSceneMode mode) {
    auto load = std::make_shared<BundleSceneLoad>();
    load->_sceneName = sceneName;
    load->_mode = mode;
    if (const engine::ContentBundle::Entry* entry = bundle.Find(sceneName);
        entry != nullptr && entry->kind == engine::ContentBundle::EntryKind::Scene) {
        // With its own copy of the text, the later run does not need the bundle.
        load->_sceneText.assign(entry->data.begin(), entry->data.end());
        load->_hasScene = true;
    }
    // The hook holds the operation, so the load happens even when nobody waits for it; it
    // removes itself after one run.
    auto token = std::make_shared<engine::EventToken>(0);
    *token = engine::Runtime::AddHook(engine::FramePhase::SceneLoads, engine::HookOrder::BundleSceneLoads, [load, token] {
        // The token is shared because the lambda is built before AddHook returns the value it must
        // remove.
        engine::Runtime::RemoveHook(engine::FramePhase::SceneLoads, *token);
        load->Run();
    });
    return load;
}

void BundleSceneLoad::Run() {
    if (isDone()) return;
    if (!_hasScene) {
        engine::Log::Error("[SceneLoader] LoadBundleScene: the bundle holds no scene '" + _sceneName + "'");
        _failed = true;
    } else {
        _failed = engine::SceneManager::LoadSceneFromText(_sceneName, _sceneText, _mode) == nullptr;
    }
    _sceneText.clear();
    // Completing comes last, so whoever reacts to it reads the final failed state.
    Complete();
}

}  // namespace TavikEngine

#pragma once
// Presentation-internal: loads the scene entry of a content bundle as an asynchronous
// operation. The scene is built in the frame's SceneLoads phase, outside every component
// callback, so a single load may remove the very component that asked for it.

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/net/ContentBundle.h"

namespace TavikEngine {

class BundleSceneLoad final : public engine::AsyncOperation {
public:
    /// Queues the load of the entry `sceneName` of `bundle` (its text is copied) for the end of
    /// this frame. The operation finishes there; failed (error logged) when the bundle holds no
    /// such entry or its scene does not build.
    [[nodiscard]] static std::shared_ptr<BundleSceneLoad> Start(const engine::ContentBundle& bundle,
                                                                const std::string& sceneName, engine::LoadSceneMode mode);

    /// True once it finished without loading the scene.
    [[nodiscard]] bool failed() const { return _failed; }

private:
    void Run();

    std::string _sceneName;
    std::string _sceneText;
    bool _hasScene = false;
    engine::LoadSceneMode _mode = engine::LoadSceneMode::Single;
    bool _failed = false;
};

}  // namespace TavikEngine

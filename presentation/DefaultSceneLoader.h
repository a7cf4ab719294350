#pragma once
// A static front end to scene loading: loads scenes of the build by name through a persistent
// SceneLoader of its own (made on demand, replaced when destroyed), can make the completion
// wait for the new scene's start-up jobs, and can suspend the named-screen starters while the
// load runs.

#include <functional>
#include <string>
#include <vector>

namespace TavikEngine {

class DefaultSceneLoader {
public:
    static constexpr const char* LOG_TAG = "[DefaultSceneLoader] ";
    using Callback = std::function<void()>;

    /// Loads `sceneName` from the build list; false (an error) for an empty name or one not in
    /// the list. With `isWaitForSceneInit`, `onComplete` waits until the start-up queue has
    /// finished; with `isIgnoreScreenFlowInit` the screen starters stay suspended until then.
    static bool LoadLevel(const std::string& sceneName, bool isAsync = true, bool isAdditive = false, bool isReload = false,
                          Callback onComplete = nullptr, bool isWaitForSceneInit = false, bool isIgnoreScreenFlowInit = false);
    /// Loads the scene "Empty".
    static void ClearScene(bool isAsync = true, Callback onComplete = nullptr);
    /// Loads the last loaded scene again.
    static void ReloadLevel(Callback onComplete = nullptr, bool isWaitForSceneInit = false, bool isIgnoreScreenFlowInit = false);
    /// The build list's scene names, in build order.
    [[nodiscard]] static std::vector<std::string> _scenesInBuildSettings();

private:
    [[nodiscard]] static bool IsInBuildSettings(const std::string& sceneName);
    static void CheckCreateInstance();
};

}  // namespace TavikEngine

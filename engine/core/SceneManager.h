#pragma once
// Loading and unloading scenes: the build list, blocking and asynchronous loads, single and
// additive modes, and the scene events.
//
// The build list is assets/scenes/build.json: {"scenes": ["Boot", "Game", "Empty"]}; the
// build index is the position in that list. Scene <Name> is the file
// assets/scenes/<Name>.scene.json:
//
//     {"objects": [
//         {"name": "Player", "tag": "Player", "layer": 8, "active": true,
//          "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//          "components": [
//              {"type": "TavikEngine.Mover", "enabled": true,
//               "fields": {"_speed": 2.5, "_target": {"ref": "World/Enemy", "component": "Rigidbody"},
//                          "_data": {"asset": "Data/GameData"}, "_coin": {"template": "Coin"}}}],
//          "children": [...]},
//         {"template": "Coin", "name": "Coin 3", "transform": {"position": [4, 0, 2]},
//          "overrides": {"TavikEngine.Coin._value": 5, "Sparkle/TavikEngine.Glint._speed": 2}}]}
//
// Every key of an object is optional (rotation is Euler degrees [x, y, z] or a quaternion
// [x, y, z, w]). Field values take the forms listed in SceneValue.h. A reference
// {"ref": "World/Enemy"} is a "/"-separated path of names from a root object of the same
// file; with "component" it names that component, else a component-typed field takes the
// object's first component of the field's type. References are set after every object of
// the file exists and before any Awake runs.
//
// A template instance ({"template": path}) builds the template (see Template.h) with its
// root named "name" (default: the template's name) and "tag", "layer", "active" and
// "transform" applied to the root. Each key of "overrides" is "<path>/<component type>.<field>"
// with <path> the "/"-separated names of an object below the instance root, or just
// "<component type>.<field>" for the root itself; the value is set after the template's own
// values, and references in it resolve in the file that holds the instance.
//
// Bad content (invalid JSON, an unknown type, key or field, a value of the wrong type, a
// broken reference) logs an error per fault naming the file and the place in it, such as
// "scenes/Game.scene.json: objects[2].components[0].fields._speed: expected a number, got a
// string", and the scene is not loaded: nothing of it is left and the loaded scenes stay.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

/// A scene load or unload the engine carries out over frames, in the SceneLoads phase.
class SceneOperation : public AsyncOperation {
public:
    /// True when it finished without doing its work (the error was logged).
    [[nodiscard]] bool failed() const { return _failed; }

protected:
    void Finish(bool succeeded) {
        _failed = !succeeded;
        Complete();
    }
    void Advance(float progress) { SetProgress(progress); }

private:
    bool _failed = false;
};

/// An asynchronous scene load. Progress goes 0, 0.3 (file read), 0.6 (parsed), 0.9 (ready),
/// one step per frame; at 0.9 it waits while allowSceneActivation is off, then builds and
/// activates the scene and finishes (progress 1).
class SceneLoadOperation : public SceneOperation {
public:
    [[nodiscard]] bool allowSceneActivation() const { return _allowSceneActivation; }
    void allowSceneActivation(bool allow) { _allowSceneActivation = allow; }

private:
    bool _allowSceneActivation = true;
};

class SceneManager {
public:
    static constexpr const char* LOG_TAG = "[SceneManager] ";

    /// Loads a scene of the build list at once, before returning: a single load first builds
    /// the new scene, makes it active, unloads every other loaded scene (objects kept with
    /// DontDestroyOnLoad stay), then runs the new objects' Awake and OnEnable and raises
    /// sceneLoaded. Objects of the unloaded scenes are destroyed during the call, so a
    /// component of such a scene must not touch itself after calling it (LoadSceneAsync
    /// suits that case). A load asked for while another is being carried out (from an
    /// Awake or a sceneLoaded handler, say) returns null and runs in the SceneLoads phase at
    /// the end of the frame. Null when not loaded.
    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a scene from scene-file text at once, as LoadScene does; `name` names the scene
    /// and, as "<name> (scene text)", the text in error messages.
    static Scene* LoadSceneFromText(std::string_view name, std::string_view text,
                                    LoadSceneMode mode = LoadSceneMode::Single);

    /// Starts an asynchronous load (see SceneLoadOperation). Operations run one after another
    /// in the order asked. Never null: an unknown scene gives an operation that has already
    /// finished as failed.
    [[nodiscard]] static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                                           LoadSceneMode mode = LoadSceneMode::Single);
    [[nodiscard]] static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                                           LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads `scene` in the next SceneLoads phase (after earlier operations). The last loaded
    /// scene can't be unloaded; that, or a scene that is not loaded, fails at once.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);

    [[nodiscard]] static Scene* GetActiveScene();
    /// Makes a loaded scene the one new objects go to; false when it is not loaded.
    static bool SetActiveScene(Scene* scene);
    /// The first loaded scene named `name`; null when none.
    [[nodiscard]] static Scene* GetSceneByName(std::string_view name);
    /// The loaded scene at `index` in load order; null when out of range.
    [[nodiscard]] static Scene* GetSceneAt(int index);
    /// Number of loaded scenes (the kept-objects scene is not counted).
    [[nodiscard]] static int sceneCount();

    /// Number of scenes in the build list.
    [[nodiscard]] static int sceneCountInBuildSettings();
    /// The name at `index` of the build list; empty when out of range.
    [[nodiscard]] static std::string GetBuildSceneName(int index);

    /// Raised after a scene loaded, its objects' Awake and OnEnable have run, before Start.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    /// Raised when a scene's objects have been destroyed, just before the scene is forgotten.
    static Event<Scene*>& sceneUnloaded();
    /// Raised with (previous, new) when the active scene changes.
    static Event<Scene*, Scene*>& activeSceneChanged();
};

}  // namespace engine

#pragma once
// A loaded scene: a named set of root objects. The scene registry keeps the loaded scenes,
// the active one, and the hidden scene of objects kept across loads.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneObject;
namespace detail {
struct SceneWalk;
}  // namespace detail

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const std::string& path() const { return _path; }
    /// Index in the build list, or -1.
    [[nodiscard]] int buildIndex() const { return _buildIndex; }
    /// Unique for the run.
    [[nodiscard]] int handle() const { return _handle; }
    [[nodiscard]] bool isLoaded() const { return _isLoaded; }
    void isLoaded(bool loaded) { _isLoaded = loaded; }
    [[nodiscard]] std::size_t rootCount() const { return _roots.size(); }
    [[nodiscard]] std::vector<SceneObject*> GetRootGameObjects() const;

private:
    friend class SceneObject;
    friend class SceneRegistry;
    friend class ObjectLifecycle;
    friend struct detail::SceneWalk;
    std::string _name;
    std::string _path;
    int _buildIndex;
    int _handle;
    bool _isLoaded = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

class SceneRegistry {
public:
    /// The scene new objects go to.
    [[nodiscard]] static Scene* active();
    /// Makes `scene` active; raises activeSceneChanged when it changes. False if not loaded.
    static bool SetActive(Scene* scene);
    /// Creates an empty loaded scene (not active).
    static Scene* CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
    /// Destroys every object of `scene` (OnDisable/OnDestroy run) and forgets the scene.
    static void Unload(Scene* scene);
    /// The loaded scenes, in load order (the kept-objects scene is not listed).
    [[nodiscard]] static const std::vector<std::unique_ptr<Scene>>& loaded();
    [[nodiscard]] static std::size_t sceneCount() { return loaded().size(); }
    /// The hidden scene of objects marked to survive scene loads.
    [[nodiscard]] static Scene* keptScene();
    [[nodiscard]] static Scene* FindByName(std::string_view name);
    /// Moves a root object into `scene`.
    static void MoveToScene(SceneObject* object, Scene* scene);

    /// Raised with (previous active scene, new active scene).
    static Event<Scene*, Scene*>& activeSceneChanged();
};

}  // namespace engine

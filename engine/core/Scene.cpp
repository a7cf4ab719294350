/*
 * Keeps the loaded scenes, the active one and the hidden kept scene in a single Registry, and
 * moves or destroys the root objects they own. Most entry points first call EnsureDefaultScene(),
 * which creates the kept and default scenes on demand. Scenes are owned through unique_ptr, so a
 * Scene pointer stays valid while the list grows, until the scene is unloaded or the statics
 * reset.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
// Not set back by the statics reset, so scenes made after it still get new handles.
int s_nextSceneHandle = 1;

struct Registry {
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept;
    // Points into `loaded` without owning; null means EnsureDefaultScene() picks the first loaded
    // scene or creates one.
    Scene* active = nullptr;
    Event<Scene*, Scene*> activeSceneChanged;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The registry always has an active scene so objects created before any load have a home.
void EnsureDefaultScene() {
    Registry& r = TheRegistry();
    if (!r.kept) {
        r.kept = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
        r.kept->isLoaded(true);
    }
    if (r.active == nullptr) {
        if (r.loaded.empty()) {
            r.loaded.push_back(std::make_unique<Scene>("Untitled", "", -1));
            r.loaded.back()->isLoaded(true);
        }
        r.active = r.loaded.front().get();
    }
}

void DestroyRoots(Scene& scene) {
    // GetRootGameObjects() returns a separate list, so the loop does not depend on _roots staying
    // unchanged while roots are destroyed.
    for (SceneObject* root : scene.GetRootGameObjects()) ObjectLifecycle::DestroyNow(*root);
}

const bool s_registered = Statics::Register([] {
    Registry& r = TheRegistry();
    // Tear down scenes (their objects run OnDisable/OnDestroy) before the other statics reset.
    for (auto& scene : r.loaded) DestroyRoots(*scene);
    if (r.kept) DestroyRoots(*r.kept);
    // The scenes themselves go only after the roots of all of them, so teardown callbacks can
    // still reach the registry and its active scene.
    r.loaded.clear();
    r.kept.reset();
    r.active = nullptr;
    r.activeSceneChanged.Clear();
    // Only once every object is gone: teardown still reads the lifecycle's lists. A reset
    // must also drop an awake suspension or pending starts left by an interrupted load.
    ObjectLifecycle::Reset();
    FrameLists::Reset();
});
}  // namespace

Scene::Scene(std::string name, std::string path, int buildIndex)
    : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex), _handle(s_nextSceneHandle++) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        // Objects no longer alive but still held in _roots are skipped; rootCount() does count
        // them, so the two can differ.
        if (root->IsAlive()) roots.push_back(root.get());
    }
    return roots;
}

Scene* SceneRegistry::active() {
    EnsureDefaultScene();
    return TheRegistry().active;
}

bool SceneRegistry::SetActive(Scene* scene) {
    EnsureDefaultScene();
    Registry& r = TheRegistry();
    if (scene == nullptr || scene == r.kept.get() || !scene->isLoaded()) return false;
    if (scene == r.active) return true;
    Scene* previous = r.active;
    r.active = scene;
    // The new scene is already active here, so listeners that call active() see it.
    r.activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneRegistry::CreateScene(std::string name, std::string path, int buildIndex) {
    // On an empty registry this makes the default scene first, so the new scene is listed second
    // and the default one stays active.
    EnsureDefaultScene();
    Registry& r = TheRegistry();
    r.loaded.push_back(std::make_unique<Scene>(std::move(name), std::move(path), buildIndex));
    r.loaded.back()->isLoaded(true);
    return r.loaded.back().get();
}

void SceneRegistry::Unload(Scene* scene) {
    Registry& r = TheRegistry();
    if (scene == nullptr || scene == r.kept.get()) return;
    // Objects are destroyed while the scene is still loaded and listed. The list is searched only
    // afterwards, because a callback that creates a scene could invalidate an earlier iterator.
    DestroyRoots(*scene);
    scene->isLoaded(false);
    auto it = std::find_if(r.loaded.begin(), r.loaded.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == r.loaded.end()) return;
    // Keeps the scene alive until the function returns, after its entry has left the list.
    std::unique_ptr<Scene> owned = std::move(*it);
    r.loaded.erase(it);
    if (r.active == scene) {
        r.active = nullptr;
        if (!r.loaded.empty()) SetActive(r.loaded.front().get());
    }
}

const std::vector<std::unique_ptr<Scene>>& SceneRegistry::loaded() {
    EnsureDefaultScene();
    return TheRegistry().loaded;
}

Scene* SceneRegistry::keptScene() {
    EnsureDefaultScene();
    return TheRegistry().kept.get();
}

// With duplicate names the earliest loaded scene wins; the kept scene is not searched.
Scene* SceneRegistry::FindByName(std::string_view name) {
    for (const auto& scene : loaded()) {
        if (scene->name() == name) return scene.get();
    }
    return nullptr;
}

void SceneRegistry::MoveToScene(SceneObject* object, Scene* scene) {
    if (object == nullptr || scene == nullptr || object->parent() != nullptr || object->_scene == scene) return;
    auto& from = object->_scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [object](const auto& p) { return p.get() == object; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the object. The whole
    // subtree then gets the new scene pointer, and the object becomes the last root of the target.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
        o._scene = scene;
        for (auto& child : o._children) setScene(*child);
    };
    setScene(*owned);
    scene->_roots.push_back(std::move(owned));
}

Event<Scene*, Scene*>& SceneRegistry::activeSceneChanged() { return TheRegistry().activeSceneChanged; }

}  // namespace engine

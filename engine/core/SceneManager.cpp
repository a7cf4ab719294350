/*
 * Loads and unloads scenes along two routes that meet in Activate and UnloadNow. Blocking calls
 * parse and build the scene before they return; asynchronous ones queue a Pending, and
 * RunSceneLoads, hooked into the SceneLoads phase, moves the front entry on by one step at a time.
 * Both routes share the State behind S(). Its busy counter is above zero while a scene is being
 * built or torn down, and a blocking load asked for then is put off to the phase instead of
 * nesting. The cached build list decides which names can be loaded and gives them their index.
 */
#include "engine/core/SceneManager.h"

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
constexpr const char* kBuildListFile = "scenes/build.json";

// The operations' mutators are protected; the manager drives them through these.
class LoadTask final : public SceneLoadOperation {
public:
    using SceneOperation::Advance;
    using SceneOperation::Finish;
};

class UnloadTask final : public SceneOperation {
public:
    using SceneOperation::Advance;
    using SceneOperation::Finish;
};

// An asynchronous load goes through Read, Parse and Ready in that order and stays in Ready while
// activation is held back. Unload marks an entry that takes a single step.
enum class Stage { Read, Parse, Ready, Unload };

// One queue entry, for a load or an unload. The pointer for the other kind stays null, so check
// the stage before using either. The text is held from Read to Parse, the description from Parse
// until activation.
struct Pending {
    std::shared_ptr<LoadTask> load;
    std::shared_ptr<UnloadTask> unload;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Stage stage = Stage::Read;
    std::string text;
    std::optional<SceneDesc> description;
    // A handle and not a pointer, because the scene may be unloaded by something else while the
    // entry waits; FindLoaded then gives null instead of a dangling pointer.
    int sceneHandle = 0;  // the scene to unload
};

// A blocking load asked for while another load was being carried out.
struct Deferred {
    std::string name;
    std::optional<std::string> text;  // set for LoadSceneFromText
    LoadSceneMode mode = LoadSceneMode::Single;
};

struct BuildList {
    // Set even when the file is missing or malformed, so a failed read is not repeated until the
    // data path changes or the state is reset.
    bool read = false;
    std::string dataPath;  // the folder it was read from
    std::vector<std::string> names;
};

struct State {
    BuildList buildList;
    std::deque<Pending> queue;
    std::vector<Deferred> deferred;
    bool hookAdded = false;
    // A counter rather than a flag, because a single load runs UnloadNow inside Activate: it goes
    // 1, 2 and back to 1, and loads asked for meanwhile stay deferred.
    int busy = 0;  // loads and unloads being carried out
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
};

State& S() {
    static State state;
    return state;
}

// The registered function swaps in an empty State. hookAdded is cleared along with the queue, so
// the next request adds the hook again.
const bool s_registered = Statics::Register([] { S() = State{}; });

void RunSceneLoads();

// Called with each queued or deferred request. The flag keeps RunSceneLoads from being added
// twice, which would move the queue two steps per phase.
void EnsureHook() {
    State& s = S();
    if (s.hookAdded) return;
    s.hookAdded = true;
    Runtime::AddHook(FramePhase::SceneLoads, HookOrder::SceneManagerLoads, RunSceneLoads);
}

// Gives messages such as "[SceneManager] LoadScene: scene 'Game' has no file ...".
std::string Tagged(const char* operation, const std::string& message) {
    return std::string(SceneManager::LOG_TAG) + operation + ": " + message;
}

// [SECTION] Build list -------------------------------------------------------------------

bool IsSceneName(const std::string& name) {
    // The name becomes part of a path in SceneFilePath, so separators and the two dot names are
    // refused: "Game" passes, "Levels/Game" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void ReadBuildList(BuildList& list) {
    auto text = SceneFile::ReadFile(list.dataPath + "/" + kBuildListFile);
    if (!text) return;  // no list: every load reports its scene as not in the list
    ContentErrors errors(kBuildListFile);
    auto json = SceneFile::ParseJson(*text, errors);
    if (!json) return;
    // The tests run left to right, so the key is looked up in something known to be an object, and
    // its type is tested once it is known to exist.
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        errors.Add("", "expected {\"scenes\": [scene names]}");
        return;
    }
    const ContentJson& scenes = (*json)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].is_string() && IsSceneName(scenes[i].get<std::string>())) {
            list.names.push_back(scenes[i].get<std::string>());
        } else {
            // A bad entry is reported and skipped and takes no index: ["Boot", 7, "Game"] gives
            // Game index 1.
            errors.Add("scenes[" + std::to_string(i) + "]", "expected a scene name, got " + scenes[i].dump());
        }
    }
}

// Reads the list on first use and again when the data path has changed. A reread replaces the
// vector's contents, so don't keep references to its names across calls.
const std::vector<std::string>& BuildNames() {
    BuildList& list = S().buildList;
    if (!list.read || list.dataPath != Application::dataPath()) {
        list = BuildList{true, Application::dataPath(), {}};
        ReadBuildList(list);
    }
    return list.names;
}

// The first match wins, so a name listed twice gets the lower index. That holds for loads by index
// too, since they are passed on by name.
int BuildIndexOf(std::string_view name) {
    const auto& names = BuildNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneFilePath(const std::string& name) { return "scenes/" + name + ".scene.json"; }

// [SECTION] Carrying out loads and unloads -----------------------------------------------

Scene* FindLoaded(int handle) {
    for (const auto& scene : SceneRegistry::loaded()) {
        if (scene->handle() == handle) return scene.get();
    }
    return nullptr;
}

// Destroys the roots, tells the handlers, then drops the scene. Handlers still receive an existing
// Scene, already marked as not loaded; after SceneRegistry::Unload the reference must not be used.
void UnloadNow(Scene& scene) {
    State& s = S();
    ++s.busy;
    // Refs, because destroying one root can run callbacks that destroy another; DestroyImmediate
    // skips what is no longer alive.
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    for (const auto& root : roots) DestroyImmediate(root.get());
    scene.isLoaded(false);
    s.sceneUnloaded.Invoke(&scene);
    SceneRegistry::Unload(&scene);
    --s.busy;
}

void UnloadAllBut(const Scene& kept) {
    // Handles are gathered first because UnloadNow removes scenes from the list being walked.
    // Looking each one up again copes with a scene that has gone in the meantime.
    std::vector<int> handles;
    for (const auto& scene : SceneRegistry::loaded()) {
        if (scene.get() != &kept) handles.push_back(scene->handle());
    }
    for (int handle : handles) {
        if (Scene* scene = FindLoaded(handle)) UnloadNow(*scene);
    }
}

// Builds the scene with Awake held back, so references are set first and, for a single
// load, the old scenes are gone before the new objects wake.
Scene* Activate(const std::string& name, const std::string& path, int buildIndex, const SceneDesc& description,
                ContentErrors& errors, LoadSceneMode mode, const char* operation) {
    Application::RunLoadHooks();  // static load hooks run before the first scene's objects exist
    State& s = S();
    // Until the matching decrement, blocking loads asked for by callbacks and event handlers are
    // deferred. Both ways out must lower the counter and resume Awake, or later loads would stay
    // deferred.
    ++s.busy;
    ObjectLifecycle::SuspendAwake();
    Scene* scene = SceneRegistry::CreateScene(name, path, buildIndex);
    // The other loaded scenes have not been touched yet, so a failed build has just the new scene
    // to drop.
    if (!SceneBuilder::BuildScene(description, *scene, errors)) {
        SceneRegistry::Unload(scene);  // none of its objects woke, so no callbacks run
        ObjectLifecycle::ResumeAwake();
        --s.busy;
        Log::Error(Tagged(operation, "scene '" + name + "' was not loaded (errors in " + errors.file() + ")"));
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Done before the old scenes go, so the active scene is not one being torn down, and
        // objects created by teardown callbacks land in the new scene (SceneObject::Create uses
        // the active one).
        SceneRegistry::SetActive(scene);
        UnloadAllBut(*scene);
    }
    ObjectLifecycle::ResumeAwake();
    // Raised while busy is still above zero, so a load started by a handler is deferred rather
    // than run inside this one.
    s.sceneLoaded.Invoke(scene, mode);
    --s.busy;
    return scene;
}

// Shared by the build-list and text loads. Parsing comes before Activate, so malformed text fails
// with no scene created. `file` labels the errors, while `path` is what the new scene is given.
Scene* LoadParsed(const std::string& name, std::string_view text, const std::string& file, int buildIndex,
                  const std::string& path, LoadSceneMode mode, const char* operation) {
    ContentErrors errors(file);
    std::optional<SceneDesc> description = SceneFile::ParseScene(text, errors);
    if (!description) {
        Log::Error(Tagged(operation, "scene '" + name + "' was not loaded (errors in " + file + ")"));
        return nullptr;
    }
    return Activate(name, path, buildIndex, *description, errors, mode, operation);
}

Scene* LoadFromBuildList(const std::string& name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error(Tagged("LoadScene", "scene '" + name + "' is not in the build list (" + kBuildListFile + ")"));
        return nullptr;
    }
    const std::string path = SceneFilePath(name);
    auto text = SceneFile::ReadFile(Application::dataPath() + "/" + path);
    if (!text) {
        Log::Error(Tagged("LoadScene", "scene '" + name + "' has no file " + path));
        return nullptr;
    }
    return LoadParsed(name, *text, path, index, path, mode, "LoadScene");
}

void Defer(Deferred load) {
    S().deferred.push_back(std::move(load));
    EnsureHook();
}

// [SECTION] The SceneLoads phase ---------------------------------------------------------

// One step of the operation at the front; true when it finished.
bool StepLoad(Pending& p) {
    const std::string path = SceneFilePath(p.name);
    switch (p.stage) {
        case Stage::Read: {
            auto text = SceneFile::ReadFile(Application::dataPath() + "/" + path);
            if (!text) {
                Log::Error(Tagged("LoadSceneAsync", "scene '" + p.name + "' has no file " + path));
                // Finishing as failed and returning true takes the entry off the queue, so a
                // missing file does not hold up the operations behind it.
                p.load->Finish(false);
                return true;
            }
            p.text = std::move(*text);
            p.load->Advance(0.3f);
            p.stage = Stage::Parse;
            return false;
        }
        case Stage::Parse: {
            ContentErrors errors(path);
            p.description = SceneFile::ParseScene(p.text, errors);
            if (!p.description) {
                Log::Error(Tagged("LoadSceneAsync", "scene '" + p.name + "' was not loaded (errors in " + path + ")"));
                p.load->Finish(false);
                return true;
            }
            // The text is of no use once parsed, and the entry may wait in Ready for many frames.
            p.text.clear();
            p.load->Advance(0.6f);
            p.stage = Stage::Ready;
            return false;
        }
        case Stage::Ready: {
            p.load->Advance(0.9f);
            // Returning false keeps this entry at the front, so operations behind it wait as well,
            // unloads included. Deferred blocking loads still run.
            if (!p.load->allowSceneActivation()) return false;
            ContentErrors errors(path);
            // The index is looked up now, not at the request, so it matches the build list as it
            // stands at activation.
            Scene* scene = Activate(p.name, path, BuildIndexOf(p.name), *p.description, errors, p.mode, "LoadSceneAsync");
            p.load->Finish(scene != nullptr);
            return true;
        }
        case Stage::Unload: break;
    }
    return true;
}

// Takes one step whatever the outcome, hence true on each path. The checks made at the request are
// repeated because earlier operations may have changed the scenes: with two loaded and an unload
// queued for each, the first succeeds and the second finds one scene left and fails.
bool StepUnload(Pending& p) {
    Scene* scene = FindLoaded(p.sceneHandle);
    if (scene == nullptr) {
        Log::Error(Tagged("UnloadSceneAsync", "scene '" + p.name + "' is no longer loaded"));
        p.unload->Finish(false);
        return true;
    }
    if (SceneRegistry::sceneCount() <= 1) {
        Log::Error(Tagged("UnloadSceneAsync", "scene '" + p.name + "' is the last loaded scene and can't be unloaded"));
        p.unload->Finish(false);
        return true;
    }
    // Hands the active role to the first other loaded scene before teardown; the count check above
    // means there is one.
    if (SceneRegistry::active() == scene) {
        for (const auto& other : SceneRegistry::loaded()) {
            if (other.get() != scene) {
                SceneRegistry::SetActive(other.get());
                break;
            }
        }
    }
    UnloadNow(*scene);
    p.unload->Finish(true);
    return true;
}

void RunSceneLoads() {
    State& s = S();
    // Moved out first, so a load deferred by one of these goes into the emptied list and waits for
    // the next phase instead of changing the vector being walked.
    std::vector<Deferred> deferred = std::move(s.deferred);
    s.deferred.clear();
    for (const Deferred& load : deferred) {
        if (load.text) {
            SceneManager::LoadSceneFromText(load.name, *load.text, load.mode);
        } else {
            SceneManager::LoadScene(load.name, load.mode);
        }
    }
    if (s.queue.empty()) return;
    // Deque references stay valid when a callback queues another operation meanwhile.
    Pending& front = s.queue.front();
    // One step per phase: a load with activation allowed needs three, to read, parse and activate.
    const bool finished = front.stage == Stage::Unload ? StepUnload(front) : StepLoad(front);
    if (finished) s.queue.pop_front();
}

// Gives callers an operation that has already finished, so they can treat a refused unload like a
// queued one.
std::shared_ptr<SceneOperation> FailedUnload(const std::string& message) {
    Log::Error(Tagged("UnloadSceneAsync", message));
    auto task = std::make_shared<UnloadTask>();
    task->Finish(false);
    return task;
}
}  // namespace

// [SECTION] Public operations ------------------------------------------------------------

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (S().busy > 0) {
        // The name is copied, since the caller's view may not outlive this call.
        Defer({std::string(name), std::nullopt, mode});
        return nullptr;
    }
    return LoadFromBuildList(std::string(name), mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& names = BuildNames();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        Log::Error(Tagged("LoadScene", "build index " + std::to_string(buildIndex) + " is out of range (the build list has " +
                                           std::to_string(names.size()) + " scenes)"));
        return nullptr;
    }
    return LoadScene(names[static_cast<std::size_t>(buildIndex)], mode);
}

Scene* SceneManager::LoadSceneFromText(std::string_view name, std::string_view text, LoadSceneMode mode) {
    if (S().busy > 0) {
        Defer({std::string(name), std::string(text), mode});
        return nullptr;
    }
    const std::string label = std::string(name) + " (scene text)";
    // The text has no place in the build list and no file, so the scene gets index -1 and an empty
    // path.
    return LoadParsed(std::string(name), text, label, -1, {}, mode, "LoadSceneFromText");
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto task = std::make_shared<LoadTask>();
    // An unknown name fails here without entering the queue. A listed name whose file is missing
    // fails later, in the Read step.
    if (BuildIndexOf(name) < 0) {
        Log::Error(Tagged("LoadSceneAsync", "scene '" + std::string(name) + "' is not in the build list (" +
                                                kBuildListFile + ")"));
        task->Finish(false);
        return task;
    }
    Pending pending;
    // The queue and the caller share the task, so the load goes on even if the caller drops its
    // pointer.
    pending.load = task;
    pending.name = std::string(name);
    pending.mode = mode;
    S().queue.push_back(std::move(pending));
    EnsureHook();
    return task;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto& names = BuildNames();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        Log::Error(Tagged("LoadSceneAsync", "build index " + std::to_string(buildIndex) +
                                                " is out of range (the build list has " + std::to_string(names.size()) +
                                                " scenes)"));
        auto task = std::make_shared<LoadTask>();
        task->Finish(false);
        return task;
    }
    return LoadSceneAsync(names[static_cast<std::size_t>(buildIndex)], mode);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // Looking the handle up and comparing pointers refuses a scene that is not in the loaded list,
    // such as the one for kept objects.
    if (scene == nullptr || FindLoaded(scene->handle()) != scene) return FailedUnload("the scene is not loaded");
    if (SceneRegistry::sceneCount() <= 1) {
        return FailedUnload("scene '" + scene->name() + "' is the last loaded scene and can't be unloaded");
    }
    auto task = std::make_shared<UnloadTask>();
    Pending pending;
    pending.unload = task;
    pending.name = scene->name();
    pending.stage = Stage::Unload;
    pending.sceneHandle = scene->handle();
    S().queue.push_back(std::move(pending));
    EnsureHook();
    return task;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) return FailedUnload("scene '" + std::string(name) + "' is not loaded");
    return UnloadSceneAsync(scene);
}

Scene* SceneManager::GetActiveScene() { return SceneRegistry::active(); }

bool SceneManager::SetActiveScene(Scene* scene) { return SceneRegistry::SetActive(scene); }

Scene* SceneManager::GetSceneByName(std::string_view name) { return SceneRegistry::FindByName(name); }

Scene* SceneManager::GetSceneAt(int index) {
    const auto& loaded = SceneRegistry::loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return nullptr;
    return loaded[static_cast<std::size_t>(index)].get();
}

int SceneManager::sceneCount() { return static_cast<int>(SceneRegistry::sceneCount()); }

// May read the build list file, and log its errors, when nothing has needed the list yet.
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildNames().size()); }

std::string SceneManager::GetBuildSceneName(int index) {
    const auto& names = BuildNames();
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(index)];
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return S().sceneLoaded; }

Event<Scene*>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }

Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return SceneRegistry::activeSceneChanged(); }

}  // namespace engine

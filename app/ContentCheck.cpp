/*
 * Loads content files through the engine's own loaders and counts what goes wrong. Run goes
 * through resources, sounds and scenes in turn; each file passes through Checker::Check, which
 * calls a loader while the checker listens to the engine's log. Logged errors and loads that fail
 * silently therefore end up in one count. The listener lives exactly as long as the Checker, and
 * the log's own echo stays off for all of that time.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLoader.h"

namespace fs = std::filesystem;

namespace {
// Every file below `folder` whose name ends in `suffix`: its path relative to `folder`
// without the suffix, sorted.
std::vector<std::string> PathsBelow(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> paths;
    std::error_code error;
    // A folder that doesn't exist gives an empty list, so content without, say, an Animators
    // folder is not a problem in itself.
    if (!fs::is_directory(folder, error)) return paths;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::string relative = fs::relative(it->path(), folder, entryError).generic_string();
        // With the suffix ".template.json", "UI/Shop.template.json" becomes "UI/Shop", the form
        // the loaders are given. generic_string above keeps the separators as forward slashes on
        // every platform.
        if (!entryError && relative.ends_with(suffix)) paths.push_back(relative.substr(0, relative.size() - suffix.size()));
    }
    // Directory iteration has no specified order; sorting makes two runs over the same files
    // report in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Animator controllers are the plain JSON files of resources/Animators/.
bool IsPlainJson(const std::string& path) {
    // The path has already lost its ".json", so "Door.sprite.json" arrives here as "Door.sprite"
    // and is turned away.
    for (std::string_view suffix : {".asset", ".template", ".material", ".sprite"}) {
        if (path.ends_with(suffix)) return false;
    }
    return true;
}

// Turns the engine's error log into a problem count. Its log listener holds a pointer to this
// object, so a Checker must stay where it was built until its destructor removes the listener.
class Checker {
public:
    explicit Checker(std::FILE* out) : _out(out) {
        _token = engine::Log::MessageReceived().Add([this](const std::string& message, const std::string&, engine::LogType type) {
            // Plain messages and warnings pass by without counting; only these three types make
            // the check fail.
            if (type != engine::LogType::Error && type != engine::LogType::Exception && type != engine::LogType::Assert) return;
            // "... (errors in <file>)" sums up the lines already printed for that file.
            if (message.ends_with(")") && message.find("(errors in ") != std::string::npos) return;
            Problem(message);
        });
    }
    ~Checker() { engine::Log::MessageReceived().Remove(_token); }

    // Loads one file; a load that fails without saying why still counts, under the file's name.
    void Check(const std::string& file, const std::function<bool()>& load) {
        ++_files;
        // Comparing the count before and after the load shows whether the loader logged an error
        // of its own. If it did, the generic line is left out, so one failure isn't counted twice.
        const int before = _problems;
        if (!load() && _problems == before) Problem(file + ": could not be loaded");
    }

    int problems() const { return _problems; }
    int files() const { return _files; }

private:
    void Problem(const std::string& message) {
        ++_problems;
        std::fprintf(_out, "%s\n", message.c_str());
    }

    // Borrowed from the caller and not closed here.
    std::FILE* _out;
    engine::EventToken _token{};
    int _problems = 0;
    int _files = 0;
};

void CheckScenes(Checker& check) {
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        const std::string name = engine::SceneManager::GetBuildSceneName(i);
        // The scene is loaded by its build index; the name only labels the report.
        check.Check("scenes/" + name + ".scene.json", [&] { return engine::SceneManager::LoadScene(i) != nullptr; });
    }
}

void CheckResources(Checker& check, const std::string& root) {
    using engine::Resources;
    for (const std::string& path : PathsBelow(root, ".template.json")) {
        check.Check("resources/" + path + ".template.json", [&] {
            engine::Template* found = Resources::LoadTemplate(path);
            if (found == nullptr) return false;
            // Loading alone doesn't build the objects, so the template is instantiated as well,
            // and errors logged on the way are counted too. The instance is destroyed at once so
            // that copies don't pile up over the run.
            engine::SceneObject* instance = engine::Instantiate(*found);
            if (instance == nullptr) return false;
            engine::DestroyImmediate(instance);
            return true;
        });
    }
    for (const std::string& path : PathsBelow(root, ".asset.json")) {
        check.Check("resources/" + path + ".asset.json", [&] { return Resources::Load<engine::DataAsset>(path) != nullptr; });
    }
    for (const std::string& path : PathsBelow(root, engine::MaterialFile::kSuffix)) {
        check.Check("resources/" + path + ".material.json", [&] { return engine::MaterialFile::Load(path) != nullptr; });
    }
    for (const char* extension : {".gltf", ".glb"}) {
        for (const std::string& path : PathsBelow(root, extension)) {
            check.Check("resources/" + path + extension, [&] { return engine::MeshLoader::Load(path) != nullptr; });
        }
    }
    for (const std::string& path : PathsBelow(root, ".png")) {
        // Plain images and the .sprite.json files below go through the same loader.
        check.Check("resources/" + path + ".png", [&] { return engine::SpriteLoader::Load(path) != nullptr; });
    }
    for (const std::string& path : PathsBelow(root, engine::SpriteLoader::kSuffix)) {
        check.Check("resources/" + path + ".sprite.json", [&] { return engine::SpriteLoader::Load(path) != nullptr; });
    }
    for (const std::string& path : PathsBelow(root + "/Animators", ".json")) {
        if (!IsPlainJson(path)) continue;
        // The paths are relative to Animators/, so the folder is put back for the loader: "Guest"
        // is loaded as "Animators/Guest".
        check.Check("resources/Animators/" + path + ".json",
                    [&] { return engine::RuntimeAnimatorController::Load("Animators/" + path) != nullptr; });
    }
}

void CheckSounds(Checker& check, const std::string& folder) {
    for (const char* extension : {".sound.json", ".wav"}) {
        for (const std::string& path : PathsBelow(folder, extension)) {
            check.Check("sounds/" + path + extension, [&] { return engine::AudioClip::Load(path) != nullptr; });
        }
    }
    for (const std::string& path : PathsBelow(folder, ".mixer.json")) {
        check.Check("sounds/" + path + ".mixer.json", [&] { return engine::AudioMixer::Load(path) != nullptr; });
    }
}
}  // namespace

int ContentCheck::Run(std::FILE* out) {
    engine::Application::isBatchMode(true);
    engine::Log::SetEcho(false);  // every problem is printed once, by the checker
    // Declared outside the block because the Checker that holds the count is gone by the time it
    // is returned.
    int problems = 0;
    {
        Checker check(out);
        CheckResources(check, engine::Resources::rootPath());
        CheckSounds(check, engine::Application::dataPath() + "/sounds");
        CheckScenes(check);
        // Shut down while the checker still listens and before the count is read, so errors logged
        // during teardown are included in the total.
        engine::Runtime::Shutdown();
        problems = check.problems();
        std::fprintf(out, "isleclub: %d problem%s in %d content files of %s\n", problems, problems == 1 ? "" : "s", check.files(),
                     engine::Application::dataPath().c_str());
    }
    // The block has ended and removed the listener, so from here messages are echoed again and no
    // longer counted.
    engine::Log::SetEcho(true);
    return problems;
}

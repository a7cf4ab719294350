#pragma once
// Packaged resources by path under Application::dataPath() + "/resources": text resources,
// data assets and object templates. Paths use "/" and no extension ("CSV/xpLevels").
//
// Files, by kind:
//   text        <path>.txt, .csv, .json or .bytes (tried in that order)
//   data asset  <path>.asset.json  {"type": "TavikEngine.ItemData", "name": "Hat",
//                                   "fields": {"_price": 25, "_icon": {"asset": "Icons/Hat"}}}
//               "name" defaults to the file name; "fields" take the forms of SceneValue.h,
//               without {"ref": ...} (a data asset has no scene objects to point at).
//   template    <path>.template.json  (see Template.h)
//   other       objects whose engine module registered a loader (RegisterLoader): meshes
//               (MeshLoader.h), materials (MaterialFile.h), textures (TextureLoader.h),
//               sprites (SpriteLoader.h), fonts (FontLoader.h), and sound clips and mixers,
//               read from assets/sounds/ (see AudioClip.h, AudioMixer.h)
//
// A missing resource gives an empty result without an error (callers decide); a malformed
// one logs an error naming the file and the place in it, and gives an empty result.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class Template;
class TypeInfo;

/// One text resource of a folder.
struct TextResource {
    std::string path;  ///< Resource path without extension ("Names/opponents").
    std::string text;
};

class Resources {
public:
    static constexpr const char* LOG_TAG = "[Resources] ";

    /// The folder resources are read from.
    [[nodiscard]] static std::string rootPath();

    /// The whole text of a text resource; read anew on every call. nullopt when missing.
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view path);

    /// Gives the object of one kind at a path, or null when there is none.
    using ObjectLoader = std::function<Object*(std::string_view path)>;

    /// The data asset at `path` when it is a T; loaded once per path and kept until the run's
    /// statics reset. Null when missing, malformed or of another type. For a T that is not a
    /// data asset, the object its registered loader gives (Load<AudioClip>("Press")).
    template <typename T>
    [[nodiscard]] static T* Load(std::string_view path) {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            return dynamic_cast<T*>(LoadAsset(path));
        } else {
            return dynamic_cast<T*>(LoadObject(path, typeid(T)));
        }
    }
    /// The data asset at `path` when its type is `type` or derives from it; else null.
    [[nodiscard]] static DataAsset* Load(std::string_view path, const TypeInfo& type);

    /// The template at `path`, parsed once and kept until the run's statics reset; null when
    /// missing or malformed.
    [[nodiscard]] static Template* LoadTemplate(std::string_view path);

    /// Every template in `folder` and below ("" for all), sorted by path; templates that
    /// can't be read are left out (each logs its error).
    [[nodiscard]] static std::vector<Template*> LoadAllTemplates(std::string_view folder);

    /// Every data asset of type T in `folder` and below ("" for all), sorted by path.
    template <typename T>
    [[nodiscard]] static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> result;
        for (const std::string& path : AssetPaths(folder)) {
            if (T* asset = dynamic_cast<T*>(LoadAsset(path))) result.push_back(asset);
        }
        return result;
    }
    /// Every data asset of `type` (or derived) in `folder` and below, sorted by path.
    [[nodiscard]] static std::vector<DataAsset*> LoadAll(std::string_view folder, const TypeInfo& type);
    /// Every text resource in `folder` and below, sorted by path.
    [[nodiscard]] static std::vector<TextResource> LoadAllTexts(std::string_view folder);

    /// Makes objects of exactly `type` loadable by path, through Load<T> and {"asset": path}
    /// in scene data; a later loader for the type replaces the earlier. Engine modules call it
    /// during static initialisation; returns true so it can initialise a namespace-scope flag.
    static bool RegisterLoader(std::type_index type, ObjectLoader loader);
    /// True when a loader is registered for `type`.
    [[nodiscard]] static bool HasLoader(std::type_index type);
    /// The object the loader of `type` gives for `path`; null when there is no loader, the
    /// path is unsafe (with an error) or nothing is there.
    [[nodiscard]] static Object* LoadObject(std::string_view path, std::type_index type);

    /// True when a resource of any kind exists at `path`.
    [[nodiscard]] static bool Exists(std::string_view path);

private:
    static DataAsset* LoadAsset(std::string_view path);
    static std::vector<std::string> AssetPaths(std::string_view folder);
    static std::vector<std::string> PathsWithSuffix(std::string_view folder, std::string_view suffix, const char* operation);
};

}  // namespace engine

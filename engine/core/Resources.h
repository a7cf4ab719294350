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
//
// A missing resource gives an empty result without an error (callers decide); a malformed
// one logs an error naming the file and the place in it, and gives an empty result.

#include <optional>
#include <string>
#include <string_view>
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

    /// The data asset at `path` when it is a T; loaded once per path and kept until the run's
    /// statics reset. Null when missing, malformed or of another type.
    template <typename T>
    [[nodiscard]] static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    /// The data asset at `path` when its type is `type` or derives from it; else null.
    [[nodiscard]] static DataAsset* Load(std::string_view path, const TypeInfo& type);

    /// The template at `path`, parsed once and kept until the run's statics reset; null when
    /// missing or malformed.
    [[nodiscard]] static Template* LoadTemplate(std::string_view path);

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

    /// True when a resource of any kind exists at `path`.
    [[nodiscard]] static bool Exists(std::string_view path);

private:
    static DataAsset* LoadAsset(std::string_view path);
    static std::vector<std::string> AssetPaths(std::string_view folder);
};

}  // namespace engine

/*
 * Turns resource paths into texts, data assets, templates or loader-made objects read from below
 * rootPath(). CheckPath vets a path before it reaches the disk or a loader. Assets and templates
 * then go through one shared cache, keyed by path and tied to the current root, while texts are
 * read again on each call. A cache miss enters the new object half-built, fills it, and takes it
 * out again if that fails. The folder calls list files, cut off the suffix and feed the resulting
 * paths back into the single-path calls. Loaders sit in a table of their own, which a cache reset
 * leaves alone.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneValue.h"
#include "engine/base/Statics.h"
#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// LoadText returns the first of these it can read, so with both Hat.txt and Hat.csv on disk the
// path Hat gives the .txt text.
constexpr const char* kTextExtensions[] = {".txt", ".csv", ".json", ".bytes"};
constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kTemplateSuffix = ".template.json";
// Files the render and UI loaders read (materials, images and their cuts, models).
constexpr const char* kLoaderSuffixes[] = {".material.json", ".png", ".sprite.json", ".glb", ".gltf"};

// Owns the loaded objects. Callers hold raw pointers to them, so clearing the cache or erasing an
// entry ends those pointers too. The transparent std::less<> lets find take a string_view without
// building a string.
struct Cache {
    std::string root;  // the folder the cached objects came from
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

// Statics are destroyed in the reverse order of their completed construction. The comma expression
// makes the LiveCount call part of the initialiser, so it finishes before the cache counts as
// constructed.
Cache& TheCache() {
    // The object table must outlive the cached objects: touch it first so it is destroyed last.
    static Cache cache = (static_cast<void>(Object::LiveCount()), Cache{});
    return cache;
}

// The emptied root can't equal a real one, since rootPath() ends in /resources, so the next
// CacheFor call sets it again.
const bool s_registered = Statics::Register([] {
    Cache& cache = TheCache();
    cache.templates.clear();
    cache.assets.clear();
    cache.root.clear();
});

// Cached objects belong to one resources folder; a new data path starts a new cache.
Cache& CacheFor(const std::string& root) {
    Cache& cache = TheCache();
    // Pointers handed out under the old root are dangling after this branch, so callers must not
    // hold them across a change of data path.
    if (cache.root != root) {
        cache.templates.clear();
        cache.assets.clear();
        cache.root = root;
    }
    return cache;
}

// Resource paths come from content files too: keep them inside the resources folder.
bool IsSafePath(std::string_view path, bool allowEmpty) {
    // The folder calls allow an empty path, which for them means the whole resources folder; for a
    // single resource it would name nothing.
    if (path.empty()) return allowEmpty;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compares whole segments, so "a/../b" fails at its second segment while "a..b" is a single
    // segment and passes. After the last slash find gives npos, which min clamps to the length;
    // start then becomes size + 1 and ends the loop.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Logs a refused path under the name of the public call. A missing file is not reported here,
// because only the form of the path is tested.
bool CheckPath(const char* operation, std::string_view path, bool allowEmpty = false) {
    if (IsSafePath(path, allowEmpty)) return true;
    Log::Error(std::string(Resources::LOG_TAG) + operation + ": invalid resource path '" + std::string(path) + "'");
    return false;
}

std::optional<std::string> ReadFile(const std::string& file) { return SceneFile::ReadFile(file); }

std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Every regular file below `folder`: (path relative to the resources folder, file name).
std::vector<std::pair<std::string, std::string>> FilesBelow(const std::string& root, std::string_view folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    const fs::path start = folder.empty() ? fs::path(root) : fs::path(root) / std::string(folder);
    // A folder that doesn't exist gives an empty list. The error_code overloads report file system
    // errors without throwing.
    if (!fs::is_directory(start, error)) return files;
    for (auto it = fs::recursive_directory_iterator(start, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::error_code entryError;  // one unreadable entry must not end the walk
        if (!it->is_regular_file(entryError)) continue;
        // Relative to the root and not to the start folder: a file found through the folder Items
        // comes out as Items/Hat.asset.json, ready for loading once its suffix is cut. The walk
        // has no fixed order, so callers sort.
        const fs::path relative = fs::relative(it->path(), root, entryError);
        if (!entryError) files.emplace_back(relative.generic_string(), it->path().filename().string());
    }
    return files;
}

// Filled during static initialisation and kept for the run (not reset with the statics).
std::map<std::type_index, Resources::ObjectLoader>& Loaders() {
    // Built on first use, so a module can register a loader during static initialisation whichever
    // source file is initialised first.
    static std::map<std::type_index, Resources::ObjectLoader> loaders;
    return loaders;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// [SECTION] Data asset files -------------------------------------------------------------

const TypeInfo* AssetType(const ContentJson& json, ContentErrors& errors) {
    if (!json.is_object()) {
        errors.Add("", "expected an object, got " + SceneValue::KindOf(json));
        return nullptr;
    }
    // An unknown key doesn't end the check, so one load can report several mistakes. The
    // errors.any() test at the end still rejects the asset, even when its type was found.
    for (const auto& item : json.items()) {
        if (item.key() != "type" && item.key() != "name" && item.key() != "fields") {
            errors.Add("", "unknown key '" + item.key() + "'");
        }
    }
    if (!json.contains("type") || !json["type"].is_string()) {
        errors.Add("type", "expected the name of a data asset type");
        return nullptr;
    }
    const std::string name = json["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (type == nullptr) {
        errors.Add("type", "unknown data asset type '" + name + "'");
    } else if (!type->Is(TypeRegistry::Of<DataAsset>()) || !type->CanCreate()) {
        errors.Add("type", "'" + name + "' is not a data asset type that can be created");
        type = nullptr;
    }
    return errors.any() ? nullptr : type;
}

// Collects errors instead of stopping at the first. A single one makes the result false, and
// LoadAsset then drops the asset even though other fields were already assigned.
bool FillAsset(DataAsset& asset, const ContentJson& json, const TypeInfo& type, ContentErrors& errors) {
    if (json.contains("name")) {
        if (!json["name"].is_string()) {
            errors.Add("name", "expected a string, got " + SceneValue::KindOf(json["name"]));
        } else {
            asset.name(json["name"].get<std::string>());
        }
    }
    if (!json.contains("fields")) return !errors.any();
    std::vector<FieldDesc> fields;
    SceneFile::ParseFields(json["fields"], type, "fields", false, errors, fields);
    for (const FieldDesc& field : fields) SceneValue::Assign(asset, *field.field, field.value, field.place, errors);
    return !errors.any();
}
}  // namespace

// [SECTION] Public operations ------------------------------------------------------------

std::string Resources::rootPath() { return Application::dataPath() + "/resources"; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!CheckPath("LoadText", path)) return std::nullopt;
    const std::string base = rootPath() + "/" + std::string(path);
    for (const char* extension : kTextExtensions) {
        if (auto text = ReadFile(base + extension)) return text;
    }
    return std::nullopt;
}

// An asset of another type gives null but stays cached, so a later call with a matching type
// needn't read the file again.
DataAsset* Resources::Load(std::string_view path, const TypeInfo& type) {
    DataAsset* asset = LoadAsset(path);
    if (asset == nullptr) return nullptr;
    const TypeInfo* actual = asset->GetTypeInfo();
    return actual != nullptr && actual->Is(&type) ? asset : nullptr;
}

DataAsset* Resources::LoadAsset(std::string_view path) {
    if (!CheckPath("Load", path)) return nullptr;
    const std::string root = rootPath();
    Cache& cache = CacheFor(root);
    // An entry whose object is no longer alive counts as a miss. The file is read again and the
    // new asset takes over the entry, which destroys the old object.
    if (auto it = cache.assets.find(path); it != cache.assets.end() && it->second->IsAlive()) return it->second.get();
    const std::string key(path);
    auto text = ReadFile(root + "/" + key + std::string(kAssetSuffix));
    if (!text) return nullptr;
    ContentErrors errors("resources/" + key + std::string(kAssetSuffix));
    auto json = SceneFile::ParseJson(*text, errors);
    if (!json) return nullptr;
    const TypeInfo* type = AssetType(*json, errors);
    if (type == nullptr) return nullptr;
    std::unique_ptr<DataAsset> asset = DataAsset::Create(*type);
    if (!asset) return nullptr;
    // Set before the fields are read so that a name in the file can replace it: Icons/Hat starts
    // out as Hat.
    asset->name(BaseName(key));
    // Taken before the move below empties the unique_ptr. It stays valid while nested loads add
    // entries, because the object itself doesn't move.
    DataAsset* raw = asset.get();
    // Cached before its fields are read, so assets that refer to each other find each other.
    cache.assets[key] = std::move(asset);
    if (FillAsset(*raw, *json, *type, errors)) return raw;
    // Destroys the half-filled asset, so later lookups can't find it and the next call tries the
    // file again.
    cache.assets.erase(key);
    return nullptr;
}

// Takes the same steps as LoadAsset, but attaches the parsed description in one piece at the end.
// A call for the same path during the parse gets the cached template without a root.
Template* Resources::LoadTemplate(std::string_view path) {
    if (!CheckPath("LoadTemplate", path)) return nullptr;
    const std::string root = rootPath();
    Cache& cache = CacheFor(root);
    if (auto it = cache.templates.find(path); it != cache.templates.end() && it->second->IsAlive()) {
        return it->second.get();
    }
    const std::string key(path);
    const std::string file = key + std::string(kTemplateSuffix);
    auto text = ReadFile(root + "/" + file);
    if (!text) return nullptr;
    auto created = std::unique_ptr<Template>(new Template(key, "resources/" + file));
    Template* raw = created.get();
    // Cached while it is read, so a field may name its own template; an instance of itself
    // inside it is an error the parser reports (root() is still null).
    cache.templates[key] = std::move(created);
    ContentErrors errors(raw->file());
    auto description = SceneFile::ParseTemplate(*text, errors);
    if (!description) {
        cache.templates.erase(key);
        return nullptr;
    }
    raw->root(std::make_shared<const ObjectDesc>(std::move(*description)));
    return raw;
}

// Tests the file name but cuts the relative path: Items/Hat.asset.json has 20 characters and the
// suffix 11, which leaves Items/Hat.
std::vector<std::string> Resources::PathsWithSuffix(std::string_view folder, std::string_view suffix, const char* operation) {
    std::vector<std::string> paths;
    if (!CheckPath(operation, folder, true)) return paths;
    for (const auto& [file, name] : FilesBelow(rootPath(), folder)) {
        if (EndsWith(name, suffix)) paths.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> Resources::AssetPaths(std::string_view folder) { return PathsWithSuffix(folder, kAssetSuffix, "LoadAll"); }

std::vector<Template*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<Template*> result;
    for (const std::string& path : PathsWithSuffix(folder, kTemplateSuffix, "LoadAllTemplates")) {
        if (Template* found = LoadTemplate(path)) result.push_back(found);
    }
    return result;
}

// Loads each data asset of the folder, since its type is known only from its file. Those that
// don't match are left out of the result but stay cached.
std::vector<DataAsset*> Resources::LoadAll(std::string_view folder, const TypeInfo& type) {
    std::vector<DataAsset*> result;
    for (const std::string& path : AssetPaths(folder)) {
        if (DataAsset* asset = Load(path, type)) result.push_back(asset);
    }
    return result;
}

std::vector<TextResource> Resources::LoadAllTexts(std::string_view folder) {
    std::vector<TextResource> result;
    if (!CheckPath("LoadAllTexts", folder, true)) return result;
    // One entry per resource path, read the way LoadText reads it.
    std::vector<std::string> paths;
    for (const auto& [file, name] : FilesBelow(rootPath(), folder)) {
        // Both suffixes end in .json, so without this line Hat.asset.json would be listed as a
        // text named Hat.asset.
        if (EndsWith(name, kAssetSuffix) || EndsWith(name, kTemplateSuffix)) continue;
        for (const char* extension : kTextExtensions) {
            if (EndsWith(name, extension)) paths.push_back(file.substr(0, file.size() - std::string_view(extension).size()));
        }
    }
    std::sort(paths.begin(), paths.end());
    // Hat.txt and Hat.csv both give the path Hat. unique removes only neighbouring duplicates, so
    // the sort has to come first.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& path : paths) {
        if (auto text = LoadText(path)) result.push_back({path, std::move(*text)});
    }
    return result;
}

bool Resources::RegisterLoader(std::type_index type, ObjectLoader loader) {
    Loaders()[type] = std::move(loader);
    return true;
}

bool Resources::HasLoader(std::type_index type) { return Loaders().count(type) > 0; }

Object* Resources::LoadObject(std::string_view path, std::type_index type) {
    auto it = Loaders().find(type);
    // Tested before the path, so a type without a loader gives null and no log line even for a bad
    // path. The lookup is by exact type; a loader for a base class isn't found.
    if (it == Loaders().end() || !it->second) return nullptr;
    if (!CheckPath("Load", path)) return nullptr;
    return it->second(path);
}

// Looks for files and parses nothing, so a malformed asset exists here while Load gives null for
// it. A file system error counts as no file.
bool Resources::Exists(std::string_view path) {
    if (!CheckPath("Exists", path)) return false;
    const std::string base = rootPath() + "/" + std::string(path);
    std::error_code error;
    for (const char* extension : kTextExtensions) {
        if (fs::is_regular_file(base + extension, error)) return true;
    }
    for (const char* suffix : kLoaderSuffixes) {
        if (fs::is_regular_file(base + suffix, error)) return true;
    }
    return fs::is_regular_file(base + std::string(kAssetSuffix), error) ||
           fs::is_regular_file(base + std::string(kTemplateSuffix), error);
}

}  // namespace engine

/*
 * Serves the built-in shaders by name and gives property names small integer ids. Find builds a
 * Shader from the library's definition on the first request and returns that same object
 * afterwards. Ids are positions in a growing list of names, with a map for the way back from name
 * to id.
 */
#include "engine/render/Shader.h"

#include <map>
#include <unordered_map>

#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {
struct PropertyIds {
    // The two members stay in step: for a known name n, names[ids[n]] is n.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

// Ids are stable for the whole process (like the names they stand for), so never reset.
PropertyIds& Ids() {
    static auto* ids = new PropertyIds();
    return *ids;
}

// Built-in shaders are immutable shared data, made once per process.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Loaded() {
    static auto* loaded = new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
    return *loaded;
}
}  // namespace

Shader::Shader(Definition definition) : _definition(std::move(definition)) { name(_definition.name); }

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(shaderName); it != loaded.end()) return it->second;
    const Definition* definition = ShaderLibrary::Find(shaderName);
    // A miss is not stored, so an unknown name is searched for again on the next call.
    if (definition == nullptr) return nullptr;
    auto shader = std::make_shared<Shader>(*definition);
    loaded.emplace(std::string(shaderName), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view propertyName) {
    PropertyIds& ids = Ids();
    std::string key(propertyName);
    if (auto it = ids.ids.find(key); it != ids.ids.end()) return it->second;
    // The next free position becomes the id: the first name gets 0, the second 1. It must be read
    // before the push below.
    const int id = static_cast<int>(ids.names.size());
    ids.names.push_back(key);
    ids.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Shader::IdToProperty(int id) {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string kEmpty;
    const PropertyIds& ids = Ids();
    if (id < 0 || id >= static_cast<int>(ids.names.size())) return kEmpty;
    return ids.names[static_cast<std::size_t>(id)];
}

const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& p : _definition.properties) {
        if (p.name == propertyName) return &p;
    }
    return nullptr;
}

std::vector<std::string> Shader::BuiltInNames() { return ShaderLibrary::Names(); }

}  // namespace engine

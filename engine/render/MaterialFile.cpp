/*
 * Turns a material's JSON file into a Material. Load hands AssetCache the reader ReadMaterial,
 * which reads and parses the text and passes the JSON to Parse. Parse creates the material from
 * its shader first, because SetProperty needs that shader's declared property types to choose how
 * each value is read. Problems collect in one ContentErrors, so a single load can report several,
 * and one is enough to make the result null.
 */
#include "engine/render/MaterialFile.h"

#include "engine/core/Resources.h"
#include "engine/core/ContentErrors.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {

// Initialising this bool is what registers the loader, during static initialisation. Nothing reads
// the value, hence maybe_unused.
[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(Material), [](std::string_view path) -> Object* { return MaterialFile::Load(path); });

namespace {
// Reads `least` to `most` numbers into a vector; `most` must not exceed 4, the size of the buffer.
// `fourth` fills w when the array stops at three: [0.3, 0.7, 0.2] with fourth 1 gives (0.3, 0.7,
// 0.2, 1). On nullopt the error is already recorded, so callers add none.
std::optional<Vector4> Numbers(const ContentJson& json, std::size_t least, std::size_t most, float fourth,
                               const std::string& place, ContentErrors& errors) {
    if (!json.is_array() || json.size() < least || json.size() > most) {
        errors.Add(place, "expected an array of " + std::to_string(least) +
                              (least == most ? "" : " to " + std::to_string(most)) + " numbers, got " + ContentErrors::KindOf(json));
        return std::nullopt;
    }
    float v[4] = {0.0f, 0.0f, 0.0f, fourth};
    for (std::size_t i = 0; i < json.size(); ++i) {
        // The element's index goes into the place: [0.3, "a", 0.2] under "color" is reported at
        // color[1]. Reading stops at the first bad element.
        if (!json[i].is_number()) {
            errors.Add(place + "[" + std::to_string(i) + "]", "expected a number, got " + ContentErrors::KindOf(json[i]));
            return std::nullopt;
        }
        v[i] = json[i].get<float>();
    }
    return Vector4(v[0], v[1], v[2], v[3]);
}

void SetTexture(Material& material, const std::string& name, const ContentJson& json, const std::string& place,
                ContentErrors& errors) {
    // Null is a valid value that clears the texture, so it is handled before the object check that
    // would refuse it.
    if (json.is_null()) return material.SetTexture(name, nullptr);
    // The order matters: contains() has to pass before ["asset"] is read, since a const JSON
    // object must not be indexed by a missing key. The size check refuses extra keys beside
    // "asset".
    if (!json.is_object() || json.size() != 1 || !json.contains("asset") || !json["asset"].is_string()) {
        return errors.Add(place, "expected {\"asset\": path} of a texture or null, got " + ContentErrors::KindOf(json));
    }
    const std::string path = json["asset"].get<std::string>();
    auto texture = TextureLoader::LoadShared(path);
    if (!texture) return errors.Add(place + ".asset", "no texture '" + path + "' in resources");
    material.SetTexture(name, std::move(texture));
}

// The shader's declaration, not the shape of the JSON, decides how the value is read. A refused
// value leaves the property as it was and adds an error, which later makes Parse return null.
void SetProperty(Material& material, const std::string& name, const ContentJson& json, const std::string& place,
                 ContentErrors& errors) {
    const ShaderProperty* property = material.shader()->FindProperty(name);
    if (property == nullptr) return errors.Add(place, "shader '" + material.shader()->name() + "' has no property '" + name + "'");
    switch (property->type) {
        case ShaderPropertyType::Float:
            if (!json.is_number()) return errors.Add(place, "expected a number, got " + ContentErrors::KindOf(json));
            return material.SetFloat(name, json.get<float>());
        case ShaderPropertyType::Color:
            if (auto c = Numbers(json, 3, 4, 1.0f, place, errors)) material.SetColor(name, Color(c->x, c->y, c->z, c->w));
            return;
        case ShaderPropertyType::Vector:
            // Exactly four numbers are required here, so the 0 passed as filler is never used.
            if (auto v = Numbers(json, 4, 4, 0.0f, place, errors)) material.SetVector(name, *v);
            return;
        case ShaderPropertyType::Texture: return SetTexture(material, name, json, place, errors);
    }
}

// Without an object or a known shader there is nothing to check the rest against, so those cases
// return at once. Later problems are only collected, so that one load reports them together.
std::shared_ptr<Material> Parse(const ContentJson& json, const std::string& name, ContentErrors& errors) {
    if (!json.is_object()) {
        errors.Add("", "expected an object, got " + ContentErrors::KindOf(json));
        return nullptr;
    }
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        // An unknown key counts as an error, so a misspelling such as "colour" rejects the file
        // instead of being silently ignored.
        if (key != "shader" && key != "color" && key != "properties" && key != "renderQueue") errors.Add("", "unknown key '" + key + "'");
    }
    if (!json.contains("shader") || !json["shader"].is_string()) {
        errors.Add("shader", "expected the name of a shader");
        return nullptr;
    }
    const std::string shaderName = json["shader"].get<std::string>();
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        errors.Add("shader", "unknown shader '" + shaderName + "'");
        return nullptr;
    }
    auto material = Material::Create(shader, name);
    // Applied before "properties", so a "_Color" listed there overrides this one. A shader that
    // declares no "_Color" makes the key an error.
    if (json.contains("color")) SetProperty(*material, "_Color", json["color"], "color", errors);
    if (json.contains("properties")) {
        const ContentJson& properties = json["properties"];
        if (!properties.is_object()) {
            errors.Add("properties", "expected an object of property values, got " + ContentErrors::KindOf(properties));
        } else {
            for (const auto& item : properties.items()) SetProperty(*material, item.key(), item.value(), "properties." + item.key(), errors);
        }
    }
    if (json.contains("renderQueue")) {
        const ContentJson& queue = json["renderQueue"];
        // The range is tested as long long before the value is narrowed to int, so 5000000000 is
        // refused rather than wrapped. A value written as 2450.0 is refused too, as it is not
        // stored as an integer.
        if (!queue.is_number_integer() || queue.get<long long>() < 0 || queue.get<long long>() > 5000) {
            errors.Add("renderQueue", "expected a whole number from 0 to 5000, got " + queue.dump());
        } else {
            material->renderQueue(queue.get<int>());
        }
    }
    return errors.any() ? nullptr : material;
}

// For "Materials/Grass" the file is Materials/Grass.material.json under the resource root, and the
// material is named "Grass", the part after the last slash. A path without a slash is used whole
// as the name.
std::shared_ptr<Material> ReadMaterial(std::string_view path) {
    const std::string key(path);
    const std::string file = key + std::string(MaterialFile::kSuffix);
    auto text = ContentErrors::ReadFile(Resources::rootPath() + "/" + file);
    if (!text) return nullptr;
    ContentErrors errors("resources/" + file);
    auto json = errors.Parse(*text);
    if (!json) return nullptr;
    const auto slash = key.rfind('/');
    return Parse(*json, slash == std::string::npos ? key : key.substr(slash + 1), errors);
}
}  // namespace

Material* MaterialFile::Load(std::string_view path) { return AssetCache::FindOrLoad<Material>(path, ReadMaterial); }

}  // namespace engine

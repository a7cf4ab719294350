/*
 * Keeps the property values set over a shader's defaults and derives the draw state from them.
 * Setters go through Store, which files each value under its property id and raises _version.
 * Number, colour and vector getters try the stored values, then the shader's default, then log an
 * error. State caches queue, blend, depth writing and cutoff for one _version, so any new code
 * that changes the shader, the values or the queue must raise it too.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"

namespace engine {

ISLE_REGISTER_TYPE(Material, "engine.Material") {}

namespace {
std::shared_ptr<Material> MakeDefault(const char* shaderName, const char* materialName) {
    auto material = Material::Create(Shader::Find(shaderName), materialName);
    return material;
}
}  // namespace

// The name is read from _shader because the parameter may already have been moved from.
Material::Material(std::shared_ptr<Shader> shader) : _shader(shader ? std::move(shader) : Shader::Find("Standard")) {
    name(_shader->name());
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader, std::string_view materialName) {
    auto material = std::make_shared<Material>(std::move(shader));
    if (!materialName.empty()) material->name(materialName);
    return material;
}

// The shader and textures stay shared with the source; only the list of values is duplicated. No
// version bump is needed, as the new material has not worked out its draw state yet.
std::shared_ptr<Material> Material::Copy(const Material& source) {
    auto copy = std::make_shared<Material>(source._shader);
    copy->name(source.name());
    copy->_values = source._values;
    copy->_renderQueue = source._renderQueue;
    return copy;
}

// The defaults are shared, read-only by convention, and live for the whole process.
const std::shared_ptr<Material>& Material::Default() {
    // Made on the first call and never deleted, so the returned reference stays valid through
    // shutdown.
    static const auto* material = new std::shared_ptr<Material>(MakeDefault("Standard", "Default-Material"));
    return *material;
}

const std::shared_ptr<Material>& Material::DefaultUI() {
    static const auto* material = new std::shared_ptr<Material>(MakeDefault("UI/Default", "Default UI Material"));
    return *material;
}

const std::shared_ptr<Material>& Material::DefaultParticle() {
    static const auto* material = new std::shared_ptr<Material>(MakeDefault("Particles/Standard", "Default-Particle"));
    return *material;
}

const std::shared_ptr<Material>& Material::DefaultLine() {
    static const auto* material = new std::shared_ptr<Material>(MakeDefault("Sprites/Default", "Default-Line"));
    return *material;
}

void Material::shader(std::shared_ptr<Shader> value) {
    // Null or the current shader changes nothing, and the cached draw state stays valid.
    if (!value || value == _shader) return;
    _shader = std::move(value);
    ++_version;
}

Vector2 Material::mainTextureScale() const {
    // Only a value set on this material counts here; without one the tiling reads as (1, 1), and
    // the shader's default is not consulted.
    const Value* v = FindValue(Shader::PropertyToID("_MainTex_ST"));
    return v != nullptr ? Vector2(v->vector.x, v->vector.y) : Vector2::one();
}

void Material::mainTextureScale(const Vector2& value) {
    // Scale and offset share one vector that Store replaces whole, so the other half is read
    // first: scale (2, 3) over offset (0.5, 0) stores (2, 3, 0.5, 0).
    const Vector2 offset = mainTextureOffset();
    Store("_MainTex_ST", ShaderPropertyType::Vector, {value.x, value.y, offset.x, offset.y}, nullptr);
}

Vector2 Material::mainTextureOffset() const {
    const Value* v = FindValue(Shader::PropertyToID("_MainTex_ST"));
    return v != nullptr ? Vector2(v->vector.z, v->vector.w) : Vector2::zero();
}

void Material::mainTextureOffset(const Vector2& value) {
    const Vector2 scale = mainTextureScale();
    Store("_MainTex_ST", ShaderPropertyType::Vector, {scale.x, scale.y, value.x, value.y}, nullptr);
}

bool Material::HasProperty(std::string_view propertyName) const { return _shader->HasProperty(propertyName); }

void Material::SetColor(std::string_view n, const Color& value) {
    Store(n, ShaderPropertyType::Color, Vector4(value.r, value.g, value.b, value.a), nullptr);
}

void Material::SetFloat(std::string_view n, float value) { Store(n, ShaderPropertyType::Float, {value, 0, 0, 0}, nullptr); }
void Material::SetVector(std::string_view n, const Vector4& value) { Store(n, ShaderPropertyType::Vector, value, nullptr); }
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> value) {
    Store(n, ShaderPropertyType::Texture, {}, std::move(value));
}

Color Material::GetColor(std::string_view n) const { return Color(ReadVector(n, ShaderPropertyType::Color)); }
float Material::GetFloat(std::string_view n) const { return ReadVector(n, ShaderPropertyType::Float).x; }
Vector4 Material::GetVector(std::string_view n) const { return ReadVector(n, ShaderPropertyType::Vector); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    const Value* v = FindValue(Shader::PropertyToID(n));
    // A stored entry ends the search even when its texture is null, so a texture cleared with null
    // reads back as null without an error.
    if (v != nullptr) return v->texture;
    if (!_shader->HasProperty(n)) Missing("texture", n);
    return nullptr;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Replaces the whole list, so values set only on this material are lost.
    _values = other._values;
    ++_version;
}

const Material::DrawState& Material::State() const {
    // The cache starts at version 0 and the material at 1, so the first call always computes.
    if (_state.version == _version) return _state;
    // A "_Mode" value kept from an earlier shader has no effect unless the current shader declares
    // the property.
    const bool fades = _shader->HasProperty("_Mode");
    const float mode = fades ? GetFloat("_Mode") : 0.0f;
    _state.queue = _shader->renderQueue();
    // Modes from 2 up draw as transparent, those from 1 up to 2 as alpha-tested, and lower ones in
    // the shader's own queue.
    if (mode >= 2.0f) _state.queue = RenderQueue::Transparent;
    else if (mode >= 1.0f) _state.queue = RenderQueue::AlphaTest;
    // An explicit queue overrides the order only: mode 2 with queue 2000 draws at 2000, still
    // alpha-blended and without depth writes.
    if (_renderQueue >= 0) _state.queue = _renderQueue;
    _state.blend = mode >= 2.0f ? BlendMode::Alpha : _shader->blend();
    _state.zWrite = mode >= 2.0f ? false : _shader->zWrite();
    // A shader with "_Cutoff" but no "_Mode" always cuts out; one with both does so only in mode
    // 1. Otherwise -1 marks the test as off.
    _state.cutoff = _shader->HasProperty("_Cutoff") && (!fades || mode == 1.0f) ? GetFloat("_Cutoff") : -1.0f;
    _state.version = _version;
    return _state;
}

int Material::renderQueue() const { return State().queue; }
BlendMode Material::effectiveBlend() const { return State().blend; }
bool Material::effectiveZWrite() const { return State().zWrite; }
float Material::effectiveCutoff() const { return State().cutoff; }

bool Material::SetPass(int pass) {
    // Any index but 0 is refused before GL is touched, so the material in use there stays.
    if (pass != 0) return false;
    GL::UseMaterial(SharedFrom(this));
    return true;
}

// The pointer leads into _values, so it must not be kept across a Store, which may grow the vector
// and move its elements.
Material::Value* Material::FindValue(int id) {
    for (Value& v : _values) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const Material::Value* Material::FindValue(int id) const {
    for (const Value& v : _values) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

void Material::Store(std::string_view n, ShaderPropertyType type, const Vector4& vector, std::shared_ptr<Texture> texture) {
    const int id = Shader::PropertyToID(n);
    Value* v = FindValue(id);
    if (v == nullptr) {
        _values.push_back(Value{id, type, vector, std::move(texture)});
    } else {
        // Overwrites every part in place, keeping first-set order; a colour stored over a texture
        // therefore releases that texture.
        v->type = type;
        v->vector = vector;
        v->texture = std::move(texture);
    }
    ++_version;
}

Vector4 Material::ReadVector(std::string_view n, ShaderPropertyType type) const {
    // A stored value wins whatever type it was set as, so GetFloat on a stored colour (0.2, 0.5,
    // 1, 1) returns 0.2. The type argument only picks the word for the error message.
    if (const Value* v = FindValue(Shader::PropertyToID(n))) return v->vector;
    if (const ShaderProperty* p = _shader->FindProperty(n)) return p->defaultValue;
    const char* kind = type == ShaderPropertyType::Color ? "color" : type == ShaderPropertyType::Float ? "float" : "vector";
    Missing(kind, n);
    return {};
}

void Material::Missing(std::string_view kind, std::string_view n) const {
    Log::Error("Material '" + name() + "' with Shader '" + _shader->name() + "' doesn't have a " + std::string(kind) +
               " property '" + std::string(n) + "'");
}

}  // namespace engine

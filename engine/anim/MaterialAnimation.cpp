// Clip properties "material.<property>[.<component>]": colours, floats and vectors of the first
// material of the target's renderer. Writing makes the renderer's own copy of the material, so
// other objects sharing it are left alone.

#include <string>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// Looks the property up once and returns a getter and setter for it. The accessor is empty when
// the object has no renderer, material or shader, or when the property is unknown or a texture.
AnimationProperties::Accessor MaterialProperty(SceneObject& object, std::string_view name) {
    Renderer* renderer = object.GetComponent<Renderer>();
    if (renderer == nullptr) return {};
    const std::shared_ptr<Material> shared = renderer->sharedMaterial();
    if (!shared || !shared->shader()) return {};
    const ShaderProperty* property = shared->shader()->FindProperty(name);
    if (property == nullptr || property->type == ShaderPropertyType::Texture) return {};
    const ShaderPropertyType type = property->type;
    // The closures outlive this call, so they own a copy of the name instead of a view into the
    // caller's text.
    const std::string key(name);
    // Both closures go through this reference and test it on every call, since the renderer may be
    // gone by then.
    Ref<Renderer> ref(renderer);
    auto get = [ref, key, type]() -> Vector4 {
        Renderer* r = ref.get();
        const std::shared_ptr<Material> m = r != nullptr ? r->sharedMaterial() : nullptr;
        if (!m) return {};
        if (type == ShaderPropertyType::Color) return static_cast<Vector4>(m->GetColor(key));
        // A float travels in x: 0.5 is returned as (0.5, 0, 0, 0), and the setter reads only x
        // back.
        if (type == ShaderPropertyType::Float) return {m->GetFloat(key), 0, 0, 0};
        return m->GetVector(key);
    };
    auto set = [ref, key, type](const Vector4& v) {
        Renderer* r = ref.get();
        // Only the setter asks for material(); the getter stays with sharedMaterial(), so reading
        // a value does not make a copy.
        const std::shared_ptr<Material> m = r != nullptr ? r->material() : nullptr;
        if (!m) return;
        if (type == ShaderPropertyType::Color) {
            m->SetColor(key, Color(v));
        } else if (type == ShaderPropertyType::Float) {
            m->SetFloat(key, v.x);
        } else {
            m->SetVector(key, v);
        }
    };
    return {get, set};
}

// The bool exists so that its initializer runs the registration during static initialization.
const bool s_registered = [] {
    AnimationProperties::Register("material", MaterialProperty);
    return true;
}();
}  // namespace

}  // namespace engine

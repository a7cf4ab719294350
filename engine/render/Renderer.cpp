/*
 * Keeps a renderer's material slots next to a list of flags that tell which slots already hold
 * private copies, and lists the renderer in the registry while it is enabled. Assigning a shared
 * material clears the slot's flag; asking for a private one copies the slot on first use and sets
 * it. MaterialFor reads the same slots, so draws pick up whichever material is there at that
 * moment.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

struct RendererFields {
    static constexpr auto materials = &Renderer::_materials;
    static constexpr auto sortingOrder = &Renderer::_sortingOrder;
};

ISLE_REGISTER_TYPE(Renderer, "engine.Renderer") {
    type.Base<Behaviour>().Field("_materials", RendererFields::materials).Field("_sortingOrder", RendererFields::sortingOrder);
}

// Does nothing when OnDisable already took the renderer out, since its registry slot is then -1.
Renderer::~Renderer() { RenderRegistry::Remove(*this); }

void Renderer::sharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    _materials = std::move(value);
    _instanced.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::sharedMaterial(std::shared_ptr<Material> value) {
    if (_materials.empty()) {
        _materials.push_back(std::move(value));
        _instanced.assign(1, false);
        return;
    }
    _materials.front() = std::move(value);
    _instanced.resize(_materials.size(), false);
    _instanced.front() = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (_materials.empty() || !_materials.front()) return nullptr;
    // _materials is also a registered field, which can be filled without the setters, so the flags
    // may be shorter than the slots; added entries start as not copied.
    _instanced.resize(_materials.size(), false);
    if (!_instanced.front()) {
        auto copy = Material::Copy(*_materials.front());
        copy->name(_materials.front()->name() + " (Instance)");
        _materials.front() = std::move(copy);
        _instanced.front() = true;
    }
    return _materials.front();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    _instanced.resize(_materials.size(), false);
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        // Slots already copied are skipped, so repeated calls return the same instances; empty
        // slots stay null in the result.
        if (_instanced[i] || !_materials[i]) continue;
        auto copy = Material::Copy(*_materials[i]);
        copy->name(_materials[i]->name() + " (Instance)");
        _materials[i] = std::move(copy);
        _instanced[i] = true;
    }
    return _materials;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

void Renderer::OnEnable() { RenderRegistry::Add(*this); }
void Renderer::OnDisable() { RenderRegistry::Remove(*this); }

const Material* Renderer::MaterialFor(int submesh) const {
    if (submesh < 0 || static_cast<std::size_t>(submesh) >= _materials.size()) return nullptr;
    return _materials[static_cast<std::size_t>(submesh)].get();
}

}  // namespace engine

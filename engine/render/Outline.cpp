/*
 * Keeps a list of the enabled outlines and uses it to add a second, hull item for what their
 * objects draw. OnEnable and OnDisable maintain the list, and AddHulls matches the owner of each
 * item against it. Colour and width live in fields and are pushed to the outline's own material by
 * ApplyToMaterial.
 */
#include "engine/render/Outline.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

struct OutlineFields {
    static void Describe(TypeBuilder<Outline>& type) {
        type.Base<Behaviour>()
            .Field("_outlineColor", &Outline::_outlineColor)
            .Field("_outlineWidth", &Outline::_outlineWidth)
            .Field("_outlineMode", &Outline::_outlineMode);
    }
};

ISLE_REGISTER_TYPE(Outline, "engine.Outline") { OutlineFields::Describe(type); }

namespace {

std::vector<Outline*>& Enabled() {
    // Never deleted, so an outline destroyed late in shutdown can still remove itself from a valid
    // list.
    static auto* list = new std::vector<Outline*>();
    return *list;
}

const bool s_registered = Statics::Register([] { Enabled().clear(); });

}  // namespace

// Each outline creates its own material, so changing one's colour or width leaves the others
// alone.
Outline::Outline() : _material(Material::Create(Shader::Find("Hidden/Outline"), "Outline")) { ApplyToMaterial(); }

Outline::~Outline() { std::erase(Enabled(), this); }

void Outline::outlineColor(const Color& value) {
    _outlineColor = value;
    ApplyToMaterial();
}

void Outline::outlineWidth(float value) {
    _outlineWidth = std::max(0.0f, value);
    ApplyToMaterial();
}

void Outline::ApplyToMaterial() {
    _material->SetColor("_Color", _outlineColor);
    _material->SetFloat("_OutlineWidth", _outlineWidth);
}

void Outline::OnEnable() {
    // Values set from scene data arrive through the fields, not the setters.
    ApplyToMaterial();
    // The search keeps an outline from being listed twice, which would inflate activeCount().
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    RenderRegistry::EnsurePass();
}

void Outline::OnDisable() { std::erase(Enabled(), this); }

std::size_t Outline::activeCount() { return Enabled().size(); }

void Outline::AddHulls(std::vector<RenderItem>& items) {
    if (Enabled().empty()) return;
    // The count is taken before hulls are appended, so the loop doesn't visit its own output.
    const std::size_t drawn = items.size();
    for (std::size_t i = 0; i < drawn; ++i) {
        const RenderItem item = items[i];  // copied: the list grows below
        if (item.owner == nullptr || item.mesh == nullptr) continue;
        const SceneObject& owner = item.owner->sceneObject();
        for (const Outline* outline : Enabled()) {
            if (&outline->sceneObject() != &owner || !outline->isActiveAndEnabled()) continue;
            RenderItem hull = item;
            hull.material = outline->_material.get();
            // A hull has no owner, so another pass over the same list would skip it.
            hull.owner = nullptr;
            // The rim reaches past the mesh, so the box grows with the width: 0.03 passes 0.06.
            hull.worldBounds.Expand(outline->_outlineWidth * 2.0f);
            items.push_back(hull);
            // One hull per item: the first active outline in the list that sits on the object
            // wins.
            break;
        }
    }
}

}  // namespace engine

#pragma once
// A coloured rim around what the renderers of this object draw: a highlight. Each mesh is
// drawn a second time pushed out along its normals with its front faces culled (an inverted
// hull), right after the opaque objects, so the rim shows where the object is visible.
// Enabling and disabling the component switches the highlight. Hard-edged meshes show small
// gaps at their corners, as their normals part there.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/RenderItem.h"

namespace engine {

class Material;

class Outline final : public Behaviour {
public:
    /// What the rim outlines. Only the visible parts: hidden parts stay hidden.
    enum class Mode { OutlineVisible = 0 };

    Outline();
    ~Outline() override;

    [[nodiscard]] Color outlineColor() const { return _outlineColor; }
    void outlineColor(const Color& value);
    /// Thickness of the rim. [Units: wu] [Limit: >= 0] Usual value 0.03.
    [[nodiscard]] float outlineWidth() const { return _outlineWidth; }
    void outlineWidth(float value);
    [[nodiscard]] Mode outlineMode() const { return _outlineMode; }
    void outlineMode(Mode value) { _outlineMode = value; }

    void OnEnable() override;
    void OnDisable() override;

    /// Used by the render pass: adds the hull of every item drawn by this object's renderers.
    static void AddHulls(std::vector<RenderItem>& items);
    /// Enabled outlines.
    [[nodiscard]] static std::size_t activeCount();

private:
    friend struct OutlineFields;
    void ApplyToMaterial();

    Color _outlineColor = Color::white();
    float _outlineWidth = 0.03f;
    Mode _outlineMode = Mode::OutlineVisible;
    std::shared_ptr<Material> _material;
};

}  // namespace engine

#pragma once
// Base of the components that draw: shared materials (one per submesh), per-renderer
// material instances, the world bounds and the enabled switch.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderItem.h"

namespace engine {

class Material;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    /// The materials drawn, one per submesh; submeshes without a material are not drawn.
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void sharedMaterials(std::vector<std::shared_ptr<Material>> value);
    /// The first material; null when there is none.
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material (or sets it when there is none).
    void sharedMaterial(std::shared_ptr<Material> value);
    /// This renderer's own copy of its first material, made on first use; null when the
    /// renderer has no material.
    std::shared_ptr<Material> material();
    void material(std::shared_ptr<Material> value) { sharedMaterial(std::move(value)); }
    /// Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();

    /// World-space box around what the renderer draws.
    [[nodiscard]] virtual Bounds bounds() const;
    /// True when a camera drew it in the last frame.
    [[nodiscard]] bool isVisible() const { return _visible; }
    /// Order among renderers of the same queue (higher draws later).
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int value) { _sortingOrder = value; }

    void OnEnable() override;
    void OnDisable() override;

    /// Used by the render pass: advances the renderer's own state once per frame (particles
    /// simulate, trails record their path), before any camera draws.
    virtual void PrepareFrame(const FacingView& /*facing*/) {}
    /// Used by the render pass: adds this frame's draws.
    virtual void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) = 0;
    void MarkVisible(bool visible) { _visible = visible; }

protected:
    Renderer() = default;
    /// The material for `submesh`, or null.
    [[nodiscard]] const Material* MaterialFor(int submesh) const;

private:
    friend struct RendererFields;
    friend class RenderRegistry;
    int _registrySlot = -1;  // place in the registry's list, for removal in constant time
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;  // which slots hold this renderer's own copies
    int _sortingOrder = 0;
    bool _visible = false;
};

}  // namespace engine

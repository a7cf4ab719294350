#pragma once
// Drawing without a renderer component: meshes submitted for one frame, and copies of one
// texture into another through a material (image effects, render-texture work).

#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderItem.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
public:
    /// Draws `mesh` once in the next render pass at `matrix` on `layer`, seen by `camera`
    /// only, or by every camera that sees the layer when null. Nothing enters the scene.
    static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix, const std::shared_ptr<Material>& material,
                         int layer, Camera* camera = nullptr, int submeshIndex = 0);
    static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Vector3& position, const Quaternion& rotation,
                         const std::shared_ptr<Material>& material, int layer, Camera* camera = nullptr, int submeshIndex = 0);
    /// Copies `source` over the whole of `destination` (the screen when null).
    static void Blit(Texture* source, RenderTexture* destination);
    /// As Blit, through `material`, whose "_MainTex" becomes `source`.
    static void Blit(Texture* source, RenderTexture* destination, Material& material, int pass = -1);

    /// Meshes waiting for the next render pass.
    [[nodiscard]] static std::size_t pendingDrawCount();

    // Used by the render pass.
    struct Queued {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Matrix4x4 matrix;
        int layer = 0;
        const Camera* camera = nullptr;
        int submesh = 0;
        bool cull = true;
    };
    /// Hands over the waiting draws and empties the queue.
    [[nodiscard]] static std::vector<Queued> TakeQueued();
    static void Enqueue(Queued queued);
};

}  // namespace engine

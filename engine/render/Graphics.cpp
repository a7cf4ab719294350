/*
 * Queues mesh draws for the next render pass and forwards texture copies to the render device.
 * Both DrawMesh forms end in Enqueue, which stores the draw and then asks the registry for a pass;
 * TakeQueued later hands the whole batch over. A queued draw shares ownership of its mesh and
 * material, so the caller may drop its own references at once, but the camera is a bare pointer.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Allocated on first use and never deleted, so the queue stays usable while other statics are
// being destroyed.
std::vector<Graphics::Queued>& Queue() {
    static auto* queue = new std::vector<Graphics::Queued>();
    return *queue;
}

const bool s_registered = Statics::Register([] { Queue().clear(); });

std::shared_ptr<Material>& CopyMaterial() {
    static auto* material = new std::shared_ptr<Material>();
    if (!*material) *material = Material::Create(Shader::Find("Hidden/BlitCopy"), "Blit Copy");
    return *material;
}
}  // namespace

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix, const std::shared_ptr<Material>& material,
                        int layer, Camera* camera, int submeshIndex) {
    if (!mesh || !material) {
        Log::Error("Graphics.DrawMesh: a mesh and a material are needed");
        return;
    }
    Enqueue({mesh, material, matrix, layer, camera, submeshIndex, true});
}

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Vector3& position, const Quaternion& rotation,
                        const std::shared_ptr<Material>& material, int layer, Camera* camera, int submeshIndex) {
    DrawMesh(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()), material, layer, camera, submeshIndex);
}

void Graphics::Blit(Texture* source, RenderTexture* destination) { Blit(source, destination, *CopyMaterial()); }

void Graphics::Blit(Texture* source, RenderTexture* destination, Material& material, int /*pass*/) {
    RenderDevice::Blit(source, destination, material);
}

std::size_t Graphics::pendingDrawCount() { return Queue().size(); }

std::vector<Graphics::Queued> Graphics::TakeQueued() {
    std::vector<Queued> taken;
    // Swapping leaves the queue empty, so draws added while the taken batch is worked through wait
    // for the next TakeQueued.
    taken.swap(Queue());
    return taken;
}

void Graphics::Enqueue(Queued queued) {
    Queue().push_back(std::move(queued));
    RenderRegistry::EnsurePass();
}

}  // namespace engine

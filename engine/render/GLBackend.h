/*
 * Declares the OpenGL implementation of RenderBackend. Programs, mesh copies and texture copies
 * sit in three maps keyed by int, which own their entries through unique_ptr, while the current
 * target is a raw pointer that carries no ownership. The entry types are only forward-declared
 * here, so code that creates or destroys entries needs their full definitions.
 */
#pragma once
// Engine-internal: the OpenGL 3.3 core backend. Meshes, textures and render targets get
// GPU copies on first use (again when their version changes); batches draw instanced with
// one matrix per instance.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"

namespace engine {

class GLBackend final : public RenderBackend {
public:
    GLBackend();
    // Declared here and defined elsewhere, because destroying the maps needs the complete nested
    // types, which this header doesn't have.
    ~GLBackend() override;

    [[nodiscard]] const char* name() const override { return "OpenGL"; }
    void BeginFrame(int width, int height) override;
    void EndFrame() override;
    void SetTarget(RenderTexture* target) override;
    void SetViewport(const PixelRect& rect) override;
    void Clear(bool color, bool depth, const Color& value) override;
    void Draw(const DrawCall& call) override;
    void Blit(Texture* source, RenderTexture* destination, Material& material) override;
    bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) override;
    void ReleaseMesh(int instanceId) override;
    void ReleaseTexture(int instanceId) override;

    // Public, so that the free function CompileProgram can name Program and return one.
    struct Program;
    struct GpuMesh;
    struct GpuTexture;

private:
    Program& ProgramFor(ShaderProgram program);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureFor(const Texture* texture, const std::string& fallback);
    unsigned Framebuffer(RenderTexture* target);
    void ApplyState(const Material& material, bool depthTest);
    void SetMaterialUniforms(Program& program, const Material& material);
    void SetLights(Program& program, const LightSetup* lights);

    std::unordered_map<int, std::unique_ptr<Program>> _programs;
    std::unordered_map<int, std::unique_ptr<GpuMesh>> _meshes;
    std::unordered_map<int, std::unique_ptr<GpuTexture>> _textures;
    unsigned _instanceBuffer = 0;
    unsigned _emptyVao = 0;
    RenderTexture* _target = nullptr;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace engine

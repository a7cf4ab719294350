#pragma once
// The graphics device the render pass draws through: the OpenGL backend while a window is
// open, else the null backend, which draws nothing but keeps every call's state. Counts
// and records of each frame's calls serve tests, benches and the developer tools.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// Counts of one frame's calls.
struct RenderStats {
    int drawCalls = 0;        ///< Backend draw calls (one per batch).
    int instances = 0;        ///< Objects drawn (a batch draws many).
    std::size_t triangles = 0;
    int clears = 0;
    int blits = 0;
    int targetChanges = 0;
};

/// One recorded draw call.
struct DrawRecord {
    std::string mesh;
    std::string material;
    std::string shader;
    int submesh = 0;
    int instances = 0;
    bool toTexture = false;     ///< Drawn into a render texture, not the screen.
    bool scissored = false;
    Color color;                ///< The material's "_Color" (white when it has none).
    int localLights = 0;        ///< Point and spot lights shading the draw.
    Matrix4x4 firstMatrix;      ///< The first instance's object-to-world matrix.
    Bounds meshBounds;          ///< The mesh's box in its own space.
};

/// One recorded clear.
struct ClearRecord {
    bool color = false;
    bool depth = false;
    Color value;
    bool toTexture = false;
};

class RenderDevice {
public:
    /// The backend in use; the null backend unless a window installed another.
    [[nodiscard]] static RenderBackend& backend();
    [[nodiscard]] static bool isNull();
    /// Installs `backend` (the window does, once it has a GL context).
    static void UseBackend(std::unique_ptr<RenderBackend> backend);
    /// Installs the OpenGL 3.3 backend on the current GL context (the window does once it has one).
    static void UseGLBackend();
    /// Returns to the null backend (the window does when it closes).
    static void UseNullBackend();

    // The render pass's calls: counted, recorded, then passed to the backend.
    static void BeginFrame(int width, int height);
    static void EndFrame();
    static void SetTarget(RenderTexture* target);
    static void SetViewport(const PixelRect& rect);
    static void Clear(bool color, bool depth, const Color& value);
    static void Draw(const DrawCall& call);
    static void Blit(Texture* source, RenderTexture* destination, Material& material);
    static bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba);
    [[nodiscard]] static RenderTexture* currentTarget();

    /// The counts of the last finished frame, and of the frame being drawn.
    [[nodiscard]] static const RenderStats& lastFrameStats();
    [[nodiscard]] static const RenderStats& currentStats();
    /// Every draw and clear of the last finished frame, in call order.
    [[nodiscard]] static const std::vector<DrawRecord>& lastFrameDraws();
    [[nodiscard]] static const std::vector<ClearRecord>& lastFrameClears();
    /// Frames finished since start-up.
    [[nodiscard]] static int framesDrawn();
    /// Whether draws are recorded (always for the null backend; off by default for GL).
    static void recording(bool on);

    /// Used by assets' destructors.
    static void ReleaseMesh(int instanceId);
    static void ReleaseTexture(int instanceId);
};

}  // namespace engine

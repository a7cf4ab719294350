#pragma once
// Engine-internal: what the render pass asks of a graphics backend. The OpenGL backend
// draws; the null backend keeps each call's state for headless runs and tests.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

/// A pixel rectangle, origin at the bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The camera a batch is seen through.
struct DrawView {
    Matrix4x4 view = Matrix4x4::identity();        ///< World to camera (GL convention: looks down -z).
    Matrix4x4 projection = Matrix4x4::identity();  ///< Camera to clip space, depth -1..1.
    Vector3 cameraPosition;
};

/// The lights that shade lit materials.
struct LightSetup {
    static constexpr int kMaxPointLights = 4;
    struct Local {
        Vector3 position;
        float range = 10.0f;
        Color color;                   ///< Colour times intensity.
        Vector3 spotDirection;         ///< Zero for point lights.
        float spotCosOuter = -1.0f;    ///< Cosine of half the spot angle.
    };
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
    bool hasDirectional = false;
    Vector3 directionToLight{0, 1, 0};  ///< Unit vector pointing at the directional light.
    Color directionalColor;             ///< Colour times intensity.
    int localCount = 0;
    Local locals[kMaxPointLights];
};

/// One draw: a submesh with a material, once per instance matrix.
struct DrawCall {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    std::span<const Matrix4x4> instances;
    const DrawView* view = nullptr;
    const LightSetup* lights = nullptr;
    /// Draws only inside this pixel rectangle (UI masks).
    std::optional<PixelRect> scissor;
    /// False for screen-space UI, which ignores and keeps the depth buffer.
    bool depthTest = true;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    [[nodiscard]] virtual const char* name() const = 0;

    /// Starts a frame on a screen of `width` x `height` pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void EndFrame() = 0;
    /// Draws into `target` from now on; null for the screen.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual void SetViewport(const PixelRect& rect) = 0;
    virtual void Clear(bool color, bool depth, const Color& value) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    /// Draws `source` over the whole of `destination` (the screen when null) through
    /// `material`, whose "_MainTex" becomes `source`.
    virtual void Blit(Texture* source, RenderTexture* destination, Material& material) = 0;
    /// Reads pixels of `source` (the screen when null), rows from the bottom; false when
    /// the backend keeps no pixels.
    virtual bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) = 0;

    /// GPU copies of destroyed assets are let go.
    virtual void ReleaseMesh(int /*instanceId*/) {}
    virtual void ReleaseTexture(int /*instanceId*/) {}
};

}  // namespace engine

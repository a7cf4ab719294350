#pragma once
// Immediate-mode geometry: vertices given one by one between Begin and End, drawn with the
// material made current by Material::SetPass under the current matrix. Each block is drawn
// by every camera in the next render pass. Clear acts at once on the active render texture.

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int LINE_STRIP = 2;
    static constexpr int TRIANGLES = 4;
    static constexpr int TRIANGLE_STRIP = 5;
    static constexpr int QUADS = 7;

    static void PushMatrix();
    /// Restores the matrix of the matching PushMatrix; an unmatched pop is ignored.
    static void PopMatrix();
    static void LoadIdentity();
    static void MultMatrix(const Matrix4x4& matrix);
    /// The object-to-world matrix of the next blocks.
    [[nodiscard]] static Matrix4x4 modelview();

    /// Starts a block of `mode` (LINES, LINE_STRIP, TRIANGLES, TRIANGLE_STRIP or QUADS).
    static void Begin(int mode);
    static void Color(const engine::Color& color);
    static void TexCoord2(float u, float v);
    static void Vertex3(float x, float y, float z);
    static void Vertex(const Vector3& v) { Vertex3(v.x, v.y, v.z); }
    /// Ends the block and queues it; a block without a material (SetPass) is dropped.
    static void End();

    /// Clears the active render texture (the screen when none).
    static void Clear(bool clearDepth, bool clearColor, const engine::Color& backgroundColor, float depth = 1.0f);

    /// Used by Material::SetPass.
    static void UseMaterial(std::shared_ptr<Material> material);
};

}  // namespace engine

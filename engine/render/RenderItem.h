#pragma once
// Engine-internal: one thing to draw this frame, as renderers hand it to the render pass.

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;

struct RenderItem {
    // Laid out without gaps: 128 bytes, the size of two cache lines (it was 144).
    const Mesh* mesh = nullptr;          ///< Valid for this frame (renderers own their dynamic meshes).
    const Material* material = nullptr;
    Matrix4x4 matrix = Matrix4x4::identity();
    Bounds worldBounds;
    int submesh = 0;
    int layer = 0;
    bool cull = true;                    ///< False for geometry that is always drawn (immediate mode).
    const Camera* onlyCamera = nullptr;  ///< Null: every camera whose culling mask has the layer.
    Renderer* owner = nullptr;           ///< Told when a camera draws the item.
};

/// What renderers that build camera-facing geometry (particles, lines, trails) face.
struct FacingView {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

}  // namespace engine

/*
 * Builds small meshes from vertices given one at a time and queues each finished block for
 * drawing. One shared state holds the matrix stack, the current material, colour and texture
 * coordinate, and the open block's vertex lists. Begin opens a block, Vertex3 adds to it, and End
 * turns the lists into a mesh that goes to Graphics with the matrix of that moment. Clear bypasses
 * the queue and acts on the device directly.
 */
#include "engine/render/GL.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/math/Vector2.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// A `mode` of -1 means that no block is open. Colour, texture coordinate, matrix and material
// carry over from one block to the next.
struct ImmediateState {
    std::vector<Matrix4x4> stack;
    Matrix4x4 matrix = Matrix4x4::identity();
    std::shared_ptr<Material> material;
    int mode = -1;
    engine::Color color = engine::Color::white();
    Vector2 uv;
    std::vector<Vector3> positions;
    std::vector<engine::Color> colors;
    std::vector<Vector2> uvs;
};

ImmediateState& S() {
    static auto* state = new ImmediateState();
    return *state;
}

const bool s_registered = Statics::Register([] { S() = ImmediateState{}; });

// Turns the block's vertices into an index list of lines or triangles.
std::vector<std::uint32_t> Indices(int mode, std::uint32_t count, MeshTopology& topology) {
    std::vector<std::uint32_t> indices;
    topology = MeshTopology::Triangles;
    switch (mode) {
        case GL::LINES:
            topology = MeshTopology::Lines;
            // The bound is written as `i + 1 < count` because `count` is unsigned and `count - 1`
            // would wrap at 0. Leftover vertices are dropped: five vertices make two lines.
            for (std::uint32_t i = 0; i + 1 < count; i += 2) indices.insert(indices.end(), {i, i + 1});
            break;
        case GL::LINE_STRIP:
            topology = MeshTopology::Lines;
            for (std::uint32_t i = 0; i + 1 < count; ++i) indices.insert(indices.end(), {i, i + 1});
            break;
        case GL::TRIANGLES:
            for (std::uint32_t i = 0; i + 2 < count; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
            break;
        case GL::TRIANGLE_STRIP:
            for (std::uint32_t i = 0; i + 2 < count; ++i) {
                // Every second triangle of a strip swaps its first two vertices to keep the
                // winding the same: four vertices give (0, 1, 2) and (2, 1, 3).
                if (i % 2 == 0) indices.insert(indices.end(), {i, i + 1, i + 2});
                else indices.insert(indices.end(), {i + 1, i, i + 2});
            }
            break;
        case GL::QUADS:
            // Each quad is split along its first diagonal: vertices 0 to 3 give (0, 1, 2) and (0,
            // 2, 3).
            for (std::uint32_t i = 0; i + 3 < count; i += 4) indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
            break;
        // An unknown mode leaves the list empty, which makes End drop the block.
        default: break;
    }
    return indices;
}
}  // namespace

void GL::PushMatrix() { S().stack.push_back(S().matrix); }

void GL::PopMatrix() {
    ImmediateState& s = S();
    if (s.stack.empty()) return;
    s.matrix = s.stack.back();
    s.stack.pop_back();
}

void GL::LoadIdentity() { S().matrix = Matrix4x4::identity(); }
// The new matrix goes on the right of the current one, so the order of calls matters.
void GL::MultMatrix(const Matrix4x4& matrix) { S().matrix = S().matrix * matrix; }
Matrix4x4 GL::modelview() { return S().matrix; }

// Vertices of a block that was never ended are thrown away here; the current colour and texture
// coordinate stay.
void GL::Begin(int mode) {
    ImmediateState& s = S();
    s.mode = mode;
    s.positions.clear();
    s.colors.clear();
    s.uvs.clear();
}

void GL::Color(const engine::Color& color) { S().color = color; }
void GL::TexCoord2(float u, float v) { S().uv = {u, v}; }

// Each vertex takes the colour and texture coordinate current at this call, so those must be set
// before it. Pushing to all three lists keeps them the same length. Outside a block the vertex is
// ignored.
void GL::Vertex3(float x, float y, float z) {
    ImmediateState& s = S();
    if (s.mode < 0) return;
    s.positions.emplace_back(x, y, z);
    s.colors.push_back(s.color);
    s.uvs.push_back(s.uv);
}

void GL::End() {
    ImmediateState& s = S();
    const int mode = s.mode;
    // The block is closed before the early returns, so a dropped block doesn't stay open for later
    // vertices.
    s.mode = -1;
    if (!s.material || s.positions.empty()) return;
    MeshTopology topology;
    std::vector<std::uint32_t> indices = Indices(mode, static_cast<std::uint32_t>(s.positions.size()), topology);
    if (indices.empty()) return;
    // Each block needs its own mesh, since several blocks can wait in the queue at once.
    auto mesh = Mesh::Create("GL Immediate");
    mesh->MarkDynamic();
    mesh->vertices(std::move(s.positions));
    mesh->colors(std::move(s.colors));
    mesh->uv(std::move(s.uvs));
    mesh->SetIndices(std::move(indices), topology, 0);
    // The material is copied so later colour changes don't reach blocks already queued.
    Graphics::Enqueue({mesh, Material::Copy(*s.material), s.matrix, 0, nullptr, 0, false});
    // The lists were moved from, which leaves their contents unspecified; clearing makes them
    // empty for certain.
    s.positions.clear();
    s.colors.clear();
    s.uvs.clear();
}

void GL::Clear(bool clearDepth, bool clearColor, const engine::Color& backgroundColor, float /*depth*/) {
    RenderDevice::SetTarget(RenderTexture::active());
    RenderDevice::Clear(clearColor, clearDepth, backgroundColor);
}

// The material is shared until End copies it, so changes made to it before End still show in the
// block.
void GL::UseMaterial(std::shared_ptr<Material> material) { S().material = std::move(material); }

}  // namespace engine

#include "engine/gui/GuiGLRenderer.h"

#include <algorithm>
#include <span>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

struct GuiGLRenderer::Batch {
    const Texture* texture = nullptr;  // null: the atlas (text and solid quads)
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

namespace {

// Texture coordinates at a quad's left, right, top and bottom edges.
struct Edges {
    float left, right, top, bottom;
};

// Textures keep v = 0 at the image's bottom row; the atlas texture keeps the atlas's rows in
// order (first row at v = 0) and one white row after them, so its v values shrink a little.
Edges EdgesOf(const GuiQuad& quad, bool textured, int atlasRows) {
    if (textured) return {quad.uv.xMin(), quad.uv.xMax(), quad.uv.yMax(), quad.uv.yMin()};
    const float rows = static_cast<float>(atlasRows);
    if (quad.source == GuiQuad::Source::Atlas) {
        const float k = rows / (rows + 1.0f);
        return {quad.uv.xMin(), quad.uv.xMax(), quad.uv.yMin() * k, quad.uv.yMax() * k};
    }
    const float white = (rows + 0.5f) / (rows + 1.0f);
    return {0.5f, 0.5f, white, white};
}

// The quad's part inside its clip, with texture coordinates cut in step, so clipping costs no
// extra draw calls. Vertices go to GL's bottom-left origin.
void AddQuad(std::vector<Vector3>& positions, std::vector<Color>& colors, std::vector<Vector2>& uvs,
             std::vector<std::uint32_t>& indices, const GuiQuad& quad, const Edges& e, int screenHeight) {
    const Rect& r = quad.rect;
    const float x0 = std::max(r.xMin(), quad.clip.xMin()), x1 = std::min(r.xMax(), quad.clip.xMax());
    const float y0 = std::max(r.yMin(), quad.clip.yMin()), y1 = std::min(r.yMax(), quad.clip.yMax());
    if (x1 <= x0 || y1 <= y0 || r.width <= 0 || r.height <= 0) return;
    const float u0 = Mathf::LerpUnclamped(e.left, e.right, (x0 - r.x) / r.width);
    const float u1 = Mathf::LerpUnclamped(e.left, e.right, (x1 - r.x) / r.width);
    const float v0 = Mathf::LerpUnclamped(e.top, e.bottom, (y0 - r.y) / r.height);
    const float v1 = Mathf::LerpUnclamped(e.top, e.bottom, (y1 - r.y) / r.height);
    const float h = static_cast<float>(screenHeight);
    const auto first = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {{x0, h - y0, 0}, {x1, h - y0, 0}, {x1, h - y1, 0}, {x0, h - y1, 0}});
    uvs.insert(uvs.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    colors.insert(colors.end(), 4, quad.color);
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// The material holds the texture only for the draw; the GUI does not own its textures.
std::shared_ptr<Texture> Borrowed(const Texture* texture) {
    return std::shared_ptr<Texture>(std::shared_ptr<Texture>(), const_cast<Texture*>(texture));
}

}  // namespace

GuiGLRenderer::GuiGLRenderer() = default;
GuiGLRenderer::~GuiGLRenderer() = default;

void GuiGLRenderer::Draw(const GuiDrawList& list, const GuiAtlasImage& atlas) {
    _drawCalls = 0;
    const int width = list.screenWidth, height = list.screenHeight;
    if (list.quads.empty() || width <= 0 || height <= 0) return;
    UploadAtlas(atlas);
    RenderDevice::SetTarget(nullptr);
    RenderDevice::SetViewport({0, 0, width, height});
    Batch batch;
    for (const GuiQuad& quad : list.quads) {
        const bool textured = quad.source == GuiQuad::Source::Texture && quad.texture != nullptr;
        const Texture* texture = textured ? quad.texture : nullptr;
        if (texture != batch.texture) Flush(batch, width, height);
        batch.texture = texture;
        AddQuad(batch.positions, batch.colors, batch.uvs, batch.indices, quad, EdgesOf(quad, textured, _atlasRows), height);
    }
    Flush(batch, width, height);
    for (const auto& material : _materials) material->mainTexture(nullptr);
}

void GuiGLRenderer::UploadAtlas(const GuiAtlasImage& atlas) {
    const int width = std::max(1, atlas.width), rows = std::max(0, atlas.height);
    if (_atlas && _atlasVersion == atlas.version && _atlas->width() == width && _atlasRows == rows) return;
    if (!_atlas || _atlas->width() != width || _atlas->height() != rows + 1) {
        _atlas = Texture2D::Create(width, rows + 1, "GUI Atlas");
        // Glyphs sit on whole pixels at their own size, so nearest sampling keeps them crisp.
        _atlas->filterMode(FilterMode::Point);
        _atlas->wrapMode(TextureWrapMode::Clamp);
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows + 1), Color32(255, 255, 255, 255));
    const std::size_t covered = std::min(atlas.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < covered; ++i) pixels[i].a = atlas.pixels[i];
    // A short image (bad data) leaves the rest of the atlas rows transparent, not white.
    for (std::size_t i = covered; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(rows); ++i) pixels[i].a = 0;
    _atlas->SetPixels32(std::move(pixels));
    _atlasVersion = atlas.version;
    _atlasRows = rows;
}

void GuiGLRenderer::Flush(Batch& batch, int screenWidth, int screenHeight) {
    if (batch.indices.empty()) return;
    const auto slot = static_cast<std::size_t>(_drawCalls);
    if (slot >= _meshes.size()) {
        _meshes.push_back(Mesh::Create("GUI Batch"));
        _meshes.back()->MarkDynamic();
        _materials.push_back(Material::Create(Shader::Find("UI/Default"), "GUI"));
    }
    Mesh& mesh = *_meshes[slot];
    mesh.Clear();
    mesh.vertices(std::move(batch.positions));
    mesh.colors(std::move(batch.colors));
    mesh.uv(std::move(batch.uvs));
    mesh.SetIndices(std::move(batch.indices), MeshTopology::Triangles, 0);
    Material& material = *_materials[slot];
    material.mainTexture(batch.texture != nullptr ? Borrowed(batch.texture) : _atlas);

    DrawView view;
    view.view = Matrix4x4::Scale({1, 1, -1});
    view.projection = Matrix4x4::Ortho(0, static_cast<float>(screenWidth), 0, static_cast<float>(screenHeight), -1.0f, 1.0f);
    const Matrix4x4 model = Matrix4x4::identity();
    DrawCall call;
    call.mesh = &mesh;
    call.material = &material;
    call.instances = std::span<const Matrix4x4>(&model, 1);
    call.view = &view;
    call.depthTest = false;  // over everything, keeping the depth buffer as the scene left it
    RenderDevice::Draw(call);
    ++_drawCalls;
    batch = Batch{};
}

void GuiGLBackend::Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) {
    DrawListGuiBackend::Submit(commands, screenWidth, screenHeight);
    _renderer.Draw(drawList(), atlas());
}

}  // namespace engine

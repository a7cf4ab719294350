#pragma once
// The geometry a graphic hands the canvas: vertices in the graphic's local space and
// triangles over them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Texture;

struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv;
};

class VertexHelper {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
        _sections.clear();
    }
    /// Geometry added from now on draws with `texture` instead of the graphic's main texture.
    void BeginSection(std::shared_ptr<Texture> texture) { _sections.push_back({_indices.size(), std::move(texture)}); }
    [[nodiscard]] int currentVertCount() const { return static_cast<int>(_vertices.size()); }
    [[nodiscard]] int currentIndexCount() const { return static_cast<int>(_indices.size()); }
    /// Adds a vertex and returns its index.
    std::uint32_t AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        _vertices.push_back({position, color, uv});
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { _indices.insert(_indices.end(), {a, b, c}); }
    /// Adds the quad bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex (&quad)[4]) {
        const std::uint32_t first = static_cast<std::uint32_t>(_vertices.size());
        for (const UIVertex& v : quad) _vertices.push_back(v);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    [[nodiscard]] const std::vector<UIVertex>& vertices() const { return _vertices; }
    [[nodiscard]] std::vector<UIVertex>& vertices() { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return _indices; }

    /// A run of indices drawn with one texture, from `firstIndex` to the next section.
    struct Section {
        std::size_t firstIndex = 0;
        std::shared_ptr<Texture> texture;
    };
    /// Empty when all of the geometry uses the graphic's main texture.
    [[nodiscard]] const std::vector<Section>& sections() const { return _sections; }

private:
    std::vector<Section> _sections;
    std::vector<UIVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace engine

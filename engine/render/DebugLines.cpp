/*
 * Collects coloured line segments in one shared list and turns them into a single dynamic line
 * mesh per frame. Debug and gizmo calls both end in Add, which stores the line and has the render
 * registry ensure its pass. SubmitFrame rebuilds the mesh, queues it with Graphics and only then
 * drops lines that have run out, so a line is queued at least once however short its duration.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

// A line with `oneFrame` set goes after its first submit, whatever `until` holds.
struct Line {
    Vector3 start, end;
    Color color;
    float until = 0.0f;   // game time after which it goes
    bool oneFrame = true;
};

// The mesh and material are made on first use and kept between frames. Both must be reset
// together, because BuildMesh tests only the mesh before making the pair.
struct LinesState {
    std::vector<Line> lines;
    Color gizmoColor = Color::white();
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

LinesState& S() {
    static auto* state = new LinesState();
    return *state;
}

const bool s_registered = Statics::Register([] {
    LinesState& s = S();
    s.lines.clear();
    s.gizmoColor = Color::white();
    s.mesh.reset();
    s.material.reset();
});

void Add(Line line) {
    S().lines.push_back(line);
    RenderRegistry::EnsurePass();
}

// Refills the one mesh with two vertices per line: three lines give six positions, six colours and
// the indices 0 to 5.
void BuildMesh(LinesState& s) {
    if (s.mesh == nullptr) {
        s.mesh = Mesh::Create("DebugLines");
        s.mesh->MarkDynamic();
        // Drawn in vertex colours: the material stays white.
        s.material = Material::Create(Shader::Find("Debug/FlatColor"), "DebugLines");
    }
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    positions.reserve(s.lines.size() * 2);
    colors.reserve(s.lines.size() * 2);
    indices.reserve(s.lines.size() * 2);
    for (const Line& l : s.lines) {
        // Taken before the push, the size is the index of the vertex about to be added; the second
        // line gets 2 and 3.
        indices.push_back(static_cast<std::uint32_t>(positions.size()));
        positions.push_back(l.start);
        indices.push_back(static_cast<std::uint32_t>(positions.size()));
        positions.push_back(l.end);
        colors.push_back(l.color);
        colors.push_back(l.color);
    }
    s.mesh->Clear();
    s.mesh->vertices(std::move(positions));
    s.mesh->colors(std::move(colors));
    s.mesh->SetIndices(std::move(indices), MeshTopology::Lines, 0);
}

}  // namespace

// With game time 10 and duration 2, `until` is 12: the first submit at or after 12 still queues
// the line, then removes it.
void DebugLines::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    Add({start, end, color, Time::time() + duration, duration <= 0.0f});
}

std::size_t DebugLines::pendingCount() { return S().lines.size(); }

void DebugLines::SubmitFrame() {
    LinesState& s = S();
    if (s.lines.empty()) return;
    BuildMesh(s);
    Graphics::Queued queued;
    queued.mesh = s.mesh;
    queued.material = s.material;
    queued.matrix = Matrix4x4::identity();
    queued.cull = false;  // lines span the world; the box test would only cost
    Graphics::Enqueue(std::move(queued));
    const float now = Time::time();
    std::erase_if(s.lines, [now](const Line& l) { return l.oneFrame || l.until <= now; });
}

Color Gizmos::color() { return S().gizmoColor; }
void Gizmos::color(const Color& value) { S().gizmoColor = value; }
// The colour is copied into the line, so a later change of gizmo colour leaves waiting lines as
// they are.
void Gizmos::DrawLine(const Vector3& from, const Vector3& to) { Add({from, to, S().gizmoColor, 0.0f, true}); }

}  // namespace engine

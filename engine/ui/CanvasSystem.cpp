#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIChanges.h"

namespace engine {

namespace {

// [SECTION] State ----------------------------------------------------------------------

struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // the graphic's material with the batch's texture
    std::optional<Rect> clip;            // in the root canvas's local space
};

struct Segment {
    int sortingOrder = 0;
    std::vector<Batch> batches;
};

// One active object below a root canvas with the UI components the canvas reads from it,
// looked up once and kept while the objects and their components stay as they are.
struct Node {
    const SceneObject* object = nullptr;
    int instanceId = 0;  // tells a new object at a freed address apart
    std::uint32_t componentsVersion = 0;
    int parent = -1;  // the parent's node; -1 for the canvas's own object
    Canvas* nested = nullptr;  // the object's first canvas (below the root only)
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    RectTransform* rect = nullptr;
    std::uint32_t groupsBegin = 0, groupsEnd = 0;      // into Tree::groups, in component order
    std::uint32_t graphicsBegin = 0, graphicsEnd = 0;  // into Tree::graphics, in component order
};

struct Tree {
    std::vector<Node> nodes;  // depth first, the canvas's own object first
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    // What a relayout waits for: which objects, below which parents, in which order, with
    // how many components. Nodes that still match the hierarchy hash the same.
    std::uint64_t structure = 0;
};

}  // namespace

// What the system keeps for one canvas; the canvas holds a pointer to it (CanvasSystem::CacheOf).
struct CanvasCache {
    std::vector<Segment> segments;
    std::uint64_t structure = 0;
    bool fading = false;
    std::vector<std::shared_ptr<Mesh>> meshes;  // reused across rebuilds
    // By the base material's instance id: a material made where a freed one was is another.
    std::map<std::pair<int, const Texture*>, std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;  // kept alive while batches use them
    Tree tree;
    CanvasScaler* scaler = nullptr;
    std::uint32_t scalerVersion = 0;  // the components version the scaler was looked up in
};

namespace {

struct Drawable {
    const Segment* segment;
    Matrix4x4 model;
    bool depthTest;
};

class Drawer final : public CanvasDrawer {
public:
    void PrepareCanvases() override { CanvasSystem::Prepare(); }
    void DrawForCamera(const Camera& camera, const DrawView& view) override;
    void DrawOverlays(int width, int height) override;

private:
    std::vector<Drawable> _drawables;  // kept across frames
};

// What a graphic draws with, as its place in the hierarchy decides.
struct Entry {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool visible = true;
    bool blocksRaycasts = true;
    int node = 0;       // the graphic's object
    int clipNode = -1;  // the innermost mask above the graphic; -1 when none
};

// What passes down from an object to the objects below it.
struct Flow {
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    int clipNode = -1;
};

// Working lists of one pass over the canvases, kept across frames so the per-frame passes
// allocate nothing once they have grown.
struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<Entry> entries;
    std::vector<Flow> flows;
    std::vector<int> clipParents;
    std::vector<Matrix4x4> relative;
    std::vector<std::optional<Rect>> clips;
};

struct SystemState {
    std::vector<Canvas*> canvases;
    std::unordered_map<const Canvas*, CanvasCache> caches;
    int rebuilds = 0;
    bool drawerInstalled = false;
    Drawer drawer;
    std::uint64_t fontGeneration = 0;
    std::vector<CanvasSystem::RaycastEntry> raycastEntries;
    std::vector<std::unique_ptr<Scratch>> scratch;  // one per pass in progress
    std::size_t passes = 0;
};

SystemState& S() {
    static auto* state = new SystemState();
    return *state;
}

const bool s_registered = Statics::Register([] {
    SystemState& s = S();
    CanvasSystem::DropCaches();
    s.rebuilds = 0;
    s.drawerInstalled = false;
    s.raycastEntries.clear();
});

// The scratch of one pass; a pass started inside another (a canvas forced up to date from
// a graphic's own code) gets lists of its own.
class ScratchLease {
public:
    ScratchLease() {
        SystemState& s = S();
        if (s.passes == s.scratch.size()) s.scratch.push_back(std::make_unique<Scratch>());
        _scratch = s.scratch[s.passes++].get();
    }
    ~ScratchLease() { --S().passes; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *_scratch; }

private:
    Scratch* _scratch;
};

// [SECTION] Walking a canvas -----------------------------------------------------------

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Hash(std::uint64_t& h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

// Walks the active objects below `object` in the order the tree holds them; false at the
// first object that is not where the tree has it (joined, left, moved, or its components
// changed).
bool Scan(const SceneObject& object, int parent, const Tree& tree, std::size_t& index) {
    if (!object.activeInHierarchy()) return true;
    if (index >= tree.nodes.size()) return false;
    const Node& node = tree.nodes[index];
    if (node.object != &object || node.instanceId != object.GetInstanceID() || node.componentsVersion != object.componentsVersion() ||
        node.parent != parent) {
        return false;
    }
    const int self = static_cast<int>(index++);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (!Scan(*object.child(i), self, tree, index)) return false;
    }
    return true;
}

template <typename T>
std::uint32_t Append(const SceneObject& object, std::vector<T*>& out) {
    for (T* component : object.GetComponents<T>()) out.push_back(component);
    return static_cast<std::uint32_t>(out.size());
}

// Looks up the UI components of every active object below `object`.
void Gather(const SceneObject& object, int parent, Tree& tree) {
    if (!object.activeInHierarchy()) return;
    Node node;
    node.object = &object;
    node.instanceId = object.GetInstanceID();
    node.componentsVersion = object.componentsVersion();
    node.parent = parent;
    if (parent >= 0) node.nested = object.GetComponent<Canvas>();
    node.mask = object.GetComponent<Mask>();
    node.rectMask = object.GetComponent<RectMask2D>();
    node.rect = dynamic_cast<RectTransform*>(&object.transform());
    node.groupsBegin = static_cast<std::uint32_t>(tree.groups.size());
    node.groupsEnd = Append(object, tree.groups);
    node.graphicsBegin = static_cast<std::uint32_t>(tree.graphics.size());
    node.graphicsEnd = Append(object, tree.graphics);
    Hash(tree.structure, reinterpret_cast<std::uintptr_t>(&object));
    Hash(tree.structure, static_cast<std::uint64_t>(node.instanceId));
    Hash(tree.structure, static_cast<std::uint64_t>(parent + 1));
    Hash(tree.structure, object.componentCount());
    const int self = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(node);
    for (std::size_t i = 0; i < object.childCount(); ++i) Gather(*object.child(i), self, tree);
}

// Checks the tree against the objects below `canvas` and finds it again when they differ.
// Returns the structure hash.
std::uint64_t EnsureTree(const Canvas& canvas, Tree& tree) {
    std::size_t index = 0;
    if (Scan(canvas.sceneObject(), -1, tree, index) && index == tree.nodes.size()) return tree.structure;
    tree.nodes.clear();
    tree.groups.clear();
    tree.graphics.clear();
    tree.structure = 0;
    Gather(canvas.sceneObject(), -1, tree);
    return tree.structure;
}

constexpr int kNotAMask = -2;

// Lists every active, enabled graphic below `canvas` in draw order, with what its groups,
// masks and nested canvases give it. `s.clipParents[n]` is the next mask above mask node n
// (-1 for none), kNotAMask for nodes that do not clip.
void ListEntries(const Canvas& canvas, const Tree& tree, Scratch& s) {
    s.entries.clear();
    s.flows.resize(tree.nodes.size());
    s.clipParents.assign(tree.nodes.size(), kNotAMask);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node& node = tree.nodes[i];
        Flow flow = node.parent < 0 ? Flow{canvas.sortingOrder(), 1.0f, true, -1} : s.flows[static_cast<std::size_t>(node.parent)];
        if (node.nested != nullptr && node.nested->enabled() && node.nested->overrideSorting()) flow.sortingOrder = node.nested->sortingOrder();
        for (std::uint32_t g = node.groupsBegin; g < node.groupsEnd; ++g) {
            const CanvasGroup* group = tree.groups[g];
            if (!group->isActiveAndEnabled()) continue;
            flow.alpha = group->ignoreParentGroups() ? group->alpha() : flow.alpha * group->alpha();
            flow.blocksRaycasts = group->ignoreParentGroups() ? group->blocksRaycasts() : flow.blocksRaycasts && group->blocksRaycasts();
        }
        const bool maskOn = node.mask != nullptr && node.mask->isActiveAndEnabled();
        const bool masks = maskOn || (node.rectMask != nullptr && node.rectMask->isActiveAndEnabled());
        for (std::uint32_t g = node.graphicsBegin; g < node.graphicsEnd; ++g) {
            Graphic* graphic = tree.graphics[g];
            if (!graphic->isActiveAndEnabled()) continue;
            const bool visible = !(maskOn && !node.mask->showMaskGraphic());
            s.entries.push_back({graphic, flow.sortingOrder, flow.alpha, visible, flow.blocksRaycasts, static_cast<int>(i), flow.clipNode});
        }
        if (masks && node.rect != nullptr) {
            s.clipParents[i] = flow.clipNode;
            flow.clipNode = static_cast<int>(i);
        }
        s.flows[i] = flow;
    }
    std::stable_sort(s.entries.begin(), s.entries.end(), [](const Entry& a, const Entry& b) { return a.sortingOrder < b.sortingOrder; });
}

// Each object's matrix into the root canvas's space, as the product of the local poses
// between them: it holds whatever the root's own pose is (a hidden bubble scaled to zero).
void RelativeMatrices(const Tree& tree, std::vector<Matrix4x4>& out) {
    out.resize(tree.nodes.size());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node& node = tree.nodes[i];
        if (node.parent < 0) {
            out[i] = Matrix4x4::identity();
            continue;
        }
        const Transform& t = node.object->transform();
        out[i] = out[static_cast<std::size_t>(node.parent)] * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    }
}

// The clip rectangle of every mask node, in the root canvas's space.
void ClipRects(const Tree& tree, const std::vector<Matrix4x4>& relative, const std::vector<int>& clipParents,
               std::vector<std::optional<Rect>>& out) {
    out.assign(tree.nodes.size(), std::nullopt);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        if (clipParents[i] == kNotAMask) continue;
        Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
        for (const Vector3& c : tree.nodes[i].rect->GetLocalCorners()) {
            const Vector3 local = relative[i].MultiplyPoint3x4(c);
            lo = Vector2::Min(lo, {local.x, local.y});
            hi = Vector2::Max(hi, {local.x, local.y});
        }
        const int above = clipParents[i];
        out[i] = Intersect(above >= 0 ? out[static_cast<std::size_t>(above)] : std::nullopt, Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
    }
}

// [SECTION] Building geometry ----------------------------------------------------------

std::shared_ptr<Material> BatchMaterial(CanvasCache& cache, const std::shared_ptr<Material>& base, const std::shared_ptr<Texture>& texture) {
    auto& slot = cache.materials[{base->GetInstanceID(), texture.get()}];
    if (!slot) {
        slot = Material::Copy(*base);
        slot->mainTexture(texture);
        cache.textures.push_back(texture);
    }
    return slot;
}

struct BatchBuilder {
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

void Flush(CanvasCache& cache, Segment& segment, BatchBuilder& builder, const std::shared_ptr<Material>& material,
           const std::optional<Rect>& clip, std::size_t& meshIndex) {
    if (builder.indices.empty()) return;
    if (meshIndex >= cache.meshes.size()) {
        cache.meshes.push_back(Mesh::Create("UI Batch"));
        cache.meshes.back()->MarkDynamic();
    }
    const std::shared_ptr<Mesh>& mesh = cache.meshes[meshIndex++];
    mesh->Clear();
    mesh->vertices(std::move(builder.positions));
    mesh->colors(std::move(builder.colors));
    mesh->uv(std::move(builder.uvs));
    mesh->SetIndices(std::move(builder.indices), MeshTopology::Triangles, 0);
    segment.batches.push_back({mesh, material, clip});
    builder = BatchBuilder{};
}

void Rebuild(CanvasCache& cache, Scratch& scratch) {
    ++S().rebuilds;
    cache.segments.clear();
    cache.fading = false;
    RelativeMatrices(cache.tree, scratch.relative);
    ClipRects(cache.tree, scratch.relative, scratch.clipParents, scratch.clips);
    const std::vector<Entry>& entries = scratch.entries;
    std::size_t meshIndex = 0;
    BatchBuilder builder;
    std::shared_ptr<Material> current;
    std::optional<Rect> currentClip;
    for (const Entry& e : entries) {
        if (cache.segments.empty() || cache.segments.back().sortingOrder != e.sortingOrder) {
            if (!cache.segments.empty()) Flush(cache, cache.segments.back(), builder, current, currentClip, meshIndex);
            cache.segments.push_back({e.sortingOrder, {}});
            current = nullptr;
        }
        Graphic& g = *e.graphic;
        const VertexHelper& geometry = g.Geometry();
        cache.fading = cache.fading || g.fading();
        if (!e.visible || e.alpha <= 0.0f || geometry.currentIndexCount() == 0) continue;
        const Matrix4x4& m = scratch.relative[static_cast<std::size_t>(e.node)];
        const std::optional<Rect>& clip = e.clipNode >= 0 ? scratch.clips[static_cast<std::size_t>(e.clipNode)] : std::nullopt;
        Color tint = g.tint();
        tint.a *= e.alpha;
        const auto& sections = geometry.sections();
        const std::size_t sectionCount = std::max<std::size_t>(1, sections.size());
        for (std::size_t s = 0; s < sectionCount; ++s) {
            const std::shared_ptr<Texture> texture = sections.empty() ? g.mainTexture() : sections[s].texture;
            const std::size_t from = sections.empty() ? 0 : sections[s].firstIndex;
            const std::size_t to = sections.empty() || s + 1 == sections.size() ? geometry.indices().size() : sections[s + 1].firstIndex;
            if (from >= to) continue;
            const std::shared_ptr<Material> material = BatchMaterial(cache, g.material(), texture ? texture : g.mainTexture());
            if (material != current || clip != currentClip) {
                Flush(cache, cache.segments.back(), builder, current, currentClip, meshIndex);
                current = material;
                currentClip = clip;
            }
            // Vertices are copied per section; a section's indices refer into the whole list.
            const auto first = static_cast<std::uint32_t>(builder.positions.size());
            for (const UIVertex& v : geometry.vertices()) {
                builder.positions.push_back(m.MultiplyPoint3x4(v.position));
                builder.colors.push_back(v.color * tint);
                builder.uvs.push_back(v.uv);
            }
            for (std::size_t i = from; i < to; ++i) builder.indices.push_back(first + geometry.indices()[i]);
        }
    }
    if (!cache.segments.empty()) Flush(cache, cache.segments.back(), builder, current, currentClip, meshIndex);
}

// [SECTION] Drawing --------------------------------------------------------------------

PixelRect Scissor(const Rect& clip, const Matrix4x4& model, const DrawView& view, const Rect& viewport) {
    const Matrix4x4 mvp = view.projection * view.view * model;
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    const Vector3 corners[4] = {{clip.xMin(), clip.yMin(), 0}, {clip.xMin(), clip.yMax(), 0}, {clip.xMax(), clip.yMax(), 0}, {clip.xMax(), clip.yMin(), 0}};
    for (const Vector3& c : corners) {
        const Vector4 p = mvp * Vector4(c.x, c.y, c.z, 1.0f);
        if (p.w == 0.0f) continue;
        const Vector2 px(viewport.x + (p.x / p.w + 1.0f) * 0.5f * viewport.width, viewport.y + (p.y / p.w + 1.0f) * 0.5f * viewport.height);
        lo = Vector2::Min(lo, px);
        hi = Vector2::Max(hi, px);
    }
    const int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
    return {x0, y0, std::max(0, static_cast<int>(std::ceil(hi.x)) - x0), std::max(0, static_cast<int>(std::ceil(hi.y)) - y0)};
}

void DrawAll(std::vector<Drawable>& drawables, const DrawView& view, const Rect& viewport) {
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const Drawable& a, const Drawable& b) { return a.segment->sortingOrder < b.segment->sortingOrder; });
    for (const Drawable& d : drawables) {
        for (const Batch& batch : d.segment->batches) {
            DrawCall call;
            call.mesh = batch.mesh.get();
            call.material = batch.material.get();
            call.instances = std::span<const Matrix4x4>(&d.model, 1);
            call.view = &view;
            call.depthTest = d.depthTest;
            if (batch.clip) call.scissor = Scissor(*batch.clip, d.model, view, viewport);
            RenderDevice::Draw(call);
        }
    }
}

bool DrawsOverScreen(const Canvas& canvas) {
    return canvas.renderMode() == RenderMode::ScreenSpaceOverlay ||
           (canvas.renderMode() == RenderMode::ScreenSpaceCamera && canvas.worldCamera() == nullptr);
}

void Drawer::DrawForCamera(const Camera& camera, const DrawView& view) {
    std::vector<Drawable>& drawables = _drawables;
    drawables.clear();
    for (Canvas* canvas : S().canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        const bool mine = canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera() == &camera;
        const bool world = canvas->renderMode() == RenderMode::WorldSpace && (camera.cullingMask() & (1 << canvas->sceneObject().layer())) != 0;
        if (!mine && !world) continue;
        const Matrix4x4 model = canvas->transform().localToWorldMatrix();
        for (const Segment& segment : CanvasSystem::CacheOf(*canvas).segments) drawables.push_back({&segment, model, true});
    }
    if (!drawables.empty()) DrawAll(drawables, view, camera.pixelRect());
}

void Drawer::DrawOverlays(int width, int height) {
    std::vector<Drawable>& drawables = _drawables;
    drawables.clear();
    for (Canvas* canvas : S().canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas() || !DrawsOverScreen(*canvas)) continue;
        const Matrix4x4 model = canvas->transform().localToWorldMatrix();
        for (const Segment& segment : CanvasSystem::CacheOf(*canvas).segments) drawables.push_back({&segment, model, false});
    }
    if (drawables.empty()) return;
    DrawView view;
    view.view = Matrix4x4::Scale({1, 1, -1});
    view.projection = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10000.0f, 10000.0f);
    DrawAll(drawables, view, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace

// [SECTION] CanvasSystem ---------------------------------------------------------------

void CanvasSystem::Add(Canvas& canvas) {
    SystemState& s = S();
    if (std::find(s.canvases.begin(), s.canvases.end(), &canvas) == s.canvases.end()) s.canvases.push_back(&canvas);
    if (!s.drawerInstalled) {
        s.drawerInstalled = true;
        RenderPipeline::SetCanvasDrawer(&s.drawer);
    }
}

void CanvasSystem::Remove(Canvas& canvas) {
    SystemState& s = S();
    std::erase(s.canvases, &canvas);
    s.caches.erase(&canvas);
    canvas._cache = nullptr;
}

const std::vector<Canvas*>& CanvasSystem::canvases() { return S().canvases; }

void CanvasSystem::DropCaches() {
    SystemState& s = S();
    for (auto& [canvas, cache] : s.caches) const_cast<Canvas*>(canvas)->_cache = nullptr;
    s.caches.clear();
}

CanvasCache& CanvasSystem::CacheOf(Canvas& canvas) {
    // The map owns the caches (its elements stay where they are); the canvas keeps a pointer
    // so the passes of a frame find it without a look-up each.
    if (canvas._cache == nullptr) canvas._cache = &S().caches[&canvas];
    return *canvas._cache;
}

int CanvasSystem::rebuildCount() { return S().rebuilds; }

void CanvasSystem::Prepare() {
    SystemState& s = S();
    ScratchLease lease;
    Scratch& scratch = *lease;
    std::vector<Canvas*>& canvases = scratch.canvases;
    canvases = s.canvases;  // scalers may enable others
    if (Font::anyAtlasGeneration() != s.fontGeneration) {
        // A font atlas started again: every text's atlas coordinates are stale.
        s.fontGeneration = Font::anyAtlasGeneration();
        for (Canvas* canvas : canvases) canvas->dirty = true;
    }
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas() || canvas->rectTransform() == nullptr) continue;
        CanvasCache* cache = &CacheOf(*canvas);
        if (cache->scalerVersion != canvas->sceneObject().componentsVersion()) {
            cache->scaler = canvas->GetComponent<CanvasScaler>();
            cache->scalerVersion = canvas->sceneObject().componentsVersion();
        }
        if (CanvasScaler* scaler = cache->scaler; scaler != nullptr && scaler->isActiveAndEnabled()) scaler->Handle();
        canvas->DriveRootRect();
        cache = &CacheOf(*canvas);
        const std::uint64_t structure = EnsureTree(*canvas, cache->tree);
        const bool relayout = structure != cache->structure;
        if (relayout) {
            // Objects joined, left, moved in the hierarchy or changed activity: place every
            // rectangle from its anchors again (a re-parent may not have said so).
            canvas->rectTransform()->ForceUpdateRectTransforms();
            cache->structure = structure;
            EnsureTree(*canvas, cache->tree);
        }
        if (!relayout && !canvas->dirty && !cache->fading) continue;
        canvas->dirty = false;
        ListEntries(*canvas, cache->tree, scratch);
        Rebuild(*cache, scratch);
    }
}

const std::vector<CanvasSystem::RaycastEntry>& CanvasSystem::RaycastTargets() {
    SystemState& s = S();
    ScratchLease lease;
    Scratch& scratch = *lease;
    s.raycastEntries.clear();
    int index = 0;  // draw order across canvases, which draw in list order
    for (Canvas* canvas : s.canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas() || canvas->rectTransform() == nullptr) continue;
        Tree& tree = CacheOf(*canvas).tree;
        EnsureTree(*canvas, tree);
        // Most canvases (bubbles over heads) hold nothing rays can hit: they only count.
        int drawn = 0;
        bool targets = false;
        for (const Graphic* graphic : tree.graphics) {
            if (!graphic->isActiveAndEnabled()) continue;
            ++drawn;
            targets = targets || graphic->raycastTarget();
        }
        if (!targets) {
            index += drawn;
            continue;
        }
        ListEntries(*canvas, tree, scratch);
        for (const Entry& e : scratch.entries) {
            if (!e.graphic->raycastTarget() || !e.blocksRaycasts) {
                ++index;
                continue;
            }
            RaycastEntry& r = s.raycastEntries.emplace_back();
            r.graphic = e.graphic;
            r.rootCanvas = canvas;
            r.sortingOrder = e.sortingOrder;
            r.drawIndex = index++;
            r.blocksRaycasts = e.blocksRaycasts;
            // Outermost mask first.
            for (int n = e.clipNode; n >= 0; n = scratch.clipParents[static_cast<std::size_t>(n)]) {
                r.clippers.insert(r.clippers.begin(), tree.nodes[static_cast<std::size_t>(n)].rect);
            }
        }
    }
    return s.raycastEntries;
}

}  // namespace engine

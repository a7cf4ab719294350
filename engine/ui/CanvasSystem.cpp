#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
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

struct CanvasCache {
    std::vector<Segment> segments;
    std::uint64_t structure = 0;
    bool fading = false;
    std::vector<std::shared_ptr<Mesh>> meshes;  // reused across rebuilds
    std::map<std::pair<const Material*, const Texture*>, std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;  // kept alive while batches use them
};

class Drawer final : public CanvasDrawer {
public:
    void PrepareCanvases() override { CanvasSystem::Prepare(); }
    void DrawForCamera(const Camera& camera, const DrawView& view) override;
    void DrawOverlays(int width, int height) override;
};

struct SystemState {
    std::vector<Canvas*> canvases;
    std::unordered_map<const Canvas*, CanvasCache> caches;
    int rebuilds = 0;
    bool drawerInstalled = false;
    Drawer drawer;
    std::uint64_t fontGeneration = 0;
};

SystemState& S() {
    static auto* state = new SystemState();
    return *state;
}

const bool s_registered = Statics::Register([] {
    SystemState& s = S();
    s.caches.clear();
    s.rebuilds = 0;
    s.drawerInstalled = false;
});

// [SECTION] Walking a canvas -----------------------------------------------------------

struct Context {
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    std::vector<RectTransform*> clippers;
};

struct Entry {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool visible = true;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    std::vector<RectTransform*> clippers;
};

Rect RectInRoot(const RectTransform& rect, const RectTransform& root) {
    const auto corners = rect.GetWorldCorners();
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (const Vector3& c : corners) {
        const Vector3 local = root.InverseTransformPoint(c);
        lo = Vector2::Min(lo, {local.x, local.y});
        hi = Vector2::Max(hi, {local.x, local.y});
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Hash(std::uint64_t& h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

void Walk(SceneObject& object, const RectTransform& root, Context context, bool isRoot, std::vector<Entry>& out,
          std::uint64_t& structure) {
    if (!object.activeInHierarchy()) return;
    Hash(structure, reinterpret_cast<std::uintptr_t>(&object));
    Hash(structure, object.componentCount());
    if (!isRoot) {
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested != nullptr && nested->enabled() && nested->overrideSorting()) {
            context.sortingOrder = nested->sortingOrder();
        }
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        context.alpha = group->ignoreParentGroups() ? group->alpha() : context.alpha * group->alpha();
        context.blocksRaycasts = group->ignoreParentGroups() ? group->blocksRaycasts() : context.blocksRaycasts && group->blocksRaycasts();
    }
    const Mask* mask = object.GetComponent<Mask>();
    const bool masks = (mask != nullptr && mask->isActiveAndEnabled()) ||
                       (object.GetComponent<RectMask2D>() != nullptr && object.GetComponent<RectMask2D>()->isActiveAndEnabled());
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->isActiveAndEnabled()) continue;
        Entry e{graphic, context.sortingOrder, context.alpha, true, context.blocksRaycasts, context.clip, context.clippers};
        if (mask != nullptr && mask->isActiveAndEnabled() && !mask->showMaskGraphic()) e.visible = false;
        out.push_back(std::move(e));
    }
    if (masks) {
        if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) {
            context.clip = Intersect(context.clip, RectInRoot(*rt, root));
            context.clippers.push_back(rt);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), root, context, false, out, structure);
}

std::vector<Entry> Entries(Canvas& canvas, std::uint64_t& structure) {
    std::vector<Entry> entries;
    structure = 0;
    const RectTransform* root = canvas.rectTransform();
    if (root == nullptr) return entries;
    Context context;
    context.sortingOrder = canvas.sortingOrder();
    Walk(canvas.sceneObject(), *root, context, true, entries, structure);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sortingOrder < b.sortingOrder; });
    return entries;
}

// [SECTION] Building geometry ----------------------------------------------------------

std::shared_ptr<Material> BatchMaterial(CanvasCache& cache, const std::shared_ptr<Material>& base, const std::shared_ptr<Texture>& texture) {
    auto& slot = cache.materials[{base.get(), texture.get()}];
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

void Rebuild(Canvas& canvas, CanvasCache& cache, const std::vector<Entry>& entries) {
    ++S().rebuilds;
    cache.segments.clear();
    cache.fading = false;
    const RectTransform& root = *canvas.rectTransform();
    const Matrix4x4 toRoot = root.worldToLocalMatrix();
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
        const Matrix4x4 m = toRoot * g.transform().localToWorldMatrix();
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
            if (material != current || e.clip != currentClip) {
                Flush(cache, cache.segments.back(), builder, current, currentClip, meshIndex);
                current = material;
                currentClip = e.clip;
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

struct Drawable {
    const Segment* segment;
    Matrix4x4 model;
    bool depthTest;
};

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
    std::vector<Drawable> drawables;
    for (Canvas* canvas : S().canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        const bool mine = canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera() == &camera;
        const bool world = canvas->renderMode() == RenderMode::WorldSpace && (camera.cullingMask() & (1 << canvas->sceneObject().layer())) != 0;
        if (!mine && !world) continue;
        const Matrix4x4 model = canvas->transform().localToWorldMatrix();
        for (const Segment& segment : S().caches[canvas].segments) drawables.push_back({&segment, model, true});
    }
    if (!drawables.empty()) DrawAll(drawables, view, camera.pixelRect());
}

void Drawer::DrawOverlays(int width, int height) {
    std::vector<Drawable> drawables;
    for (Canvas* canvas : S().canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas() || !DrawsOverScreen(*canvas)) continue;
        const Matrix4x4 model = canvas->transform().localToWorldMatrix();
        for (const Segment& segment : S().caches[canvas].segments) drawables.push_back({&segment, model, false});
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
}

const std::vector<Canvas*>& CanvasSystem::canvases() { return S().canvases; }
int CanvasSystem::rebuildCount() { return S().rebuilds; }

void CanvasSystem::Prepare() {
    SystemState& s = S();
    const std::vector<Canvas*> canvases = s.canvases;  // scalers may enable others
    if (Font::anyAtlasGeneration() != s.fontGeneration) {
        // A font atlas started again: every text's atlas coordinates are stale.
        s.fontGeneration = Font::anyAtlasGeneration();
        for (Canvas* canvas : canvases) canvas->dirty = true;
    }
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas() || canvas->rectTransform() == nullptr) continue;
        if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler != nullptr && scaler->isActiveAndEnabled()) scaler->Handle();
        canvas->DriveRootRect();
        CanvasCache& cache = s.caches[canvas];
        std::uint64_t structure = 0;
        std::vector<Entry> entries = Entries(*canvas, structure);
        const bool relayout = structure != cache.structure;
        if (relayout) {
            // Objects joined, left, moved in the hierarchy or changed activity: place every
            // rectangle from its anchors again (a re-parent may not have said so).
            canvas->rectTransform()->ForceUpdateRectTransforms();
            cache.structure = structure;
            entries = Entries(*canvas, structure);
        }
        if (!relayout && !canvas->dirty && !cache.fading) continue;
        canvas->dirty = false;
        Rebuild(*canvas, cache, entries);
    }
}

std::vector<CanvasSystem::RaycastEntry> CanvasSystem::RaycastEntries() {
    std::vector<RaycastEntry> result;
    int index = 0;  // draw order across canvases, which draw in list order
    for (Canvas* canvas : S().canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        std::uint64_t structure = 0;
        for (Entry& e : Entries(*canvas, structure)) {
            result.push_back({e.graphic, canvas, e.sortingOrder, index++, e.blocksRaycasts, std::move(e.clippers)});
        }
    }
    return result;
}

}  // namespace engine

/*
 * Turns the scene into one frame of device calls. Renderers, outlines and queued immediate meshes
 * are first gathered into one item list that all cameras share. Each base camera, lowest depth
 * first, then culls that list, sorts what is left and draws it in instanced batches, followed by
 * its image effects and its overlay cameras. Screen canvases come last. The lists live in one
 * state object and the sort keys point into the item list, so nothing may add items once cameras
 * start drawing.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Instances per draw call: large enough that 10k shared boxes take a handful of calls.
constexpr std::size_t kMaxInstancesPerCall = 1024;

// What the per-camera sorts compare, copied beside each item so a comparison reads no item.
// The sorts see the same comparisons in the same order as on the items themselves, so the
// order they produce is the same.
struct OpaqueKey {
    int queue;
    int submesh;
    const Material* material;
    const Mesh* mesh;
    // Points into FrameState::items; growing that list would leave it dangling.
    const RenderItem* item;
};

struct TransparentKey {
    int queue;
    // Squared distance from the eye to the centre of the item's box, which sorts the same as the
    // distance itself and needs no root.
    float eyeDistance;
    const RenderItem* item;
};

// Lists of the pass kept across frames, so a frame allocates nothing once they have grown.
struct FrameState {
    // Not owned. Null means there is no canvas work, and each use checks for it.
    CanvasDrawer* canvases = nullptr;
    std::vector<RenderItem> items;
    std::vector<Graphics::Queued> queued;  // keeps immediate meshes alive for the frame
    std::vector<Renderer*> renderers;
    std::vector<OpaqueKey> opaqueKeys;
    std::vector<TransparentKey> transparentKeys;
    // Holds the batch being built. The draw call refers to this storage, so it is valid only until
    // the next batch clears it.
    std::vector<Matrix4x4> matrices;
    std::vector<const Camera*> bases;
};

FrameState& S() {
    static auto* state = new FrameState();
    return *state;
}

// Drops the raw pointers and the references to queued meshes. The lists not named here are
// refilled before they are read, so their leftovers do no harm.
const bool s_registered = Statics::Register([] {
    FrameState& s = S();
    s.canvases = nullptr;
    s.items.clear();
    s.queued.clear();
});

// [SECTION] Lights ---------------------------------------------------------------------

LightSetup GatherLights(const Vector3& cameraPosition) {
    LightSetup setup;
    setup.ambient = RenderSettings::ambientLight();
    // Below zero, so a directional light of intensity 0 can still be picked. On a tie the light
    // registered first stays, as the comparison is strict.
    float brightest = -1.0f;
    std::vector<std::pair<float, const Light*>> locals;
    for (const Light* light : RenderRegistry::lights()) {
        if (!light->isActiveAndEnabled()) continue;
        const Color c = light->color() * light->intensity();
        if (light->type() == LightType::Directional) {
            if (light->intensity() > brightest) {
                brightest = light->intensity();
                setup.hasDirectional = true;
                setup.directionToLight = -light->transform().forward();
                setup.directionalColor = c;
            }
            continue;
        }
        // Measured from the camera, not from each object, so all items a camera draws share the
        // same set of local lights.
        locals.emplace_back(Vector3::Distance(light->transform().position(), cameraPosition), light);
    }
    std::sort(locals.begin(), locals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, light] : locals) {
        // With a pixel light count of 2, the two lights nearest the camera are used. The minimum
        // also keeps the index inside the fixed `locals` array when the setting is higher.
        if (setup.localCount >= std::min(LightSetup::kMaxPointLights, QualitySettings::pixelLightCount())) break;
        LightSetup::Local& local = setup.locals[setup.localCount++];
        local.position = light->transform().position();
        local.range = light->range();
        local.color = light->color() * light->intensity();
        if (light->type() == LightType::Spot) {
            local.spotDirection = light->transform().forward();
            // Half the angle, in radians: a 60 degree spot gives cos(30 degrees) = 0.866. Point
            // lights keep the default of -1.
            local.spotCosOuter = std::cos(light->spotAngle() * 0.5f * 3.14159265f / 180.0f);
        }
    }
    return setup;
}

// [SECTION] Collection -----------------------------------------------------------------

FacingView Facing() {
    // One pose serves the whole frame, so camera-facing geometry turns to the main camera even
    // where another camera draws it. The first registered camera stands in when there is no main
    // one, then the default pose.
    const Camera* camera = Camera::main();
    if (camera == nullptr && !RenderRegistry::cameras().empty()) camera = RenderRegistry::cameras().front();
    if (camera == nullptr) return {};
    return {camera->transform().position(), camera->transform().rotation()};
}

void CollectFrame(const FacingView& facing) {
    FrameState& s = S();
    s.items.clear();
    // Copy: a renderer's frame work may enable or disable others.
    std::vector<Renderer*>& renderers = s.renderers;
    renderers = RenderRegistry::renderers();
    for (Renderer* r : renderers) {
        // Cleared for disabled renderers too, so none keeps last frame's mark. DrawSorted sets it
        // again once a camera draws one of the renderer's items.
        r->MarkVisible(false);
        if (r->isActiveAndEnabled()) r->PrepareFrame(facing);
    }
    // Starts only when all frame work is done, and reads the registry again instead of the copy,
    // so changes made to it by PrepareFrame count in this frame.
    for (Renderer* r : RenderRegistry::renderers()) {
        if (r->isActiveAndEnabled()) r->CollectItems(s.items, facing);
    }
    // Runs once the renderers' items are in the list and before the queued meshes join it, so it
    // is never handed those.
    Outline::AddHulls(s.items);
    DebugLines::SubmitFrame();
    // Taken after DebugLines::SubmitFrame, so that anything it queues is drawn this frame and not
    // the next.
    s.queued = Graphics::TakeQueued();
    for (const Graphics::Queued& q : s.queued) {
        RenderItem item;
        // Raw pointers borrowed from `s.queued`, which must stay untouched until the frame has
        // been drawn.
        item.mesh = q.mesh.get();
        item.submesh = q.submesh;
        item.material = q.material.get();
        item.matrix = q.matrix;
        item.worldBounds = TransformBounds(q.matrix, q.mesh->bounds());
        item.cull = q.cull;
        item.layer = q.layer;
        item.onlyCamera = q.camera;
        s.items.push_back(item);
    }
}

// [SECTION] Drawing --------------------------------------------------------------------

bool SameBatch(const RenderItem& a, const RenderItem& b) {
    // Compares what a draw call fixes for all its instances; only the matrix may differ. Materials
    // are compared by address, so two equal copies do not share a batch.
    return a.material == b.material && a.mesh == b.mesh && a.submesh == b.submesh;
}

// Draws the items in the order of `keys` (sorted keys, each with its item).
template <typename Key>
void DrawSorted(const std::vector<Key>& keys, const DrawView& view, const LightSetup& lights) {
    FrameState& s = S();
    std::size_t i = 0;
    while (i < keys.size()) {
        s.matrices.clear();
        const RenderItem& first = *keys[i].item;
        std::size_t j = i;
        // Extends the batch over neighbouring equal items: 2500 alike become calls of 1024, 1024
        // and 452. The first item matches itself, so each round takes at least one and the outer
        // loop ends.
        while (j < keys.size() && SameBatch(first, *keys[j].item) && s.matrices.size() < kMaxInstancesPerCall) {
            const RenderItem& item = *keys[j].item;
            s.matrices.push_back(item.matrix);
            if (item.owner != nullptr) item.owner->MarkVisible(true);
            ++j;
        }
        DrawCall call;
        call.mesh = first.mesh;
        call.submesh = first.submesh;
        call.material = first.material;
        // Refers to the matrices without copying them.
        call.instances = s.matrices;
        call.view = &view;
        call.lights = &lights;
        RenderDevice::Draw(call);
        i = j;
    }
}

void DrawScene(const Camera& camera, const DrawView& view, const LightSetup& lights) {
    FrameState& s = S();
    // Projection times view yields planes in world space, so the items' world boxes can be tested
    // as they are.
    const auto planes = FrustumPlanes(view.projection * view.view);
    std::vector<OpaqueKey>& opaqueKeys = s.opaqueKeys;
    std::vector<TransparentKey>& transparentKeys = s.transparentKeys;
    opaqueKeys.clear();
    transparentKeys.clear();
    const Vector3 eye = view.cameraPosition;
    const int mask = camera.cullingMask();
    for (const RenderItem& item : s.items) {
        // Keeping the low five bits holds the shift within 0 to 31: layer 33 tests bit 1.
        if ((mask & (1 << (item.layer & 31))) == 0) continue;
        // Comes on top of the mask: an item tied to one camera is still skipped if that camera's
        // mask lacks its layer.
        if (item.onlyCamera != nullptr && item.onlyCamera != &camera) continue;
        if (item.cull && !BoxInPlanes(planes, item.worldBounds)) continue;
        // The sort keys once per item, not once per comparison.
        const int queue = item.material->renderQueue();
        // This boundary decides the sort: queue 2499 is grouped for batching, queue 2500 is
        // ordered by distance.
        if (queue >= 2500) {
            transparentKeys.push_back({queue, (item.worldBounds.center() - eye).sqrMagnitude(), &item});
        } else {
            opaqueKeys.push_back({queue, item.submesh, item.material, item.mesh, &item});
        }
    }
    // Brings equal material, mesh and submesh together, which DrawSorted needs to merge them.
    // Comparing addresses is enough for grouping, but the order between groups within a queue
    // carries no meaning.
    std::sort(opaqueKeys.begin(), opaqueKeys.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.submesh < b.submesh;
    });
    // Farthest first within a queue, so nearer surfaces blend over those behind. Being stable, it
    // keeps items at equal distance in collection order. Only items that end up as neighbours
    // share a batch.
    std::stable_sort(transparentKeys.begin(), transparentKeys.end(), [](const TransparentKey& a, const TransparentKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.eyeDistance > b.eyeDistance;
    });
    DrawSorted(opaqueKeys, view, lights);
    DrawSorted(transparentKeys, view, lights);
}

PixelRect ToPixels(const Rect& r) {
    // Rounds each value to the nearest pixel, halves away from zero: 959.5 becomes 960.
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
            static_cast<int>(std::lround(r.height))};
}

void ClearFor(const Camera& camera, bool isBase) {
    if (!isBase) {
        // An overlay camera keeps the colours below it but drops their depth, so its items are not
        // hidden by what the base camera drew. Its own clear flags are not consulted.
        RenderDevice::Clear(false, true, Color::clear());
        return;
    }
    switch (camera.clearFlags()) {
        // A skybox camera is cleared to its background colour, just like a solid one.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: RenderDevice::Clear(true, true, camera.backgroundColor()); break;
        case CameraClearFlags::Depth: RenderDevice::Clear(false, true, Color::clear()); break;
        case CameraClearFlags::Nothing: break;
    }
}

void RenderCamera(const Camera& camera, RenderTexture* target, const PixelRect& viewport, bool isBase) {
    // The target is bound first, because the viewport and the clear that follow are meant for it.
    RenderDevice::SetTarget(target);
    RenderDevice::SetViewport(viewport);
    ClearFor(camera, isBase);
    const DrawView view = RenderPipeline::ViewOf(camera);
    const LightSetup lights = GatherLights(view.cameraPosition);
    DrawScene(camera, view, lights);
    // After the scene and with the same view, while this camera's target is still bound.
    if (S().canvases != nullptr) S().canvases->DrawForCamera(camera, view);
}

std::vector<ImageEffect*> EffectsOf(const Camera& camera) {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : camera.sceneObject().GetComponents<ImageEffect>()) {
        if (e->isActiveAndEnabled()) effects.push_back(e);
    }
    return effects;
}

// Chains the effects, each reading what the one before wrote: three effects go image, first
// temporary, second temporary, final target. With an empty list nothing would reach the final
// target, so RenderStack calls this only when there is an effect.
void RunEffects(const std::vector<ImageEffect*>& effects, RenderTexture* image, RenderTexture* finalTarget) {
    RenderTexture* source = image;
    std::vector<RenderTexture*> temporaries;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* destination = finalTarget;
        if (!last) {
            destination = RenderTexture::GetTemporary(image->width(), image->height(), 0);
            temporaries.push_back(destination);
        }
        effects[i]->OnRenderImage(source, destination);
        source = destination;
    }
    // Released only after the loop, since each temporary is still the source of the following
    // effect.
    for (RenderTexture* t : temporaries) RenderTexture::ReleaseTemporary(t);
}

void RenderStack(const Camera& base) {
    RenderTexture* target = base.targetTexture().get();
    const PixelRect viewport = ToPixels(base.pixelRect());
    const std::vector<ImageEffect*> effects = EffectsOf(base);
    // A reduced resolution scale draws the screen's cameras smaller and stretches the image up.
    const float scale = target == nullptr ? std::clamp(QualitySettings::resolutionScale(), 0.25f, 1.0f) : 1.0f;
    if (effects.empty() && scale >= 1.0f) {
        RenderCamera(base, target, viewport, true);
    } else {
        // Rounding could reach 0 for a tiny viewport; at least one pixel is kept.
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.width) * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.height) * scale)));
        RenderTexture* image = RenderTexture::GetTemporary(w, h, 24);
        // The viewport starts at 0, 0 because the image holds this camera's rectangle alone,
        // wherever that lies on the target.
        RenderCamera(base, image, {0, 0, image->width(), image->height()}, true);
        if (effects.empty()) {
            Graphics::Blit(image, target);
        } else {
            RunEffects(effects, image, target);
        }
        RenderTexture::ReleaseTemporary(image);
    }
    const Vector2 size = target != nullptr ? Vector2(static_cast<float>(target->width()), static_cast<float>(target->height()))
                                           : Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Overlays draw straight to the target after the effects and the upscaling, so they stay at
    // full resolution and the base camera's effects do not touch them.
    for (const Ref<Camera>& ref : base.cameraStack()) {
        const Camera* overlay = ref.get();
        // Stack entries may be null or switched off. A base camera listed here is skipped too,
        // since BaseCameras already gives it a stack of its own.
        if (overlay == nullptr || !overlay->isActiveAndEnabled() || overlay->renderType() != CameraRenderType::Overlay) continue;
        const Rect r = overlay->rect();
        // The rectangle is a share of the whole target: x 0.5 and width 0.5 on a 1920 wide screen
        // give pixels 960 to 1920.
        RenderCamera(*overlay, target, ToPixels({r.x * size.x, r.y * size.y, r.width * size.x, r.height * size.y}), false);
    }
}

const std::vector<const Camera*>& BaseCameras() {
    std::vector<const Camera*>& bases = S().bases;
    bases.clear();
    for (const Camera* camera : RenderRegistry::cameras()) {
        if (camera->isActiveAndEnabled() && camera->renderType() == CameraRenderType::Base) bases.push_back(camera);
    }
    // Higher depths draw later and so on top; equal depths keep registry order. The returned list
    // is shared and is refilled by the next call.
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return bases;
}

}  // namespace

void RenderPipeline::SetCanvasDrawer(CanvasDrawer* drawer) {
    // The drawer is not owned, so it must outlive its use here or be replaced with null first.
    S().canvases = drawer;
    RenderRegistry::EnsurePass();
}

DrawView RenderPipeline::ViewOf(const Camera& camera) {
    DrawView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.cameraPosition = camera.transform().position();
    return view;
}

void RenderPipeline::Install() { RenderRegistry::EnsurePass(); }

void RenderPipeline::RenderFrame() {
    FrameState& s = S();
    const int width = Screen::width(), height = Screen::height();
    RenderDevice::BeginFrame(width, height);
    CollectFrame(Facing());
    if (s.canvases != nullptr) s.canvases->PrepareCanvases();
    const std::vector<const Camera*>& bases = BaseCameras();
    // With no base camera nothing else would clear the screen, so it is made black before the
    // overlays are drawn.
    if (bases.empty()) {
        RenderDevice::SetTarget(nullptr);
        RenderDevice::SetViewport({0, 0, width, height});
        RenderDevice::Clear(true, true, Color::black());
    }
    for (const Camera* base : bases) RenderStack(*base);
    // The last stack may have ended on a texture or a partial viewport; screen overlays need the
    // whole screen.
    RenderDevice::SetTarget(nullptr);
    RenderDevice::SetViewport({0, 0, width, height});
    if (s.canvases != nullptr) s.canvases->DrawOverlays(width, height);
    RenderDevice::EndFrame();
    // Items go before the queued meshes they point to, and no pointer is kept into the next frame.
    // Both lists keep their storage.
    s.items.clear();
    s.queued.clear();
}

}  // namespace engine

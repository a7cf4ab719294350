/*
 * Finds the enabled canvases above an object, marks the topmost one dirty when something under it
 * changes, and fits a root canvas's rectangle to the screen or its camera. Setters store their
 * value, then mark the root through UIChanges::RectChanged, refit through DriveRootRect, or both;
 * CanvasSystem::Prepare later reads dirty and rebuilds the geometry. Canvases and rect transforms
 * each keep a memo of the chain above them. All canvases share s_canvasGeneration, which creating,
 * destroying, enabling or disabling one raises, so that a canvas's memo is checked again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIChanges.h"

namespace engine {

// _scaleFactor is not listed, so it stays at 1 until scaleFactor() sets it.
struct CanvasFields {
    static void Describe(TypeBuilder<Canvas>& type) {
        type.Base<Behaviour>()
            .Field("_renderMode", &Canvas::_renderMode)
            .Field("_worldCamera", &Canvas::_worldCamera)
            .Field("_planeDistance", &Canvas::_planeDistance)
            .Field("_sortingOrder", &Canvas::_sortingOrder)
            .Field("_overrideSorting", &Canvas::_overrideSorting)
            .Field("_referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
    }
};

ISLE_REGISTER_TYPE(Canvas, "engine.Canvas") { CanvasFields::Describe(type); }

// [SECTION] UIChanges ------------------------------------------------------------------

namespace {

// Compares the parent chain with the memo link by link. The instance id tells apart a new object
// at a reused address, and the components version catches a canvas added or removed. An empty memo
// never matches, since the object itself needs a link.
bool SameLinks(const SceneObject& object, const std::vector<CanvasChainMemo::Link>& links) {
    std::size_t i = 0;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent(), ++i) {
        if (i == links.size()) return false;
        const CanvasChainMemo::Link& link = links[i];
        if (link.object != o || link.instanceId != o->GetInstanceID() || link.componentsVersion != o->componentsVersion()) return false;
    }
    // Links left over mean the chain has become shorter, for example after a move nearer to the
    // root.
    return i == links.size();
}

}  // namespace

std::uint64_t UIChanges::s_canvasGeneration = 0;

// Disabled canvases are recorded too: Found asks for enabled() on every call, so switching one on
// or off needs no new links.
UIChanges::CanvasChain UIChanges::ChainOf(const SceneObject& object, CanvasChainMemo& memo) {
    if (!SameLinks(object, memo.links)) {
        memo.links.clear();
        memo.canvasLinks.clear();
        for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
            Canvas* canvas = o->GetComponent<Canvas>();
            // Taken before the link is pushed, so the size is the index that link is about to get.
            if (canvas != nullptr) memo.canvasLinks.push_back(static_cast<std::uint32_t>(memo.links.size()));
            memo.links.push_back({o, o->GetInstanceID(), o->componentsVersion(), canvas});
        }
    }
    return Found(memo);
}

// Links run from the object upwards, so the first enabled canvas is the nearest and the last one
// the topmost. With canvases at links 0, 2 and 4 and the one at 2 disabled, nearest is link 0,
// while nearestAbove and topmost are link 4.
UIChanges::CanvasChain UIChanges::Found(const CanvasChainMemo& memo) {
    CanvasChain found;
    for (const std::uint32_t i : memo.canvasLinks) {
        Canvas* canvas = memo.links[i].canvas;
        if (!canvas->enabled()) continue;
        if (found.nearest == nullptr) found.nearest = canvas;
        // Link 0 is the object itself, which does not count as above.
        if (i > 0 && found.nearestAbove == nullptr) found.nearestAbove = canvas;
        found.topmost = canvas;
    }
    return found;
}

// Skips the walk up the parents while the transform, its world pose version, the object's
// components and the canvas generation are those of the last check.
UIChanges::CanvasChain UIChanges::ChainOf(const Canvas& canvas) {
    if (!canvas._chain) canvas._chain = std::make_unique<CanvasChainMemo>();
    CanvasChainMemo& memo = *canvas._chain;
    const Transform& transform = canvas.transform();
    const std::uint32_t pose = transform.worldPoseVersion();
    const std::uint32_t components = canvas.sceneObject().componentsVersion();
    if (memo.checkedTransform == &transform && memo.checkedPose == pose && memo.checkedComponents == components &&
        memo.checkedCanvases == s_canvasGeneration) {
        return Found(memo);
    }
    const CanvasChain found = ChainOf(canvas.sceneObject(), memo);
    // Stamped only once the links are up to date, so a later match vouches for them.
    memo.checkedTransform = &transform;
    memo.checkedPose = pose;
    memo.checkedComponents = components;
    memo.checkedCanvases = s_canvasGeneration;
    return found;
}

// Has no stamps: each call walks the parents to compare links, but looks up components only when
// they differ.
UIChanges::CanvasChain UIChanges::ChainOf(const RectTransform& rect) {
    if (!rect._canvases) rect._canvases = std::make_unique<CanvasChainMemo>();
    return ChainOf(rect.sceneObject(), *rect._canvases);
}

// The object's own canvas counts. A plain transform has no memo, so this looks up a component on
// each object until it finds an enabled canvas.
Canvas* UIChanges::CanvasOf(const Transform& transform) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) return ChainOf(*rect).nearest;
    for (const SceneObject* object = &transform.sceneObject(); object != nullptr; object = object->parent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) return canvas;
    }
    return nullptr;
}

// Goes on to the top without stopping, so the last enabled canvas found wins.
Canvas* UIChanges::RootCanvasOf(const Transform& transform) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) return ChainOf(*rect).topmost;
    Canvas* root = nullptr;
    for (const SceneObject* object = &transform.sceneObject(); object != nullptr; object = object->parent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) root = canvas;
    }
    return root;
}

// Only the root is marked because CanvasSystem::Prepare builds root canvases alone, with
// everything below them. Without an enabled canvas above, nothing happens.
void UIChanges::RectChanged(Transform& transform) {
    if (Canvas* root = RootCanvasOf(transform)) root->dirty = true;
}

void UIChanges::PoseChanged(Transform& transform) {
    // A root canvas builds its geometry in its own space and draws it with its own pose, so
    // moving, turning or scaling the root itself (a bubble facing the camera) keeps it.
    Canvas* root = RootCanvasOf(transform);
    // A nested canvas that moves still marks the root, as its graphics are baked into the root's
    // geometry.
    if (root != nullptr && &root->transform() != &transform) root->dirty = true;
}

void UIChanges::GraphicChanged(Transform& transform) { RectChanged(transform); }

// [SECTION] Canvas ---------------------------------------------------------------------

Canvas::Canvas() { ++UIChanges::s_canvasGeneration; }
// The canvas system keeps raw pointers, so the canvas must leave its list before the memory goes.
// Removing one that already left does nothing.
Canvas::~Canvas() {
    ++UIChanges::s_canvasGeneration;
    CanvasSystem::Remove(*this);
}

// DriveRootRect and CanvasSystem::Prepare pass over a canvas without a RectTransform.
void Canvas::Awake() {
    if (dynamic_cast<RectTransform*>(&transform()) == nullptr) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    ++UIChanges::s_canvasGeneration;
    CanvasSystem::Add(*this);
    dirty = true;
    if (isRootCanvas()) DriveRootRect();
    // For a nested canvas this reaches the root, whose geometry holds its graphics and sorting
    // order.
    UIChanges::RectChanged(transform());
}

void Canvas::OnDisable() {
    ++UIChanges::s_canvasGeneration;
    CanvasSystem::Remove(*this);
    UIChanges::RectChanged(transform());
}

// Switching to world space leaves the last size and pose in place, as DriveRootRect returns at
// once in that mode.
void Canvas::renderMode(RenderMode value) {
    _renderMode = value;
    dirty = true;
    DriveRootRect();
}

void Canvas::worldCamera(Camera* value) {
    _worldCamera = value;
    DriveRootRect();
}

// Changes only the scale and position of a camera-space root; its size in canvas units does not
// depend on the distance.
void Canvas::planeDistance(float value) {
    _planeDistance = value;
    DriveRootRect();
}

// Sorting orders are baked into the root's segments, so a new one needs a rebuild.
void Canvas::sortingOrder(int value) {
    if (value == _sortingOrder) return;
    _sortingOrder = value;
    UIChanges::RectChanged(transform());
}

void Canvas::overrideSorting(bool value) {
    _overrideSorting = value;
    UIChanges::RectChanged(transform());
}

void Canvas::scaleFactor(float value) {
    // DriveRootRect divides by the factor, so zero and negative values are dropped and the old one
    // stays. CanvasScaler calls this each frame; an unchanged factor must not cause a rebuild.
    if (value <= 0.0f || value == _scaleFactor) return;
    _scaleFactor = value;
    // Text lays out at the scaled pixel size; the root's new scale alone would not say so.
    UIChanges::RectChanged(transform());
    DriveRootRect();
}

void Canvas::referencePixelsPerUnit(float value) {
    if (value == _referencePixelsPerUnit) return;
    _referencePixelsPerUnit = value;
    UIChanges::RectChanged(transform());  // sprites size themselves by it
}

// Disabled canvases do not count, so a nested canvas becomes a root while all those above it are
// off.
bool Canvas::isRootCanvas() const { return UIChanges::ChainOf(*this).nearestAbove == nullptr; }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = UIChanges::ChainOf(*this).topmost;
    // No topmost canvas means this one and all above it are disabled; the caller still gets a
    // canvas.
    return root != nullptr ? root : const_cast<Canvas*>(this);
}

RectTransform* Canvas::rectTransform() const {
    // Asked several times a frame for every canvas; a new transform changes the components version.
    const std::uint32_t version = sceneObject().componentsVersion();
    if (version != _rectVersion) {
        _rect = dynamic_cast<RectTransform*>(&transform());
        _rectVersion = version;
    }
    return _rect;
}

// The root's mode and camera decide; those set on a nested canvas are not read.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->_renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->_worldCamera.get();
        case RenderMode::WorldSpace: return root->_worldCamera ? root->_worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() { CanvasSystem::Prepare(); }
const std::vector<Canvas*>& Canvas::all() { return CanvasSystem::canvases(); }

// A camera-space canvas without a camera is fitted like an overlay. On a 1920 x 1080 screen with
// factor 1.5 the rectangle is 1280 x 720 units, scaled by 1.5 and centred at (960, 540).
void Canvas::DriveRootRect() {
    if (_renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !isRootCanvas()) return;
    const Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.get() : nullptr;
    Vector2 pixels(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (camera != nullptr) pixels = camera->pixelRect().size();
    rt->anchorMin(Vector2::zero());
    rt->anchorMax(Vector2::zero());
    // The centred pivot lets the positions below be the middle of the screen or of the camera's
    // view.
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta(pixels / _scaleFactor);
    // Only changed values are written: every write marks the canvas for rebuild.
    auto place = [rt](const Vector3& scale, const Quaternion& rotation, const Vector3& position) {
        if (rt->localScale() != scale) rt->localScale(scale);
        if (rt->rotation() != rotation) rt->rotation(rotation);
        if (rt->position() != position) rt->position(position);
    };
    if (camera == nullptr) {
        place(Vector3(_scaleFactor, _scaleFactor, 1.0f), Quaternion::identity(), Vector3(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f));
        return;
    }
    // Fill the camera's view at the plane distance: one canvas unit covers as many world
    // units as one scaled pixel does there.
    const float distance = _planeDistance;
    // At distance 100 with a 60 degree field of view the visible height is 2 * 100 * tan(30°),
    // about 115.5 world units.
    const float worldHeight = camera->orthographic() ? camera->orthographicSize() * 2.0f
                                                     : 2.0f * distance * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // The size was divided by the scale factor, so multiplying by it here keeps the view filled
    // whatever the factor. A view of zero height gets scale 1 instead of a division by zero.
    const float unit = pixels.y > 0.0f ? worldHeight / pixels.y * _scaleFactor : 1.0f;
    place(Vector3(unit, unit, unit), camera->transform().rotation(),
          camera->transform().position() + camera->transform().forward() * distance);
}

}  // namespace engine

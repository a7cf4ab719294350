#pragma once
// The root of a UI: it draws the graphics below it over the screen (overlay), in front of a
// camera (camera space) or in the world (world space), in the order of its sorting order and
// of the hierarchy. A canvas below another canvas is part of it unless it overrides sorting.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;
class RectTransform;
struct CanvasCache;
struct CanvasChainMemo;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
public:
    [[nodiscard]] RenderMode renderMode() const { return _renderMode; }
    void renderMode(RenderMode value);
    /// The camera of a camera-space canvas, and the event camera of a world-space canvas.
    [[nodiscard]] Camera* worldCamera() const { return _worldCamera.get(); }
    void worldCamera(Camera* value);
    /// Distance of a camera-space canvas in front of its camera. [Usual: 100]
    [[nodiscard]] float planeDistance() const { return _planeDistance; }
    void planeDistance(float value);
    /// Order among canvases: higher draws later, on top. [Usual: 0]
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int value);
    /// A nested canvas sorts by its own order instead of its parent's.
    [[nodiscard]] bool overrideSorting() const { return _overrideSorting; }
    void overrideSorting(bool value);
    /// Canvas units per screen pixel's worth of scale; the canvas scaler sets it. [Usual: 1]
    [[nodiscard]] float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float value);
    /// Pixels per unit of sprites that fit one canvas unit. [Usual: 100]
    [[nodiscard]] float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void referencePixelsPerUnit(float value);

    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas* rootCanvas() const;
    [[nodiscard]] RectTransform* rectTransform() const;
    /// The camera pointer events on this canvas are seen through: null for overlay canvases
    /// (and camera-space canvases without a camera), the main camera for world-space ones
    /// without a camera of their own.
    [[nodiscard]] Camera* eventCamera() const;

    /// Lays out every canvas and brings its geometry up to date now.
    static void ForceUpdateCanvases();
    /// Every enabled canvas, in the order they were enabled.
    [[nodiscard]] static const std::vector<Canvas*>& all();

    Canvas();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    // Used by the canvas system.
    /// Sizes and places a root canvas's rectangle for its render mode and the screen.
    void DriveRootRect();
    bool dirty = true;

private:
    friend struct CanvasFields;
    friend class UIChanges;
    friend class CanvasSystem;
    CanvasCache* _cache = nullptr;  // the canvas system's, while the canvas is enabled
    mutable std::unique_ptr<CanvasChainMemo> _chain;  // the canvases above, for isRootCanvas and rootCanvas
    mutable RectTransform* _rect = nullptr;           // rectTransform(), while the components stay as they are
    mutable std::uint32_t _rectVersion = 0;
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
};

}  // namespace engine

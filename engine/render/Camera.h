#pragma once
// A camera: the view the scene is drawn from, its projection, what it clears, which
// layers it sees, where it draws (the screen or a render texture), its stack of overlay
// cameras, and the conversions between world, viewport and screen points.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
/// A base camera clears and draws; an overlay camera draws on top of the base camera whose
/// stack lists it, clearing only depth.
enum class CameraRenderType { Base = 0, Overlay = 1 };
/// Extra buffers a camera makes (flags).
enum DepthTextureMode : int { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureNormals = 2 };

class Camera final : public Behaviour {
public:
    /// The first enabled camera tagged "MainCamera"; null when none.
    [[nodiscard]] static Camera* main();
    /// Every enabled camera, in the order they were enabled.
    [[nodiscard]] static std::vector<Camera*> allCameras();
    [[nodiscard]] static int allCamerasCount();

    /// Vertical field of view in degrees. [Usual: 60]
    [[nodiscard]] float fieldOfView() const { return _fieldOfView; }
    void fieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Distances of the clip planes in world units. [Usual: 0.3 and 1000]
    [[nodiscard]] float nearClipPlane() const { return _near; }
    void nearClipPlane(float value) { _near = value; }
    [[nodiscard]] float farClipPlane() const { return _far; }
    void farClipPlane(float value) { _far = value; }
    [[nodiscard]] bool orthographic() const { return _orthographic; }
    void orthographic(bool value) { _orthographic = value; }
    /// Half the view's height in world units when orthographic. [Usual: 5]
    [[nodiscard]] float orthographicSize() const { return _orthographicSize; }
    void orthographicSize(float value) { _orthographicSize = value; }
    /// Width over height; follows the viewport unless set.
    [[nodiscard]] float aspect() const;
    void aspect(float value) { _aspect = value; }
    void ResetAspect() { _aspect = 0.0f; }

    [[nodiscard]] CameraClearFlags clearFlags() const { return _clearFlags; }
    void clearFlags(CameraClearFlags value) { _clearFlags = value; }
    [[nodiscard]] Color backgroundColor() const { return _backgroundColor; }
    void backgroundColor(const Color& value) { _backgroundColor = value; }
    /// Draw order of base cameras: lower depth draws first.
    [[nodiscard]] float depth() const { return _depth; }
    void depth(float value) { _depth = value; }
    /// Bit mask of the layers drawn. [Usual: -1, every layer]
    [[nodiscard]] int cullingMask() const { return _cullingMask; }
    void cullingMask(int value) { _cullingMask = value; }
    /// Normalised viewport rectangle on the target. [Usual: (0, 0, 1, 1)]
    [[nodiscard]] Rect rect() const { return _rect; }
    void rect(const Rect& value) { _rect = value; }
    /// The viewport in pixels of the target.
    [[nodiscard]] Rect pixelRect() const;
    [[nodiscard]] int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    [[nodiscard]] int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    /// Where the camera draws; null for the screen.
    [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void targetTexture(std::shared_ptr<RenderTexture> value) { _targetTexture = std::move(value); }
    [[nodiscard]] int depthTextureMode() const { return _depthTextureMode; }
    void depthTextureMode(int flags) { _depthTextureMode = flags; }

    [[nodiscard]] CameraRenderType renderType() const { return _renderType; }
    void renderType(CameraRenderType value) { _renderType = value; }
    /// Overlay cameras drawn after this base camera, in order.
    [[nodiscard]] std::vector<Ref<Camera>>& cameraStack() { return _cameraStack; }
    [[nodiscard]] const std::vector<Ref<Camera>>& cameraStack() const { return _cameraStack; }

    /// World to camera space (GL convention: the camera looks down -z).
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    /// Camera to clip space; a set matrix replaces the computed one until reset.
    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    void projectionMatrix(const Matrix4x4& value);
    void ResetProjectionMatrix() { _customProjection = false; }
    /// The six frustum planes (left, right, bottom, top, near, far), normals inwards.
    [[nodiscard]] std::vector<Plane> CalculateFrustumPlanes() const;

    /// World point to screen pixels (origin bottom-left); z is the depth in world units in
    /// front of the camera (negative behind it).
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& position) const;
    /// Screen pixels and a depth in world units to a world point.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& position) const;
    /// World point to viewport space: (0, 0) bottom-left to (1, 1) top-right, z the depth.
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& position) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& position) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& position) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& position) const;
    /// The ray from the near plane through a screen point.
    [[nodiscard]] Ray ScreenPointToRay(const Vector3& position) const;
    [[nodiscard]] Ray ViewportPointToRay(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    friend struct CameraFields;
    /// Viewport point (x, y in 0..1) and view-space depth to a world point.
    [[nodiscard]] Vector3 ViewportDepthToWorld(float vx, float vy, float depth) const;
    [[nodiscard]] Vector2 TargetSize() const;

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _aspect = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.0f};
    float _depth = 0.0f;
    int _cullingMask = -1;
    Rect _rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> _targetTexture;
    int _depthTextureMode = DepthTextureNone;
    CameraRenderType _renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> _cameraStack;
    bool _customProjection = false;
    Matrix4x4 _projection;
};

}  // namespace engine

/*
 * Builds a camera's view and projection matrices and uses them to convert points between world,
 * viewport (0 to 1) and screen pixels, and to make rays and frustum planes. Screen conversions go
 * through the viewport ones, which depend on pixelRect and so on the target texture or screen
 * size. Enabling and disabling adds the camera to and removes it from RenderRegistry, which main
 * and allCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

struct CameraFields {
    static void Describe(TypeBuilder<Camera>& type) {
        type.Base<Behaviour>()
            .Field("_fieldOfView", &Camera::_fieldOfView)
            .Field("_near", &Camera::_near)
            .Field("_far", &Camera::_far)
            .Field("_orthographic", &Camera::_orthographic)
            .Field("_orthographicSize", &Camera::_orthographicSize)
            .Field("_clearFlags", &Camera::_clearFlags)
            .Field("_backgroundColor", &Camera::_backgroundColor)
            .Field("_depth", &Camera::_depth)
            .Field("_cullingMask", &Camera::_cullingMask)
            .Field("_renderType", &Camera::_renderType)
            .Field("_cameraStack", &Camera::_cameraStack);
    }
};

ISLE_REGISTER_TYPE(Camera, "engine.Camera") { CameraFields::Describe(type); }

// With several matches, the first in registry order wins; null when none is enabled and tagged.
Camera* Camera::main() {
    for (Camera* camera : RenderRegistry::cameras()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return RenderRegistry::cameras(); }
int Camera::allCamerasCount() { return static_cast<int>(RenderRegistry::cameras().size()); }

// May follow an OnDisable that already removed the camera, so Remove must accept one that is not
// listed.
Camera::~Camera() { RenderRegistry::Remove(*this); }
void Camera::OnEnable() { RenderRegistry::Add(*this); }
void Camera::OnDisable() { RenderRegistry::Remove(*this); }

Vector2 Camera::TargetSize() const {
    if (_targetTexture) return {static_cast<float>(_targetTexture->width()), static_cast<float>(_targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    // _rect is in fractions of the target: x 0.5 and width 0.5 on 1920 pixels give 960 and 960.
    return {_rect.x * size.x, _rect.y * size.y, _rect.width * size.x, _rect.height * size.y};
}

float Camera::aspect() const {
    // A positive _aspect overrides the shape of the pixel rect; a rect without height falls back
    // to 1 below.
    if (_aspect > 0.0f) return _aspect;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

Matrix4x4 Camera::projectionMatrix() const {
    if (_customProjection) return _projection;
    if (_orthographic) {
        // _orthographicSize is half the view height: size 5 at aspect 1.6 spans -8 to 8 across and
        // -5 to 5 up.
        const float h = _orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _near, _far);
}

// Once set, this matrix replaces the one built from the camera's fields, though ViewportPointToRay
// still takes its depths from _near and _far.
void Camera::projectionMatrix(const Matrix4x4& value) {
    _projection = value;
    _customProjection = true;
}

std::vector<Plane> Camera::CalculateFrustumPlanes() const {
    const auto planes = FrustumPlanes(projectionMatrix() * worldToCameraMatrix());
    return {planes.begin(), planes.end()};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Matrix4x4 view = worldToCameraMatrix();
    const Vector3 v = view.MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
    // A w of zero cannot be divided by, so the viewport centre stands in. The view looks down -z,
    // so -v.z is positive in front of the camera.
    if (clip.w == 0.0f) return {0.5f, 0.5f, -v.z};
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const { return ViewportToScreenPoint(WorldToViewportPoint(position)); }

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    const Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    const Rect r = pixelRect();
    return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

// Unprojects the viewport point onto the near and far clip planes, then interpolates between them
// in view space, where depth is linear, for perspective and orthographic alike. With planes at 1
// and 101, depth 26 gives t = 0.25. t is not clamped, so depths beyond the planes extrapolate
// along the same line.
Vector3 Camera::ViewportDepthToWorld(float vx, float vy, float depth) const {
    const Matrix4x4 inverseProjection = projectionMatrix().inverse();
    const float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
    Vector4 nearPoint = inverseProjection * Vector4(nx, ny, -1.0f, 1.0f);
    Vector4 farPoint = inverseProjection * Vector4(nx, ny, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const float nearDepth = -nearPoint.z, farDepth = -farPoint.z;
    const float t = farDepth != nearDepth ? (depth - nearDepth) / (farDepth - nearDepth) : 0.0f;
    const Vector4 v = nearPoint + (farPoint - nearPoint) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(Vector3(v.x, v.y, v.z));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const { return ViewportDepthToWorld(p.x, p.y, p.z); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// p.z is ignored: the ray starts at depth _near and points towards the same viewport position at
// depth _far.
Ray Camera::ViewportPointToRay(const Vector3& p) const {
    const Vector3 from = ViewportDepthToWorld(p.x, p.y, _near);
    const Vector3 to = ViewportDepthToWorld(p.x, p.y, _far);
    return Ray(from, to - from);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

}  // namespace engine

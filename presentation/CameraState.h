#pragma once
// A snapshot of what a camera shows: its world pose and its lens (near and far clip, vertical
// field of view), and the blend of two such snapshots.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace TavikEngine {

class CameraState {
public:
    static constexpr const char* LOG_TAG = "[CameraState] ";

    CameraState() = default;
    /// A snapshot of `sourceCamera` (also an implicit conversion from a camera).
    CameraState(const engine::Camera& sourceCamera);  // NOLINT: implicit, as a camera converts to its state

    [[nodiscard]] engine::Vector3 _pPosition() const { return _position; }
    void _pPosition(const engine::Vector3& value) { _position = value; }
    [[nodiscard]] engine::Quaternion _pRotation() const { return _rotation; }
    void _pRotation(const engine::Quaternion& value) { _rotation = value; }
    [[nodiscard]] float _pNearClip() const { return _nearClip; }
    void _pNearClip(float value) { _nearClip = value; }
    [[nodiscard]] float _pFarClip() const { return _farClip; }
    void _pFarClip(float value) { _farClip = value; }
    /// Vertical field of view in degrees.
    [[nodiscard]] float _pFieldOfView() const { return _fieldOfView; }
    void _pFieldOfView(float value) { _fieldOfView = value; }

    void CopyFrom(const CameraState& sourceState) { *this = sourceState; }
    /// Reads the camera transform's world pose and the camera's lens.
    void CopyFrom(const engine::Camera& sourceCamera);
    /// Sets the camera transform's world position, then its rotation, then the lens.
    void CopyTo(engine::Camera& targetCamera) const;
    /// This state becomes the blend of the two at t clamped to [0, 1] (rotation spherically),
    /// so a curve value outside [0, 1] holds the start or the end instead of overshooting.
    void Lerp(const CameraState& startState, const CameraState& endState, float t);

private:
    engine::Vector3 _position;
    engine::Quaternion _rotation = engine::Quaternion::identity();
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    float _fieldOfView = 60.0f;
};

}  // namespace TavikEngine

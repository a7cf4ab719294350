#pragma once
// A body that keeps the Follow target at a screen position and distance, moving the camera
// without turning it (it keeps the rotation its aim or transform gives it). Following a target
// group, it backs off until the group's bounding sphere fits groupFramingSize of the view,
// between minimumDistance and maximumDistance.
//
// Screen positions run from 0 to 1: x from the left edge, y from the top edge.

#include "engine/camera/VirtualCameraComponent.h"

namespace engine {

class FramingTransposer : public VirtualCameraComponent {
public:
    enum class FramingMode { Horizontal = 0, Vertical = 1, HorizontalAndVertical = 2, None = 3 };

    /// Added to the target's position, in the target's own axes.
    Vector3 trackedObjectOffset;
    /// Seconds to catch up along the camera's x, y and z axes (0: at once). [Usual: 1]
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    /// Where the target appears on screen. [Limit: 0..1] [Usual: 0.5]
    float screenX = 0.5f;
    float screenY = 0.5f;
    /// Distance along the view to the target. [Usual: 10]
    float cameraDistance = 10.0f;
    /// Kept for scene data; looking ahead is not done. [Usual: 0]
    float lookaheadTime = 0.0f;
    FramingMode groupFramingMode = FramingMode::HorizontalAndVertical;
    /// Share of the view a group's bounding sphere should fill. [Usual: 0.8]
    float groupFramingSize = 0.8f;
    float minimumDistance = 1.0f;
    float maximumDistance = 5000.0f;

    [[nodiscard]] Stage stage() const override { return Stage::Body; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) override;
};

}  // namespace engine

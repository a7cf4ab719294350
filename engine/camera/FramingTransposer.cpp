/*
 * Moves a camera so that its Follow target lands on a screen position at a given distance. The
 * distance is cameraDistance, or one fitted to the bounding sphere when the target carries a
 * usable TargetGroup. From it comes the target's place in camera space, and from that the wanted
 * camera position, approached with separate damping for each camera axis. The rotation is only
 * read, and since the body runs before the aim, it is the one the state started the frame with.
 */
#include "engine/camera/FramingTransposer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

ISLE_REGISTER_TYPE(FramingTransposer, "engine.FramingTransposer") {
    type.Base<Behaviour>()
        .Field("trackedObjectOffset", &FramingTransposer::trackedObjectOffset)
        .Field("xDamping", &FramingTransposer::xDamping)
        .Field("yDamping", &FramingTransposer::yDamping)
        .Field("zDamping", &FramingTransposer::zDamping)
        .Field("screenX", &FramingTransposer::screenX)
        .Field("screenY", &FramingTransposer::screenY)
        .Field("cameraDistance", &FramingTransposer::cameraDistance)
        .Field("lookaheadTime", &FramingTransposer::lookaheadTime)
        .Field("groupFramingMode", &FramingTransposer::groupFramingMode)
        .Field("groupFramingSize", &FramingTransposer::groupFramingSize)
        .Field("minimumDistance", &FramingTransposer::minimumDistance)
        .Field("maximumDistance", &FramingTransposer::maximumDistance);
}

void FramingTransposer::MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) {
    Transform* follow = camera.Follow.get();
    if (follow == nullptr) return;
    const Vector3 target = follow->position() + follow->rotation() * trackedObjectOffset;

    float distance = cameraDistance;
    const TargetGroup* group = follow->GetComponent<TargetGroup>();
    // An orthographic lens keeps cameraDistance, because backing off wouldn't change how large the
    // group looks.
    if (group != nullptr && group->isActiveAndEnabled() && !group->IsEmpty() && groupFramingMode != FramingMode::None &&
        !state.lens.orthographic) {
        // Back off until the sphere fills groupFramingSize of the height, the width, or both.
        const float radius = group->BoundingRadius();
        // The floor keeps the divisions below finite when groupFramingSize is zero or negative.
        const float size = std::max(groupFramingSize, 0.01f);
        const float tanHalf = std::tan(state.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Radius 2, size 0.8 and a 90 degree field of view (tanHalf 1) give 2 / 0.8 = 2.5. With
        // aspect 2 the horizontal distance is 1.25, so fitting both takes the larger, 2.5.
        const float vertical = radius / (size * tanHalf);
        const float horizontal = radius / (size * tanHalf * state.lens.aspect);
        const float fit = groupFramingMode == FramingMode::Vertical ? vertical
                          : groupFramingMode == FramingMode::Horizontal ? horizontal
                                                                        : std::max(vertical, horizontal);
        // The upper bound is raised to at least minimumDistance, since std::clamp is undefined
        // when its bounds are reversed.
        distance = std::clamp(fit, minimumDistance, std::max(minimumDistance, maximumDistance));
    }

    float halfHeight = 0.0f, halfWidth = 0.0f;
    state.lens.HalfExtentsAt(distance, halfHeight, halfWidth);
    // The target's wanted place in camera axes: 0.5 and 0.5 give no sideways offset, while screenX
    // 0.75 with halfWidth 8 puts it 4 units to the right.
    const Vector3 onScreen((2.0f * screenX - 1.0f) * halfWidth, (1.0f - 2.0f * screenY) * halfHeight, distance);
    const Vector3 desired = target - state.rotation * onScreen;

    // Damp in the camera's own axes.
    const Vector3 local = Quaternion::Inverse(state.rotation) * (desired - state.position);
    // At a DampFraction of 1 the whole gap on that axis is closed; smaller fractions leave the
    // rest for later frames.
    const Vector3 step(local.x * DampFraction(xDamping, deltaTime), local.y * DampFraction(yDamping, deltaTime),
                       local.z * DampFraction(zDamping, deltaTime));
    state.position += state.rotation * step;
}

}  // namespace engine

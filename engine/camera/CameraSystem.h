#pragma once
// Engine-internal: the enabled virtual cameras, target groups and brains, and the Cameras
// phase that updates them: groups first, then every camera, then every brain.

#include <cstdint>
#include <vector>

namespace engine {

class CameraBrain;
class TargetGroup;
class VirtualCamera;

class CameraSystem {
public:
    /// Adds the camera and returns its activation stamp (later enables get larger stamps).
    static std::uint64_t Add(VirtualCamera& camera);
    static void Remove(VirtualCamera& camera);
    static void Add(TargetGroup& group);
    static void Remove(TargetGroup& group);
    static void Add(CameraBrain& brain);
    static void Remove(CameraBrain& brain);
    /// The enabled cameras, in enabling order (entries may be null during a pass).
    [[nodiscard]] static const std::vector<VirtualCamera*>& cameras();
    static void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine

#pragma once
// A stand-in for physically simulated bone chains (a demon's tail): while enabled, it sways
// the listed transforms from side to side about their local up axis, each bone a little later
// than the one before, so the chain reads as loose. It simulates nothing: no gravity, no
// collisions, no inertia. Disabling it puts the bones back as they were when it was enabled.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

class BonePhysics final : public Behaviour {
public:
    /// The bones that sway, root first.
    [[nodiscard]] const std::vector<Ref<Transform>>& bones() const { return _bones; }
    void bones(std::vector<Ref<Transform>> value) { _bones = std::move(value); }
    /// Largest turn of a bone either way. [Units: degrees] Usual value 12.
    [[nodiscard]] float swayAngle() const { return _swayAngle; }
    void swayAngle(float value) { _swayAngle = value; }
    /// Swings per second. [Units: Hz] Usual value 0.8.
    [[nodiscard]] float swayFrequency() const { return _swayFrequency; }
    void swayFrequency(float value) { _swayFrequency = value; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend struct BonePhysicsFields;
    std::vector<Ref<Transform>> _bones;
    float _swayAngle = 12.0f;
    float _swayFrequency = 0.8f;
    std::vector<Quaternion> _rest;  // local rotations when enabled, by bone
    float _startTime = 0.0f;
};

}  // namespace engine

/*
 * Sways a chain of transforms by a sine of the time since enabling. OnEnable records the rest
 * rotations that LateUpdate turns from and OnDisable writes back.
 */
#include "engine/anim/BonePhysics.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {

struct BonePhysicsFields {
    static void Describe(TypeBuilder<BonePhysics>& type) {
        type.Base<Behaviour>()
            .Field("_bones", &BonePhysics::_bones)
            .Field("_swayAngle", &BonePhysics::_swayAngle)
            .Field("_swayFrequency", &BonePhysics::_swayFrequency);
    }
};

ISLE_REGISTER_TYPE(BonePhysics, "engine.BonePhysics") { BonePhysicsFields::Describe(type); }

namespace {
// Each bone lags the one before by this much of a swing, so the chain waves.
constexpr float kPhaseLag = 0.6f;
constexpr float kTwoPi = 6.28318531f;
}  // namespace

void BonePhysics::OnEnable() {
    _rest.clear();
    for (const Ref<Transform>& bone : _bones) {
        // An empty reference still adds an entry, so that _rest[i] keeps matching _bones[i].
        _rest.push_back(bone ? bone->localRotation() : Quaternion::identity());
    }
    _startTime = Time::time();
}

void BonePhysics::OnDisable() {
    // The bone list can be replaced while enabled, so both sizes bound the loop.
    for (std::size_t i = 0; i < _bones.size() && i < _rest.size(); ++i) {
        if (Transform* bone = _bones[i].get()) bone->localRotation(_rest[i]);
    }
}

void BonePhysics::LateUpdate() {
    const float t = Time::time() - _startTime;
    for (std::size_t i = 0; i < _bones.size() && i < _rest.size(); ++i) {
        Transform* bone = _bones[i].get();
        if (bone == nullptr) continue;
        // With the defaults a swing takes 1 / 0.8 = 1.25 s, and the 0.6 radian lag puts each bone
        // about 0.12 s behind the previous one.
        const float angle = _swayAngle * std::sin(kTwoPi * _swayFrequency * t - kPhaseLag * static_cast<float>(i));
        // Starting from the rest rotation, not the current one, keeps the sway from adding up over
        // frames.
        bone->localRotation(_rest[i] * Quaternion::Euler(0.0f, angle, 0.0f));
    }
}

}  // namespace engine

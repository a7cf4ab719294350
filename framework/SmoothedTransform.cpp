/*
 * Moves an object towards a target transform step by step, with a separate smoothing rule for each
 * position axis and each Euler angle. _updateType picks which of the three update callbacks runs
 * Smooth; the others then do nothing. The transform itself is the only smoothing state: each step
 * starts from the pose the object has at that moment, so anything else that moves it changes where
 * the next step begins.
 */
#include "framework/SmoothedTransform.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/MathHelper.h"

using engine::Vector3;
using TavikEngine::EUpdateType;

// A smoothing rule is a small registered value, reached in place by pointer so scene data can
// set its two fields.
namespace engine {
// To hands out the address of the value, not a copy, so writes through the pointer change the
// original, which must outlive the Variant. From does copy, and leaves its output untouched when
// the pointer is null or of another type.
template <>
struct VariantTraits<SmoothedTransform::SmoothingSpec> {
    using Spec = SmoothedTransform::SmoothingSpec;
    static VariantType Type() { return VariantType::Of(VariantKind::Pointer, typeid(Spec)); }
    static Variant To(const Spec& v) { return Variant(VariantPointer{TypeRegistry::Of<Spec>(), const_cast<Spec*>(&v)}); }
    static void From(const Variant& v, Spec& out) {
        VariantPointer pointer = v.AsPointer();
        if (pointer.value != nullptr && pointer.type == TypeRegistry::Of<Spec>()) out = *static_cast<const Spec*>(pointer.value);
    }
};
}  // namespace engine

ISLE_REGISTER_TYPE(SmoothedTransform::SmoothingSpec, "SmoothedTransform.SmoothingSpec") {
    type.Field("_type", &SmoothedTransform::SmoothingSpec::_type).Field("_param", &SmoothedTransform::SmoothingSpec::_param);
}

ISLE_REGISTER_TYPE(SmoothedTransform, "SmoothedTransform") {
    type.Base<engine::Behaviour>()
        .Field("_targetTransform", &SmoothedTransform::_targetTransform)
        .Field("_updateType", &SmoothedTransform::_updateType)
        .Field("_smoothingSpecPosX", &SmoothedTransform::_smoothingSpecPosX)
        .Field("_smoothingSpecPosY", &SmoothedTransform::_smoothingSpecPosY)
        .Field("_smoothingSpecPosZ", &SmoothedTransform::_smoothingSpecPosZ)
        .Field("_smoothingSpecRotX", &SmoothedTransform::_smoothingSpecRotX)
        .Field("_smoothingSpecRotY", &SmoothedTransform::_smoothingSpecRotY)
        .Field("_smoothingSpecRotZ", &SmoothedTransform::_smoothingSpecRotZ);
}

// Null is accepted and makes Smooth do nothing, leaving the object where it is.
void SmoothedTransform::SetTarget(engine::Transform* newTarget) {
    if (_targetTransform.get() == newTarget) return;
    _targetTransform = newTarget;
}

float SmoothedTransform::SmoothValue(const SmoothingSpec& spec, float current, float target, float dt) {
    switch (spec._type) {
        case ESmoothingType::NO_SMOOTH: return target;
        // Here _param is the share of the gap closed per call, whatever dt is: from 10 towards 0
        // with 0.25 gives 7.5. A value of 0 holds still and 1 lands on the target.
        case ESmoothingType::EXP: return current - (current - target) * spec._param;
        case ESmoothingType::LAMBDA: return MathHelper::LambdaApproach(current, target, spec._param, dt);
        default: return current;
    }
}

float SmoothedTransform::SmoothAngle(const SmoothingSpec& spec, float current, float target, float dt) {
    // The difference wrapped into [-180, 180], then smoothed towards 0 from the target.
    float difference = std::fmod(current - target, 360.0f);
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. For 350
    // towards 10 the difference 340 becomes -20; halving that gives 10 - 10 = 0, the short way
    // through 360 rather than back through 180.
    if (difference > 180.0f) difference -= 360.0f;
    if (difference < -180.0f) difference += 360.0f;
    return target + SmoothValue(spec, difference, 0.0f, dt);
}

void SmoothedTransform::Update() {
    if (_updateType == EUpdateType::UPDATE) Smooth(engine::Time::deltaTime());
}

void SmoothedTransform::FixedUpdate() {
    // Fixed steps pass their own time step, which matters to LAMBDA smoothing.
    if (_updateType == EUpdateType::FIXED_UPDATE) Smooth(engine::Time::fixedDeltaTime());
}

void SmoothedTransform::LateUpdate() {
    if (_updateType == EUpdateType::LATE_UPDATE) Smooth(engine::Time::deltaTime());
}

void SmoothedTransform::Smooth(float dt) {
    engine::Transform* target = _targetTransform.get();
    if (target == nullptr) return;
    engine::Transform& self = transform();
    Vector3 targetPosition = target->position(), position = self.position();
    Vector3 targetAngles = target->eulerAngles(), angles = self.eulerAngles();
    self.position({SmoothValue(_smoothingSpecPosX, position.x, targetPosition.x, dt),
                   SmoothValue(_smoothingSpecPosY, position.y, targetPosition.y, dt),
                   SmoothValue(_smoothingSpecPosZ, position.z, targetPosition.z, dt)});
    self.eulerAngles({SmoothAngle(_smoothingSpecRotX, angles.x, targetAngles.x, dt),
                      SmoothAngle(_smoothingSpecRotY, angles.y, targetAngles.y, dt),
                      SmoothAngle(_smoothingSpecRotZ, angles.z, targetAngles.z, dt)});
}

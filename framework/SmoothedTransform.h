#pragma once
// Makes its object follow another object's world position and Euler angles axis by axis,
// each axis with its own smoothing rule, in the per-frame pass the scene sets.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/InitialisationTypes.h"

class SmoothedTransform : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[SmoothedTransform] ";

    enum class ESmoothingType {
        IGNORE = 0,     ///< The axis keeps its own value.
        NO_SMOOTH = 1,  ///< Copy the target at once.
        EXP = 2,        ///< Move the fraction `_param` of the way per update (depends on the update rate).
        LAMBDA = 3,     ///< Half-life smoothing, `_param` seconds; <= 0 copies the target.
    };

    /// The rule of one axis.
    struct SmoothingSpec {
        ESmoothingType _type = ESmoothingType::IGNORE;
        float _param = 0.0f;
    };

    /// The object followed; nothing moves while it is unset or gone.
    engine::Ref<engine::Transform> _targetTransform;
    /// The pass the smoothing runs in; MANUAL never smooths.
    TavikEngine::EUpdateType _updateType = TavikEngine::EUpdateType::UPDATE;
    SmoothingSpec _smoothingSpecPosX, _smoothingSpecPosY, _smoothingSpecPosZ;
    SmoothingSpec _smoothingSpecRotX, _smoothingSpecRotY, _smoothingSpecRotZ;

    /// Follows `newTarget` from now on.
    void SetTarget(engine::Transform* newTarget);

    /// One axis of position from `current` towards `target`.
    static float SmoothValue(const SmoothingSpec& spec, float current, float target, float dt);
    /// One Euler angle in degrees, always the shorter way round.
    static float SmoothAngle(const SmoothingSpec& spec, float current, float target, float dt);

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Smooth(float dt);
};

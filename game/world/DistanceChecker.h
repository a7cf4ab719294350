#pragma once
// Plays an effect once when the player is near at start-up; otherwise it removes itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }

class DistanceChecker : public engine::Behaviour {
public:
    static constexpr float kEffectLifetime = 8.0f;

    engine::Ref<engine::SceneObject> _Player;
    float _RangeToPlayerBeforeTriggerParticle = 0.0f;
    engine::Ref<engine::SceneObject> _ParticleToPlay;

    /// Destroys the effect object 8 s from the first call; later calls change nothing.
    void DestroyDelay();

protected:
    void Start() override;
    void Update() override;

private:
    bool _destroyQueued = false;
    [[nodiscard]] bool PlayerInRange() const;
};

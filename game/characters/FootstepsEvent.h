#pragma once
// Footfall receiver of a walking model: the animations call Footstep at each step. Kicks up
// the character's dust and plays a footstep sound, now and then a grass step.

#include <cstdint>

#include "engine/core/Behaviour.h"

class FootstepsEvent : public engine::Behaviour {
public:
    /// Chance that a step kicks up dust.
    static constexpr float DUST_CHANCE = 0.82f;
    /// A draw at or above this plays a grass step instead of the plain one.
    static constexpr float GRASS_CHANCE_FROM = 0.618f;

    /// Seconds since the last step.
    float _footStepInterval = 0.0f;
    std::uint32_t _stepCount = 0;

    void Footstep();
    /// The sound for step `stepCount`; draws from the shared random stream except on every fourth step.
    [[nodiscard]] static const char* StepSound(std::uint32_t stepCount);

protected:
    void Update() override;
};

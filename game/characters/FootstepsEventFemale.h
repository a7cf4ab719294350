#pragma once
// Footfall receiver of a female guest's model: only the occasional grass step, no dust.

#include <cstdint>

#include "engine/core/Behaviour.h"

class FootstepsEventFemale : public engine::Behaviour {
public:
    float _footStepInterval = 0.0f;
    std::uint32_t _stepCount = 0;

    void Footstep();
    /// The sound for step `stepCount`, or null for a silent step.
    [[nodiscard]] static const char* StepSound(std::uint32_t stepCount);

protected:
    void Update() override;
};

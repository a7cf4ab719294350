#pragma once
// Spins a UI element about its depth axis at a steady rate, counted in physics time so the
// spin is the same at any frame rate.

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class RotateUIElement : public engine::Behaviour {
public:
    /// Turns per second.
    float speed = 1.0f;

protected:
    void FixedUpdate() override;
};

}  // namespace TavikEngine

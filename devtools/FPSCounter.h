#pragma once
// Writes the number of frames of the last second of game time into a text label.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

class FPSCounter : public engine::Behaviour {
public:
    engine::Ref<engine::TextLabel> text;
    int framesCount = 0;
    /// Game time since the last display. [Units: s]
    float timer = 0.0f;

protected:
    void Update() override;
};

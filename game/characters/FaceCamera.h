#pragma once
// Turns its object parallel to the screen every frame.

#include "engine/core/Behaviour.h"

class FaceCamera : public engine::Behaviour {
protected:
    void Update() override;
};

#pragma once
// Holds the camera's follow offset for each camera scene state, indexed by the state id.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class CameraEdits : public engine::Behaviour {
public:
    std::vector<engine::Vector3> _camFollowOffsetForState;
};

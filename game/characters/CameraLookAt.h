#pragma once
// Keeps its object looking at a target.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class CameraLookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;

protected:
    void Update() override;
};

#pragma once
// Eases its object towards a target plus an offset and keeps looking at the target.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    float smoothSpeed = 1.0f;

protected:
    void Update() override;
};

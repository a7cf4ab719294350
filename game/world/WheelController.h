#pragma once
// Turns a vehicle's wheels by how far the vehicle moved this frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine { class Transform; }

class WheelController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _wheelsFront;
    engine::Ref<engine::Transform> _wheelsBack;
    float _power = 1.0f;
    engine::Vector3 _prevPos;

protected:
    void Start() override;
    void Update() override;
};

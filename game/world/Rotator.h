#pragma once
// Spins its object about one of its own axes at a steady rate: windmill sails, fans, signs.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class Rotator : public engine::Behaviour {
public:
    engine::Vector3 _rotateAround = engine::Vector3(0.0f, 1.0f, 0.0f);
    float _rotateSpeed = 0.0f;  ///< Turns per second.
    bool _local = false;        ///< Work on the local rotation rather than the world one.

    void Setup(engine::Vector3 rotateAround, float rotateSpeed, bool local);

protected:
    void Update() override;
};

#pragma once
// Circles its object round the point it started at, in the world x-y plane.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class RotateAroundCenterOrigin : public engine::Behaviour {
public:
    static constexpr float RotateSpeed = 5.0f;  ///< Radians per second.
    static constexpr float Radius = 0.1875f;

    engine::Vector3 _centre;
    float _angle = 0.0f;  ///< Radians.

protected:
    void Start() override;
    void Update() override;
};

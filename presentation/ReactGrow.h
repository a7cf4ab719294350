#pragma once
// An elastic vertical grow: placed squashed to 0.382 of its height, Grow() springs the object
// up through the bounce curve and then settles it smoothly on its base scale.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace TavikEngine {

class ReactGrow : public engine::Behaviour {
public:
    /// Time left of the grow, counted from 1 down to 0.
    float reactAnimTime = 0.0f;
    engine::Vector3 baseScale;
    float animSpeed = 1.0f;
    engine::Vector3 baseLocalPosition;
    /// Smoothing velocity of the settle.
    engine::Vector3 growVel;
    /// Set by the first Grow; the settle runs from then on.
    bool growing = false;

    void Grow() {
        reactAnimTime = 1.0f;
        growing = true;
    }
    void SetBaseScale(const engine::Vector3& scale) { baseScale = scale; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TavikEngine

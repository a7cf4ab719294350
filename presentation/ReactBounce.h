#pragma once
// An elastic squash and recover of the whole local scale: Bounce() jumps the object to 0.618 of
// its base scale, which wobbles back to the base over 1 / animSpeed seconds.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace TavikEngine {

class ReactBounce : public engine::Behaviour {
public:
    /// Time left of the bounce, counted from 1 down to 0.
    float reactAnimTime = 0.0f;
    /// Local scale taken on the first frame.
    engine::Vector3 baseScale;
    /// Units of reactAnimTime consumed per second.
    float animSpeed = 1.0f;
    /// Local position taken on the first frame.
    engine::Vector3 baseLocalPosition;

    /// Restarts the bounce from its start, wherever a running one has got to.
    void Bounce() { reactAnimTime = 1.0f; }

    /// Elastic ease-in from 1 to 0 with period 0.3 at time t.
    [[nodiscard]] static float Elastic(float t);
    /// The squash factor at bounce time t: 0.618 at t = 1, wobbling, settling to 1 as t falls to 0.
    [[nodiscard]] static float Factor(float t);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TavikEngine

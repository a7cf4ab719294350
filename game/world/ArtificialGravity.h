#pragma once
// Extra downward pull on a rigid body, so thrown things land snappily.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Rigidbody; }

class ArtificialGravity : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    float _gravityMultiplier = 0.0f;  ///< Extra units per second squared.

protected:
    void Start() override;
    void FixedUpdate() override;
};

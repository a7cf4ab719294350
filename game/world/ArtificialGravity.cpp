/*
 * Looks up the object's rigid body once at Start, then pushes it down on each physics step;
 * without a body the step does nothing.
 */
#include "game/world/ArtificialGravity.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

ISLE_REGISTER_TYPE(ArtificialGravity, "ArtificialGravity") {
    type.Base<engine::Behaviour>()
        .Field("rb", &ArtificialGravity::rb)
        .Field("_gravityMultiplier", &ArtificialGravity::_gravityMultiplier);
}

void ArtificialGravity::Start() { rb = sceneObject().GetComponent<engine::Rigidbody>(); }

void ArtificialGravity::FixedUpdate() {
    engine::Rigidbody* body = rb.get();
    if (body == nullptr) return;
    // Force is divided by mass, so multiplying by it gives light and heavy bodies the same extra
    // pull: at multiplier 5, a mass of 2 gets a force of 10 and gains 5 units per second squared.
    body->AddForce(engine::Vector3(0.0f, -body->mass() * _gravityMultiplier, 0.0f), engine::ForceMode::Force);
}

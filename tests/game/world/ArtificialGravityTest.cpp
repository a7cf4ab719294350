/*
 * Steps a body with engine gravity switched off, so that its downward speed comes from the
 * component alone, and checks that a missing Rigidbody leaves the component with an empty
 * reference.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/ArtificialGravity.h"

namespace {

class ArtificialGravityTest : public engine::testing::RuntimeTest {};

TEST_F(ArtificialGravityTest, AddsItsMultiplierAsDownwardAccelerationWhateverTheMass) {
    for (float mass : {1.0f, 4.0f}) {
        SCOPED_TRACE(mass);
        engine::SceneObject* crate = engine::SceneObject::Create("Crate");
        crate->AddComponent<engine::BoxCollider>();
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->useGravity(false);
        body->mass(mass);
        auto* gravity = crate->AddComponent<ArtificialGravity>();
        gravity->_gravityMultiplier = 20.0f;
        // The component finds its body in this frame; taking the starting speed afterwards keeps
        // this frame's push out of the measurement.
        runtime.StepFrames(1, engine::Time::fixedDeltaTime());
        EXPECT_EQ(gravity->rb.get(), body) << "found when it starts";
        const float before = body->velocity().y;
        runtime.StepSeconds(0.5, engine::Time::fixedDeltaTime());
        // 20 units per second squared over 0.5 s give -10 for both masses. A plain force of 20
        // would give the body of mass 4 only -2.5.
        EXPECT_NEAR(body->velocity().y - before, -10.0f, 0.5f);
        engine::Destroy(crate);
        runtime.StepFrames(1);
    }
}

TEST_F(ArtificialGravityTest, WithoutARigidBodyItDoesNothing) {
    engine::SceneObject* loose = engine::SceneObject::Create("Loose");
    loose->AddComponent<ArtificialGravity>()->_gravityMultiplier = 5.0f;
    runtime.StepFrames(10);
    EXPECT_FALSE(loose->GetComponent<ArtificialGravity>()->rb);
}

}  // namespace

/*
 * Walks a CharacterController through small scenes made of boxes and one ramp mesh, and checks
 * where it ends up, its collision flags and whether it is grounded. SetUp lays a floor with its
 * top at y = 0; a test adds obstacles with Wall, places a controller by its feet with Character
 * and usually moves it with Walk. Walk pairs one runtime frame with one Move, because Move takes a
 * displacement and the frame supplies the Time::deltaTime that scales it. The expected distances
 * count 60 frames as one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// Sits on the trigger's own object. Counting instead of setting a flag makes a repeated enter or
// exit show up as 2.
class TriggerCount : public Behaviour {
public:
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class CharacterControllerTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;

    void SetUp() override {
        runtime.StepFrames(1);
        // Centre at -0.5 and height 1 put the top surface at y = 0, so a character's y is its
        // height above the floor.
        Wall("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    static BoxCollider* Wall(const std::string& name, const Vector3& position, const Vector3& size) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().position(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size(size);
        return box;
    }

    // A standard controller: radius 0.5, height 2, centre 1 above its feet.
    static CharacterController* Character(const Vector3& feet) {
        SceneObject* object = SceneObject::Create("Hero");
        object->transform().position(feet);
        auto* controller = object->AddComponent<CharacterController>();
        // Lifts the shape by half its height of 2, so the object's position is the point between
        // the feet.
        controller->center({0, 1, 0});
        return controller;
    }

    // Moves every frame as the game does: a horizontal speed plus a constant fall.
    void Walk(CharacterController& controller, const Vector3& speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.StepFrames(1);
            // Gravity is added as a speed and doesn't build up: about 9.81 units a second, or 0.16
            // a frame. The steady downward push keeps a walking character in touch with the
            // ground.
            controller.Move((speed + Vector3(0, Physics::gravity().y, 0)) * Time::deltaTime());
        }
    }
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStandsGrounded) {
    CharacterController* hero = Character({0, 3, 0});
    Walk(*hero, Vector3::zero(), 60);
    EXPECT_TRUE(hero->isGrounded());
    EXPECT_TRUE(hero->collisionFlags() & CollisionFlags::Below);
    const float feet = hero->transform().position().y;
    // A small gap above the floor is allowed, but not sinking below it.
    EXPECT_GE(feet, 0.0f);
    EXPECT_LT(feet, 0.05f);
    Walk(*hero, Vector3::zero(), 10);
    EXPECT_NEAR(hero->transform().position().y, feet, 1e-4f);  // no sinking or jitter
    EXPECT_NEAR(hero->velocity().y, 0.0f, 1e-2f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItRunsIntoAtAnAngle) {
    Wall("Wall", {3, 1, 0}, {1, 4, 40});  // its face at x = 2.5
    // Starts 0.02 above the floor so that it doesn't begin inside it; the fall closes the gap.
    CharacterController* hero = Character({0, 0.02f, 0});
    Walk(*hero, Vector3(6, 0, 6), 60);  // one second heading for the wall at 45 degrees
    const Vector3 p = hero->transform().position();
    EXPECT_LE(p.x, 2.0f + 1e-3f);        // stopped by the wall (radius 0.5)
    EXPECT_GT(p.x, 1.9f);
    // One second at 6 units a second along z is 6 units, so nearly nothing may be lost to the
    // wall.
    EXPECT_GT(p.z, 5.5f);                // kept going along it
    EXPECT_TRUE(hero->collisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(hero->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAStepBelowStepOffsetButNotATallerOne) {
    Wall("Step", {0, 0.1f, 3}, {4, 0.2f, 2});    // 0.2 high, below the 0.3 step offset
    // Ten units to the side, so each character meets one obstacle.
    Wall("Ledge", {10, 0.35f, 3}, {4, 0.7f, 2});  // 0.7 high
    CharacterController* low = Character({0, 0.02f, 0});
    Walk(*low, Vector3(0, 0, 3), 60);
    EXPECT_NEAR(low->transform().position().y, 0.2f, 0.05f);
    // Three units in one second end at about z = 3, in the middle of the step, which spans z = 2
    // to 4.
    EXPECT_GT(low->transform().position().z, 2.5f);

    CharacterController* high = Character({10, 0.02f, 0});
    Walk(*high, Vector3(0, 0, 3), 60);
    EXPECT_LT(high->transform().position().y, 0.05f);
    // The ledge's face is at z = 2, and a radius of 0.5 stops the centre at 1.5.
    EXPECT_LE(high->transform().position().z, 1.5f + 1e-3f);
}

TEST_F(CharacterControllerTest, StopsAtSlopesSteeperThanTheLimit) {
    // A 60-degree ramp rising along +z from z = 2.
    SceneObject* ramp = SceneObject::Create("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    const float rise = 10.0f * std::tan(60.0f * Mathf::Deg2Rad);
    // The ramp rises about 17.3 over 10 units of z. This winding turns its faces up and back
    // towards the hero; walked into from the other side they wouldn't count as a front.
    mesh->SetMesh({{-5, 0, 2}, {-5, rise, 12}, {5, rise, 12}, {5, 0, 2}}, {0, 1, 2, 0, 2, 3});
    CharacterController* hero = Character({0, 0.02f, 0});
    Walk(*hero, Vector3(0, 0, 4), 90);
    EXPECT_LT(hero->transform().position().y, 0.5f);
    // Unhindered, 90 frames at 4 units a second would reach z = 6. At z = 2.6 the ramp is already
    // about 1 high, so both limits catch a climb.
    EXPECT_LT(hero->transform().position().z, 2.6f);
}

TEST_F(CharacterControllerTest, TriggerVolumesSeeTheControllerWalkThrough) {
    BoxCollider* pad = Wall("Pad", {0, 1, 4}, {2, 2, 2});
    pad->isTrigger(true);
    auto* count = pad->sceneObject().AddComponent<TriggerCount>();
    CharacterController* hero = Character({0, 0.02f, 0});
    // Covers 10 units, which takes the hero right through the pad from z = 3 to 5 and clear of it,
    // so the exit has happened too.
    Walk(*hero, Vector3(0, 0, 4), 150);
    EXPECT_GT(hero->transform().position().z, 8.0f);  // triggers don't block
    EXPECT_EQ(count->enters, 1);
    EXPECT_EQ(count->exits, 1);
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMoveAndWarns) {
    CharacterController* hero = Character({0, 1, 0});
    hero->enabled(false);
    // A refused Move reports no contact, leaves the position alone and logs a warning with the
    // object's name.
    EXPECT_EQ(hero->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(hero->transform().position(), Vector3(0, 1, 0));
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[CharacterController] Move called on inactive controller 'Hero'"));
    // Moved by hand while off, it carries on from there once on again.
    hero->transform().position({5, 1, 0});
    hero->enabled(true);
    Walk(*hero, Vector3::zero(), 30);
    EXPECT_NEAR(hero->transform().position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(hero->isGrounded());
}

TEST_F(CharacterControllerTest, PushesOutOfGeometryItStartsInside) {
    Wall("Crate", {0, 1, 0}, {1, 2, 1});
    CharacterController* hero = Character({0.6f, 0.02f, 0});  // overlapping the crate by 0.4
    Walk(*hero, Vector3::zero(), 5);
    // The crate's half width of 0.5 plus the radius of 0.5 puts the nearest free centre at x = 1.
    // The hero gets no sideways speed, so the shift comes from the push alone.
    EXPECT_GE(hero->transform().position().x, 1.0f - 1e-2f);
}

TEST_F(CharacterControllerTest, SimpleMoveAppliesGravityItself) {
    CharacterController* hero = Character({0, 2, 0});
    for (int i = 0; i < 90; ++i) {
        runtime.StepFrames(1);
        // Takes a speed and not a displacement, so it isn't multiplied by deltaTime here: 90
        // frames are 1.5 seconds, and 2 * 1.5 gives the 3 units expected below.
        hero->SimpleMove({2, 5, 0});  // y is ignored
    }
    EXPECT_TRUE(hero->isGrounded());
    EXPECT_LT(hero->transform().position().y, 0.05f);
    EXPECT_NEAR(hero->transform().position().x, 3.0f, 0.1f);
}

}  // namespace

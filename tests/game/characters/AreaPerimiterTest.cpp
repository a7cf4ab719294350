/*
 * Walks a DatingAI guest and a plain ball through trigger boxes that carry an AreaPerimiter, and
 * checks the guest's area type and the log. Perimeter builds a box, MoveTo places the guest and
 * steps the runtime, and the tests read _areaType afterwards. Nothing changes until frames are
 * stepped, because the enter and exit callbacks run from the physics step. The captured log
 * started in SetUp is what the ball test reads.
 */
#include "game/characters/AreaPerimiter.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/DatingAI.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

class AreaPerimiterTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        club_test::UseShippedContent();
        engine::Log::StartCapture();
    }
    // The box is centred on the object, so a centre of 1.5 with a height of 3 covers y from 0 to
    // 3. That takes in both the guest walking at y = 0 and the ball at y = 1.
    static AreaPerimiter* Perimeter(DatingAI::AreaType type, const Vector3& centre, const Vector3& size) {
        engine::SceneObject* object = engine::SceneObject::Create("Perimeter");
        object->transform().position(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->isTrigger(true);
        box->size(size);
        auto* perimeter = object->AddComponent<AreaPerimiter>();
        perimeter->_areaType = type;
        return perimeter;
    }
    void MoveTo(DatingAI& guest, const Vector3& position) {
        guest.transform().position(position);
        // The move is a jump, not a walk, so the trigger overlap is only noticed when frames run.
        runtime.StepFrames(3, 0.02);
    }
};

TEST_F(AreaPerimiterTest, AGuestTakesTheAreaOfTheLastPerimeterItEnteredUntilItLeavesIt) {
    // A dance floor from x = -5 to 1 and a bar from x = -1 to 5, overlapping in the middle.
    Perimeter(DatingAI::AreaType::DanceFloor, {-2.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
    Perimeter(DatingAI::AreaType::Bar, {2.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
    DatingAI* guest = club_test::MakeGuest();
    // Placed before activation, well outside both boxes, so the first area change comes from the
    // walk below.
    guest->transform().position({-20.0f, 0.0f, 0.0f});
    guest->sceneObject().SetActive(true);
    runtime.StepFrames(2, 0.02);

    struct Step {
        float x;
        DatingAI::AreaType area;
    };
    const Step walk[] = {
        {-4.0f, DatingAI::AreaType::DanceFloor},  // into the dance floor
        {0.0f, DatingAI::AreaType::Bar},          // the bar, entered last, wins the overlap
        {3.0f, DatingAI::AreaType::Bar},          // leaving the dance floor does not clear the bar's type
        {-3.0f, DatingAI::AreaType::DanceFloor},  // out of the bar and back onto the dance floor
        {20.0f, DatingAI::AreaType::Default},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.x);
        MoveTo(*guest, {step.x, 0.0f, 0.0f});
        // Steps build on each other: the result at x = 3 depends on the guest having passed
        // through the overlap at x = 0, so the rows can't be reordered freely.
        EXPECT_EQ(guest->_areaType, step.area);
    }
}

TEST_F(AreaPerimiterTest, AColliderWithoutAGuestOnlyLogs) {
    Perimeter(DatingAI::AreaType::VIP, {0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
    engine::SceneObject* ball = engine::SceneObject::Create("Ball");
    ball->tag("Player");
    // The box covers x from -3 to 3, so the ball starts outside and its later jump to x = 0 counts
    // as an entry.
    ball->transform().position({20.0f, 1.0f, 0.0f});
    ball->AddComponent<engine::SphereCollider>()->isTrigger(true);
    ball->AddComponent<engine::Rigidbody>()->isKinematic(true);
    runtime.StepFrames(2, 0.02);
    ball->transform().position({0.0f, 1.0f, 0.0f});
    runtime.StepFrames(3, 0.02);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "AreaPerimiter DatingAI OnTriggerEnter:Player_areaType:VIP"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "AreaPerimiter DatingAI NULL"));
}

}  // namespace

/*
 * Flies a helicopter through take-off, flight, hover and landing in small scenes written as JSON,
 * stepping fixed frames so that times and speeds can be worked out by frame count. A trip goes
 * from TAKEOFF to FLYING while the take-off blend is still running, holds short of the island
 * until OpponentManager's win flag is set, then goes through LANDING back to IDLE. Load must come
 * first, as it builds the scene, finds the helicopter and runs one frame before a trip starts.
 */
#include "game/world/Helicopter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/MathExpectations.h"
#include "game/characters/OpponentManager.h"
#include "services/SaveDataFacade.h"
#include "tests/support/GameTest.h"

using engine::Vector3;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

constexpr double kFrame = 0.02;

// A helicopter on the origin and an island whose landing area is centred `islandX` east of it.
std::string Scene(float islandX) {
    // to_string writes a float as plain decimals, such as 20.000000, which is a valid JSON number.
    const std::string x = std::to_string(islandX);
    return R"({"objects": [
  {"template": "Helicopters/Helicopter"},
  {"name": "Island", "transform": {"position": [)" + x + R"(, 0, 0]},
   "components": [{"type": "Island", "fields": {"meshRenderer": {"ref": "Island/Area", "component": "engine.MeshRenderer"}}}],
   "children": [{"name": "Area", "transform": {"position": [0, 0.1, 0], "scale": [24, 0.02, 30]},
                 "components": [{"type": "engine.MeshFilter", "fields": {"_mesh": {"asset": "Primitives/Cube"}}},
                                {"type": "engine.MeshRenderer", "fields": {"_materials": [{"asset": "Materials/Grass"}]}}]}]},
  {"name": "Islands", "components": [{"type": "IslandManager", "fields": {"_islands": [{"ref": "Island", "component": "Island"}]}}]}
]})";
}

class HelicopterTest : public isletest::GameTest {
protected:
    void Load(float islandX) {
        LoadSceneText("Flight", Scene(islandX));
        SaveDataFacade::SetInt("tutorialComplete", 1);  // land on the safe area's centre
        heli = Find("Helicopter")->GetComponent<Helicopter>();
        ASSERT_NE(heli, nullptr);
        runtime.StepFrames(1, kFrame);
    }
    Vector3 Position() const { return heli->transform().position(); }
    Helicopter* heli = nullptr;
};

TEST_F(HelicopterTest, TakeOffBlendsSixUpAndFourForwardOverTwoSecondsAndHandsOverToFlyingAfterHalfASecond) {
    // The island is 20 units away: short of the 50 where a trip without the go-ahead holds,
    // so the flying step adds nothing and the take-off blend alone moves the helicopter.
    Load(20.0f);
    const Vector3 start = Position();
    heli->StartTakeOff();
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::TAKEOFF);
    float lowest = start.y;
    for (int frame = 1; frame <= 100; ++frame) {
        runtime.StepFrames(1, kFrame);
        lowest = std::min(lowest, Position().y);
        // The change at 0.5 s falls on frame 25, where rounding could tip it either way, so the
        // frames on both sides are checked.
        if (frame == 24) { EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::TAKEOFF) << "0.48 s"; }
        if (frame == 26) { EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::FLYING) << "0.52 s"; }
        // The position trails the timer by a frame: frame 50 brings the timer to 1 s of 2, and
        // frame 51 shows that half, 3 up and 2 forward.
        if (frame == 51) engine::testing::ExpectNear(start + Vector3{0.0f, 3.0f, 2.0f}, Position(), 0.02f);  // blended from the timer at 0.5
        if (frame == 5) { EXPECT_GT(heli->_rotorAngleVel, Helicopter::IDLE_ROTOR_ANGLE_VEL) << "the rotors speed up"; }
    }
    EXPECT_GE(lowest, start.y - 1e-4f) << "never below the start";
    const Vector3 top = start + Vector3{0.0f, 6.0f, 4.0f};
    // For the same reason the full height shows in frame 101, one after the 2 s are up.
    runtime.StepFrames(1, kFrame);
    engine::testing::ExpectNear(top, Position(), 1e-3f);
    runtime.StepFrames(150, kFrame);  // 30 units from its end, no go-ahead: it holds still
    engine::testing::ExpectNear(top, Position(), 1e-3f);
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::FLYING);
}

TEST_F(HelicopterTest, FliesSlowFastSlowHoversFiftyShortWithoutTheGoAheadThenLands) {
    Load(200.0f);
    // Starts the leg directly from the ground, without a take-off, so the speeds come from the
    // flight profile alone.
    heli->StartFlying();
    const Vector3 end = heli->_flyingEndPos;
    EXPECT_NEAR(end.x, 200.0f, 1e-3f);
    EXPECT_NEAR(end.y, 0.1f + 6.0f, 1e-3f) << "six above the landing point";

    // Speeds worked out from the profile: 8.41 at the start of the leg, 79.5 at its peak
    // (56 % of the leg left), about 10 on arrival.
    Vector3 before = Position();
    runtime.StepFrames(1, kFrame);
    // Speed is the distance covered in one frame divided by its length, so 8.41 a second is about
    // 0.17 units here.
    EXPECT_NEAR((Position() - before).magnitude() / kFrame, 8.41, 0.1);
    float fastest = 0.0f;
    // 1500 frames are 30 s, long enough to pass the peak and come to rest at the hold.
    for (int frame = 0; frame < 1500; ++frame) {
        before = Position();
        runtime.StepFrames(1, kFrame);
        fastest = std::max(fastest, (Position() - before).magnitude() / static_cast<float>(kFrame));
    }
    EXPECT_NEAR(fastest, 79.5f, 1.0f) << "peaks a little past half-way";
    const float held = (end - Position()).magnitude();
    EXPECT_LT(held, 50.0f);
    // Even the peak speed covers just 79.5 * 0.02 = 1.59 units a frame, so stopping soon after
    // crossing the 50 mark leaves well over 47.
    EXPECT_GT(held, 47.0f) << "hovers about 50 short";
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::FLYING);

    // This static flag is the go-ahead that releases the hover.
    OpponentManager::WIN_SEQUENCE_FINISHED = true;
    float arrivalSpeed = 0.0f;
    // Ends on the frame that leaves FLYING, so arrivalSpeed keeps the speed of the last flight
    // step; the limit of 600 frames is 12 s.
    for (int frame = 0; frame < 600 && heli->GetFlightState() == Helicopter::FlightState::FLYING; ++frame) {
        before = Position();
        runtime.StepFrames(1, kFrame);
        arrivalSpeed = (Position() - before).magnitude() / static_cast<float>(kFrame);
    }
    ASSERT_EQ(heli->GetFlightState(), Helicopter::FlightState::LANDING);
    EXPECT_NEAR(arrivalSpeed, 10.1f, 1.5f) << "slows to about 10 on arrival";
    const Vector3 arrival = Position();
    runtime.StepFrames(78, kFrame);  // 1 / 0.618 s = 1.62 s, counted from the arrival frame
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::LANDING);
    // 78 frames are 1.56 s and 81 are 1.62 s, on either side of the landing's 1.618 s.
    runtime.StepFrames(3, kFrame);
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::IDLE);
    // Landing changes the height alone: x and z stay as they were on arrival.
    engine::testing::ExpectNear({arrival.x, 0.1f, arrival.z}, Position(), 0.02f);
}

TEST_F(HelicopterTest, IdleRotorsSettleAtTwoTurnsASecondWithTheTailAt1236) {
    Load(20.0f);
    runtime.StepSeconds(3.0, 1.0 / 60.0);
    EXPECT_NEAR(heli->_rotorAngleVel, 2.0f, 1e-3f);
    const engine::Quaternion mainBefore = heli->_mainRotor->transform().localRotation();
    const engine::Quaternion tailBefore = heli->_tailRotor->transform().localRotation();
    // A single frame keeps the turn far below 180 degrees, beyond which Angle would report the
    // shorter way round. Two turns a second are 720 / 60 = 12 degrees a frame, and the tail turns
    // 0.618 of that, about 7.4.
    runtime.StepFrames(1, 1.0 / 60.0);
    EXPECT_NEAR(engine::Quaternion::Angle(mainBefore, heli->_mainRotor->transform().localRotation()), 12.0f, 0.05f);
    EXPECT_NEAR(engine::Quaternion::Angle(tailBefore, heli->_tailRotor->transform().localRotation()), 12.0f * 0.618f, 0.05f);
}

TEST_F(HelicopterTest, NoActiveIslandStartsNoTripAndIsLogged) {
    // Bypasses Load, whose scene would bring an island along. Both ways of starting a trip must
    // then leave the helicopter in IDLE.
    LoadSceneText("Lonely", R"({"objects": [{"template": "Helicopters/Helicopter"}]})");
    heli = Find("Helicopter")->GetComponent<Helicopter>();
    Frames(1);
    heli->StartTakeOff();
    heli->StartFlying();
    EXPECT_EQ(heli->GetFlightState(), Helicopter::FlightState::IDLE);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Helicopter: no active island 0; the take-off is not started"));
}

}  // namespace

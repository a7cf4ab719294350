/*
 * Flies a helicopter and its passenger through take-off, cruise and landing, driven by a flight
 * state and two timers that count down from 1. StartTakeOff or StartFlying picks the destination
 * and sets the state; Update then runs the stages in a fixed order, and a stage hands over to the
 * next by changing that shared state. OpponentManager's flags tell a trip out from a return to the
 * hub and can hold a flight short of its goal. Passengers have to board before a trip starts,
 * because both the route and the landing depend on who is aboard.
 */
#include "game/world/Helicopter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Statics.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/CameraManager.h"
#include "game/characters/Opponent.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/HelicopterManager.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"
#include "game/world/LevelController.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/Tutorial.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

engine::Ref<Helicopter> Helicopter::_instance;

namespace {
const bool s_registered = engine::Statics::Register([] { Helicopter::_instance.reset(); });

constexpr float kTakeOffRise = 6.0f;
constexpr float kTakeOffForward = 4.0f;
constexpr float kTakeOffRate = 0.5f;
constexpr float kLandingRateReturning = 0.5f;
constexpr float kLandingRate = 0.618f;
// Matches the 1.618 cap times 50.050003 in UpdateFlying, which keeps _flySpeedFrac at 1 or below;
// change these numbers together.
constexpr float kFlyMaxSpeed = 80.9809f;
constexpr float kHoverDistance = 50.0f;
constexpr float kArrivalDistance = 1.0f;
constexpr float kLandingRadiusFrac = 0.18f;
constexpr float kPitchDegrees = 45.0f * 0.618f;
constexpr float kRotorTakeOff = 3.236246f;
constexpr float kRotorLanding = 2.4390244f;
constexpr float kRotorRestart = 4.878049f;
constexpr float kTailRotorShare = 0.618f;
// This and the next two are points on the landing timer. It counts down, so the larger value is
// reached first: 0.82, then 0.5, then 0.375.
constexpr float kOpponentBoardExit = 0.375f;
constexpr float kPlayerExit = 0.5f;
constexpr float kWalkThreshold = 0.82f;
constexpr float kOpponentTripStart = 75.0f;
constexpr float kPassengerHeight = 0.5f;
constexpr float kSetDownDistance = 3.0f;

// Standard easing equations on (start, end, value).
float EaseInOutQuint(float start, float end, float value) {
    // The input is not clamped: UpdateFlying passes up to about 1.39 and gets about 1.15 back from
    // a 0 to 1 range.
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end * 0.5f * value * value * value * value * value + start;
    value -= 2.0f;
    return end * 0.5f * (value * value * value * value * value + 2.0f) + start;
}

float EaseInOutBack(float start, float end, float value) {
    float s = 1.70158f;
    end -= start;
    value /= 0.5f;
    if (value < 1.0f) {
        s *= 1.525f;
        return end * 0.5f * (value * value * ((s + 1.0f) * value - s)) + start;
    }
    value -= 2.0f;
    s *= 1.525f;
    return end * 0.5f * (value * value * ((s + 1.0f) * value + s) + 2.0f) + start;
}

// The take-off and landing blend: back-eased at the start of the timer, quint-eased at its end.
float BlendWeight(float t, float& quint) {
    // The result is the weight of the start position: 1 at t = 1, 0.5 at t = 0.5 and 0 at t = 0.
    // The quint curve's share is t itself, so the back curve's overshoot shows mostly as t nears
    // 0, about -0.03 at t = 0.1. The plain quint value goes out separately for rotations, which
    // then do not overshoot.
    const float back = EaseInOutBack(1.0f, 0.0f, 1.0f - t);
    quint = EaseInOutQuint(1.0f, 0.0f, 1.0f - t);
    return quint * t + back * (1.0f - t);
}

bool TutorialDone() { return SaveDataFacade::HasKey("tutorialComplete") || Tutorial::ARRIVED_AT_ISLAND_ARROW; }

float HorizontalLength(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

ISLE_REGISTER_TYPE(Helicopter, "Helicopter") {
    type.Base<engine::Behaviour>()
        .Field("_mainRotor", &Helicopter::_mainRotor)
        .Field("_tailRotor", &Helicopter::_tailRotor)
        .Field("_triggerBoard", &Helicopter::_triggerBoard)
        .Field("_entryRing", &Helicopter::_entryRing)
        .Field("_groundDustFXObj", &Helicopter::_groundDustFXObj)
        .Method("StartTakeOff", &Helicopter::StartTakeOff)
        .Method("StartFlying", &Helicopter::StartFlying)
        .Method("SetRingVisible", &Helicopter::SetRingVisible);
}

// [SECTION] Life -------------------------------------------------------------------------

void Helicopter::Start() {
    if (!_instance) _instance = this;
    // The starting place doubles as the destination of a return to the hub, so the helicopter has
    // to stand on its pad when Start runs.
    _spawnPos = transform().position();
    // Without this the first Update would measure its velocity from the wrong point and tilt the
    // helicopter.
    _prevPos = _spawnPos;
}

void Helicopter::OnDestroy() {
    // Only the registered helicopter clears the reference; the end of another one leaves it alone.
    if (_instance.get() == this) _instance.reset();
}

// [SECTION] Boarding ---------------------------------------------------------------------

void Helicopter::BoardHeli(Player* player) {
    engine::Log::Info("BoardHeli Player");
    _playerOnBoard = player;
    // A null player is accepted and simply leaves nobody to carry. This flag is separate from
    // _playerOnBoard because the player stays registered as aboard after being set down.
    _carryingPlayer = player != nullptr;
    if (_triggerBoard) _triggerBoard->enabled(false);
    // A trip out flies straight through; only a return waits for the result to be dismissed.
    if (!OpponentManager::PLAYERS_RETURN_TO_HUB) OpponentManager::WIN_SEQUENCE_FINISHED = true;
}

void Helicopter::BoardHeli(Opponent* opponent) {
    engine::Log::Info("BoardHeli Opponent:" + std::to_string(opponent != nullptr ? opponent->_playerIndex : -1));
    _opponentOnBoard = opponent;
    if (_triggerBoard) _triggerBoard->enabled(false);
}

void Helicopter::ExitHeli(Player* /*player*/) {
    engine::Log::Info("ExitHeli Player");
    _playerOnBoard.reset();
    _carryingPlayer = false;
}

void Helicopter::ExitHeli(Opponent* opponent) {
    engine::Log::Info("ExitHeli Opponent:" + std::to_string(opponent != nullptr ? opponent->_playerIndex : -1));
    _opponentOnBoard.reset();
}

// The boarding trigger follows the ring, so a hidden ring cannot be boarded through.
void Helicopter::SetRingVisible(bool visible) {
    if (_triggerBoard) _triggerBoard->enabled(visible);
    if (_entryRing) _entryRing->SetActive(visible);
}

// Hub h covers the island indices from h * 3 on, the inverse of the division by 3 in
// HelicopterManager::GetHubHelicopterFromIslandIndex; hub 2 starts at island 6.
int Helicopter::GetIslandDestIndex() const { return _hubIndex * 3 + engine::Random::Range(0, 3); }

engine::Vector3 Helicopter::GetRingPos() const { return _entryRing ? _entryRing->transform().position() : transform().position(); }

// [SECTION] Trips ------------------------------------------------------------------------

engine::Vector3 Helicopter::FlyingEndFor(const engine::Vector3& landing) const {
    // The cruise ends at least 6 above the landing point and not below the present height, which
    // leaves the descent to the landing. With the landing at height 1, a helicopter at 3 aims for
    // 7 and one at 10 stays at 10.
    return {landing.x, std::max(landing.y + kTakeOffRise, transform().position().y), landing.z};
}

void Helicopter::StartTakeOff(bool flyToStartOfTrip) {
    const bool playerReturning = _playerOnBoard && OpponentManager::PLAYERS_RETURN_TO_HUB;
    Island* island = IslandManager::GetIsland(IslandManager::ACTIVE_ISLAND_INDEX);
    // Only a trip out needs an island. The check comes before the first change of state, so a
    // refused take-off leaves the helicopter as it was.
    if (!flyToStartOfTrip && !playerReturning && island == nullptr) {
        engine::Log::Error("Helicopter: no active island " + std::to_string(IslandManager::ACTIVE_ISLAND_INDEX) +
                               "; the take-off is not started",
                           this);
        return;
    }
    // Lets UpdateTakeOff make its single switch to FLYING again on this trip.
    _transitionTakeOffToFlightStarted = false;
    _transitionFlightToLandingStarted = false;
    const engine::Vector3 position = transform().position();
    _takeOffStartPos = position;
    // Up and forward are world directions, so the climb goes the same way whatever the helicopter
    // faces.
    _takeOffEndPos = position + engine::Vector3::up() * kTakeOffRise + engine::Vector3::forward() * kTakeOffForward;

    if (flyToStartOfTrip) {
        _calcPitch = true;
        _safeLandingPosOnIsland = _startOfTripPos;
        _returningToHeliPad = true;
    } else {
        // Set before the return case below, which reads it: a returning player is thus sent to the
        // spawn position unless the caller asked for the start of the trip, whose stored value is
        // then kept.
        _startOfTripPos = _spawnPos;
        if (island != nullptr) {
            _safeLandingPosOnIsland = TutorialDone() ? island->GetSafeLandingPoint(kLandingRadiusFrac) : island->GetIslandTutorialLandingPos();
        }
    }
    if (playerReturning) {
        _returningToHeliPad = true;
        _safeLandingPosOnIsland = _startOfTripPos;
    }

    _startRotation = transform().rotation();
    engine::Vector3 toLanding = _safeLandingPosOnIsland - position;
    // A zero vector gives no direction to look in, so the previous target rotation stays.
    if (toLanding.sqrMagnitude() > 0.0f) _targetRotation = engine::Quaternion::LookRotation(toLanding, engine::Vector3::up());
    if (_entryRing) _entryRing->SetActive(false);
    _takeOffAnimTime = 1.0f;
    _flightState = FlightState::TAKEOFF;

    // The dust object is created once and then moved for later trips.
    if (!_groundDustFX && _groundDustFXObj) {
        _groundDustFX = engine::Instantiate(*_groundDustFXObj, position, engine::Quaternion::identity());
    }
    if (_groundDustFX) {
        const float dustY = _returningToHeliPad ? 0.5f : LevelController::LEVEL_FLOOR_HEIGHT + 0.125f;
        _groundDustFX->transform().position({position.x, dustY, position.z});
    }
    engine::Log::Info("TAKE OFF");
}

void Helicopter::StartFlying() {
    engine::Log::Info("StartFlying");
    Island* island = IslandManager::GetIsland(IslandManager::ACTIVE_ISLAND_INDEX);
    if (island == nullptr) {
        engine::Log::Error("Helicopter: no active island " + std::to_string(IslandManager::ACTIVE_ISLAND_INDEX) +
                               "; the flight is not started",
                           this);
        return;
    }
    // A rival's helicopter has no pad to go back to, so its trip is taken to start 75 units along
    // the world's right axis.
    if (_opponentOnBoard) _startOfTripPos = engine::Vector3::right() * kOpponentTripStart;
    _safeLandingPosOnIsland = island->GetSafeLandingPoint(kLandingRadiusFrac);
    _flightState = FlightState::FLYING;
    _flyingStartPos = transform().position();
    _flyingEndPos = FlyingEndFor(_safeLandingPosOnIsland);
    // Ends a climb that may still be running; UpdateTakeOff would otherwise go on overwriting the
    // position.
    _takeOffAnimTime = 0.0f;
    _calcPitch = true;
    if (!OpponentManager::PLAYERS_RETURN_TO_HUB && _entryRing) _entryRing->SetActive(false);

    const engine::Vector3 toLanding = _safeLandingPosOnIsland - transform().position();
    if (toLanding.sqrMagnitude() > 0.0f) transform().rotation(engine::Quaternion::LookRotation(toLanding, engine::Vector3::up()));
    // Taken after the turn above, because the landing blends from this rotation to
    // _targetRotation.
    _startRotation = transform().rotation();

    engine::Vector3 heading = _flyingEndPos;
    if (_opponentOnBoard) {
        heading = _startOfTripPos;
    } else if (_playerOnBoard && OpponentManager::PLAYERS_RETURN_TO_HUB) {
        heading = _spawnPos;
        engine::Log::Info("_spawnPos:" + _spawnPos.ToString());
    } else {
        engine::Log::Info("_flyingEndPos:" + _flyingEndPos.ToString());
    }
    const engine::Vector3 toHeading = heading - transform().position();
    if (toHeading.sqrMagnitude() > 0.0f) _targetRotation = engine::Quaternion::LookRotation(toHeading, engine::Vector3::up());
    SetupPitchValues();
}

// Derives the level and the nose-down pose from _targetRotation, so it has to run after that is
// set. The full tilt adds 45 * 0.618, about 27.8 degrees, to the x angle.
void Helicopter::SetupPitchValues() {
    const engine::Vector3 euler = _targetRotation.eulerAngles();
    _startPitchRotation = engine::Quaternion::Euler(euler);
    _targetPitchRotation = engine::Quaternion::Euler(euler.x + kPitchDegrees, euler.y, euler.z);
}

// [SECTION] Frame ------------------------------------------------------------------------

void Helicopter::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // The stages below may change the state, so the rotor's base speed is chosen from the state
    // the frame began with.
    const FlightState stateAtStart = _flightState;
    float rotorTarget = stateAtStart == FlightState::TAKEOFF ? kRotorTakeOff
                        : stateAtStart == FlightState::LANDING ? kRotorLanding
                                                               : IDLE_ROTOR_ANGLE_VEL;
    UpdateGroundDust();
    // The order matters: a climb that switches to FLYING, or a flight that arrives, gets the first
    // step of its next stage in the same frame.
    UpdateTakeOff(deltaTime, rotorTarget);
    UpdateFlying(deltaTime);
    UpdateLanding(deltaTime, rotorTarget);
    // Measured after all movement and needed by UpdatePitch. A frame of zero length keeps the last
    // velocity instead of dividing by zero.
    if (deltaTime > 0.0f) _velocity = (transform().position() - _prevPos) / deltaTime;
    UpdatePitch(deltaTime);
    UpdateRotors(deltaTime, rotorTarget);
    _prevPos = transform().position();
}

void Helicopter::LateUpdate() {
    // After the characters have moved, so the rider stays aboard.
    Player* player = _playerOnBoard.get();
    // A boarded player is left where it stands until the state leaves IDLE.
    if (!_carryingPlayer || player == nullptr || _flightState == FlightState::IDLE) return;
    player->Warp(transform().position() + engine::Vector3::up() * kPassengerHeight);
}

void Helicopter::UpdateGroundDust() {
    if (!_groundDustFX || (_takeOffAnimTime <= 0.0f && _landingAnimTime <= 0.0f)) return;
    // Of the two terms the landing's peaks at 0.5 in mid-landing, where k falls to 0 and the dust
    // vanishes. With take-off over and the trip fraction near 0, a landing timer of 0.1 gives m =
    // 0.1, k = 0.8 and a scale of 3.2. A timer of 0.25 gives k = 0.5, under the cut-off and
    // hidden, but on the way back to the pad 0.5 * 1.382 = 0.69 shows it.
    const float m = std::max(std::abs(0.5f - _takeOffAnimTime) * 2.0f * _tripFrac, 0.5f - std::abs(0.5f - _landingAnimTime));
    float k = std::abs(0.5f - m) * 2.0f;
    if (_returningToHeliPad) k *= 1.382f;
    if (_tripFrac >= 0.91f) _groundDustFX->transform().rotation(engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::up()));
    float s = k < 0.6182f ? 0.0f : k;
    if (!_returningToHeliPad && _landingAnimTime > 0.5f) s = 0.0f;
    _groundDustFX->transform().localScale(engine::Vector3{4.0f, 4.0f, 4.0f} * s);
}

void Helicopter::UpdateTakeOff(float deltaTime, float& rotorTarget) {
    // Tests the timer, not the state, because the climb goes on after the state has become FLYING.
    if (_takeOffAnimTime <= 0.0f) return;
    const float t0 = _takeOffAnimTime;
    float quint = 0.0f;
    const float w = BlendWeight(t0, quint);
    engine::Vector3 position = _takeOffStartPos * w + _takeOffEndPos * (1.0f - w);
    // Early in the climb the weight passes 1 slightly, about 1.004 at t0 = 0.9, which would sink
    // the helicopter some 0.02 below its start; the clamp keeps it off the ground.
    position.y = std::max(position.y, _returningToHeliPad ? 0.0f : LevelController::LEVEL_FLOOR_HEIGHT);
    // An absolute position: it replaces the step UpdateFlying added in the frame before, so cruise
    // movement builds up only once this timer has run out.
    transform().position(position);
    transform().rotation(engine::Quaternion::Lerp(_startRotation, _targetRotation, 1.0f - quint));
    _takeOffAnimTime -= kTakeOffRate * deltaTime;

    // Reached after about 0.5 s, with the timer down from 1 to 0.75. The cruise leg is measured
    // from here, and its speed builds while the last 1.5 s of climb play out.
    if (_takeOffAnimTime < 0.75f && !_transitionTakeOffToFlightStarted) {
        _transitionTakeOffToFlightStarted = true;
        _flightState = FlightState::FLYING;
        _flyingStartPos = position;
        _flyingEndPos = OpponentManager::PLAYERS_RETURN_TO_HUB ? _spawnPos : FlyingEndFor(_safeLandingPosOnIsland);
    }
    // Raises the target from one to two times its base as the timer runs out. UpdateRotors ignores
    // it in FLYING, so a take-off uses it only up to about 1.25 times.
    rotorTarget *= 2.0f - t0;
    if (_takeOffAnimTime < 0.0f) {
        _takeOffAnimTime = 0.0f;
        _calcPitch = true;
        SetupPitchValues();
    }
}

void Helicopter::UpdateFlying(float deltaTime) {
    if (_flightState != FlightState::FLYING) return;
    _flyMaxSpeed = kFlyMaxSpeed;
    const engine::Vector3 position = transform().position();
    const engine::Vector3 d = _flyingEndPos - position;
    const float legLength = (_flyingEndPos - _flyingStartPos).magnitude();
    // The share of the leg still to fly: 1 at its start, 0 at the end. A leg of no length counts
    // as finished, which avoids a division by zero.
    _tripFrac = legLength > 0.0f ? d.magnitude() / legLength : 0.0f;

    const float a = std::min(0.382f, _flySpeedFrac + 0.182f);
    // A hump over the trip that peaks with 0.5625 of the way left and is almost 0 on arrival. At
    // the peak q is about 1.15, and with a at its cap of 0.382, v is about 69.
    const float q = EaseInOutQuint(0.0f, 1.0f, (0.618f - std::abs(0.5625f - _tripFrac)) * 2.25f);
    const float v = std::min(1.618f, a * 0.618f + q) * 50.050003f;
    // Fed back into a on the next frame, so the speed builds over a few frames instead of jumping.
    _flySpeedFrac = v / _flyMaxSpeed;

    // Without the go-ahead the helicopter waits about 50 units short of its destination.
    if (OpponentManager::WIN_SEQUENCE_FINISHED || d.magnitude() >= kHoverDistance) {
        const float trip2 = _tripFrac * _tripFrac;
        // Height counts less as the trip goes on: with half the way left, a difference of 6 weighs
        // only 1.5, so the path levels out near the end.
        const engine::Vector3 direction = engine::Vector3{d.x, d.y * trip2, d.z}.normalized();
        // The middle term does not fade with the trip fraction. It leaves about 8 units per second
        // at the very end, without which the helicopter would creep and not arrive.
        const float speed = trip2 * _flyMaxSpeed * 0.135f + 2.0f * (v * 0.382f + (1.18f - _flySpeedFrac) * 0.5f) +
                            _flyMaxSpeed * _tripFrac * (0.82f - trip2);
        transform().position(position + direction * (speed * deltaTime));
    }
    // Only the horizontal distance counts, since the levelled path may end at another height than
    // _flyingEndPos.
    if (HorizontalLength(d) < kArrivalDistance) StartLanding();
}

void Helicopter::StartLanding() {
    const engine::Vector3 position = transform().position();
    if (_groundDustFX) {
        _groundDustFX->transform().position({position.x, _returningToHeliPad ? 0.25f : LevelController::LEVEL_FLOOR_HEIGHT, position.z});
    }
    _flightState = FlightState::LANDING;
    _landingAnimTime = 1.0f;
    if (!_returningToHeliPad && _triggerBoard) _triggerBoard->enabled(true);
    if (_playerOnBoard) {
        CameraManager::AdjustScreenHorizontalBias(0.5f, false);
        CameraManager::AdjustScreenVerticalBias(0.5f, false);
    }
    _landingStartPos = position;
    // The descent is straight down from the point of arrival, so it may touch down up to 1 unit
    // beside the chosen spot; only the height is replaced below.
    _landingEndPos = position;
    if (_returningToHeliPad) {
        _landingEndPos.y = LevelController::LEVEL_FLOOR_HEIGHT + 0.25f;
        // A rival's helicopter that does not belong to a hub has done its job here and is removed
        // together with its dust.
        if (_opponentOnBoard && !_spawnedFromHub) {
            ExitHeli(_opponentOnBoard.get());
            if (_groundDustFX) engine::Destroy(_groundDustFX.get());
            engine::Destroy(&sceneObject());
        }
    } else {
        // OPPONENTS_ADDED lets this run for the first landing only; a second pass would create the
        // rivals' spawners and start the countdown again.
        if (!OpponentManager::PLAYERS_RETURN_TO_HUB && _playerOnBoard && !OpponentManager::OPPONENTS_ADDED) {
            OpponentManager::OPPONENTS_ADDED = true;
            Island* island = IslandManager::GetIsland(IslandManager::ACTIVE_ISLAND_INDEX);
            const int count = island != nullptr ? island->numberOfOpponents : 0;
            engine::Log::Info("ADD OPPONENT(S) " + std::to_string(count));
            ScreenLayerCurrency* hud = ScreenLayerCurrency::_pInstance();
            if (hud != nullptr) hud->SetPaintBarByIndexVisible(0, true);
            for (int i = 0; i < count; ++i) {
                HelicopterManager::CreateDynamicHeliSpawner(OpponentManager::GetOpponent(i));
                // Paint bar 0 is switched on above for the player, so rival i takes bar i + 1.
                if (hud != nullptr) hud->SetPaintBarByIndexVisible(i + 1, true);
            }
            // The second value grows with the number of rivals: three give 5.46.
            OpponentManager::StartMatchCountdown(4, static_cast<float>(count) * 1.82f);
            if (hud != nullptr) hud->UpdatePaintBarOrdering();
        }
        _landingEndPos.y = _safeLandingPosOnIsland.y;
    }
    if (OpponentManager::PLAYERS_RETURN_TO_HUB && _playerOnBoard) {
        // Cleared before the landing runs: a return landing uses the outbound rates.
        _returningToHeliPad = false;
        _playerStartToWalkToHeli = false;
        CameraManager::ResetZoomToDefault(false);
        OpponentManager::ClearLastIslandforNewMatch();
    }
}

void Helicopter::UpdateLanding(float deltaTime, float& rotorTarget) {
    // Starts from the timer StartLanding set to 1, and works only while the state is LANDING.
    if (_flightState != FlightState::LANDING || _landingAnimTime <= 0.0f) return;
    const float t0 = _landingAnimTime;
    float quint = 0.0f;
    const float w = BlendWeight(t0, quint);
    engine::Vector3 position = _landingStartPos * w + _landingEndPos * (1.0f - w);
    position.y = std::max(position.y, _returningToHeliPad ? LevelController::LEVEL_FLOOR_HEIGHT : 0.0f);
    transform().position(position);
    transform().rotation(engine::Quaternion::Lerp(_startRotation, _targetRotation, 1.0f - quint));
    _landingAnimTime -= deltaTime * (_returningToHeliPad ? kLandingRateReturning : kLandingRate);

    // Sends the player once per return, when the timer has dropped below 0.82. A return that
    // StartLanding saw with the player aboard has cleared _returningToHeliPad and skips this.
    if (_landingAnimTime < kWalkThreshold && _returningToHeliPad && !_playerStartToWalkToHeli &&
        OpponentManager::PLAYERS_RETURN_TO_HUB && OpponentManager::WIN_SEQUENCE_FINISHED) {
        _playerStartToWalkToHeli = true;
        // Sends the character walking to the helicopter along the navigation mesh.
        if (Player* player = Player::_instance.get(); player != nullptr && player->_navMeshAgent) {
            player->_navMeshAgent->SetDestination(transform().position());
        }
    }
    // With the player aboard the exit comes at half the timer, about 0.8 s into a landing at the
    // 0.618 rate; with only a rival aboard it waits until 0.375, about 1 s.
    const float exitThreshold = _playerOnBoard ? kPlayerExit : _opponentOnBoard ? kOpponentBoardExit : kPlayerExit;
    // Fires once per landing. It stands before the end-of-timer check, so one long frame that
    // passes both still sets the passenger down.
    if (_landingAnimTime < exitThreshold && !_playerHasExited) {
        _playerHasExited = true;
        engine::Log::Info(_playerOnBoard ? "Player OnExitHelicopter" : "_playerOnBoard = null");
        engine::Log::Info(_opponentOnBoard ? "Opponent OnExitHelicopter" : "_opponentOnBoard = null");
        SetPassengerDown();
    }
    rotorTarget *= 2.0f - t0;
    if (_landingAnimTime < 0.0f) {
        _flightState = FlightState::IDLE;
        // With the pitch off, the landing's own rotation is no longer replaced by UpdatePitch and
        // remains as the resting pose.
        _calcPitch = false;
        _landingAnimTime = 0.0f;
        _playerHasExited = false;
    }
}

// Moves only the player; a rival on board is left untouched here.
void Helicopter::SetPassengerDown() {
    Player* player = _playerOnBoard.get();
    if (!_carryingPlayer || player == nullptr) return;
    // The rider stays on board for the way back; it just stops riding along and steps out
    // on the island's side of the helicopter.
    _carryingPlayer = false;
    engine::Vector3 toInside = engine::Vector3::forward();
    if (Island* island = IslandManager::GetIsland(IslandManager::ACTIVE_ISLAND_INDEX); island != nullptr && !_returningToHeliPad) {
        engine::Vector3 toCentre = island->transform().position() - _landingEndPos;
        // Flattened so that the full 3 units go sideways. A landing exactly on the centre has no
        // direction and keeps the world's forward.
        toCentre.y = 0.0f;
        if (toCentre.sqrMagnitude() > 0.0f) toInside = toCentre.normalized();
    } else {
        toInside = transform().right();
        toInside.y = 0.0f;
        toInside = toInside.sqrMagnitude() > 0.0f ? toInside.normalized() : engine::Vector3::forward();
    }
    // Uses the touchdown point because the helicopter is still in the air at this moment. Landing
    // at (10, 0, 0) with the island's centre at the origin puts the player at (7, 0.5, 0).
    player->Warp(_landingEndPos + toInside * kSetDownDistance + engine::Vector3::up() * kPassengerHeight);
}

void Helicopter::UpdatePitch(float deltaTime) {
    // _flyMaxSpeed is 0 until the first cruise frame, and the steps below divide by it.
    if (!_calcPitch || _flyMaxSpeed <= 0.0f || deltaTime <= 0.0f) return;
    const float h = HorizontalLength(_velocity);
    _smoothedFlyVelocity = engine::Mathf::SmoothDamp(_smoothedFlyVelocity, h, smoothedFlyVel, 0.5f, deltaTime);
    // The second pass only nudges the value: with h at 60 and the smoothed speed at 20, its target
    // is 20 + 40 / 80.98, about 20.5.
    _smoothedFlyVelocity = engine::Mathf::SmoothDamp(_smoothedFlyVelocity, _smoothedFlyVelocity + (h - _smoothedFlyVelocity) / _flyMaxSpeed,
                                                     smoothedVel, 0.25f, deltaTime);
    // Replaces the rotation the take-off or landing stage has just set. At half the top speed the
    // tilt is half of the full one, about 13.9 degrees.
    transform().rotation(
        engine::Quaternion::Lerp(_startPitchRotation, _targetPitchRotation, std::clamp(_smoothedFlyVelocity / _flyMaxSpeed, 0.0f, 1.0f)));
}

void Helicopter::UpdateRotors(float deltaTime, float rotorTarget) {
    // In flight the rotor keeps the speed it had when the cruise began; the smoothing resumes with
    // the landing.
    if (_flightState != FlightState::FLYING) {
        if (deltaTime > 0.0f) _rotorAngleVel = engine::Mathf::SmoothDamp(_rotorAngleVel, rotorTarget, rotorSmoothVel, 0.25f, deltaTime);
        if (_rotorAngleVel <= 0.0f) _rotorAngleVel = kRotorRestart;
    }
    // Turns per second become degrees for this frame: 2 turns at 60 frames per second make 12
    // degrees for the main rotor and about 7.4 for the tail.
    const float degrees = 360.0f * _rotorAngleVel * deltaTime;
    if (_mainRotor) _mainRotor->transform().Rotate(engine::Vector3{0.0f, degrees, 0.0f});
    if (_tailRotor) _tailRotor->transform().Rotate(engine::Vector3{degrees * kTailRotorShare, 0.0f, 0.0f});
}

#pragma once
// One helicopter: who is on board, a four-state flight (idle, take-off, flying, landing) with
// eased take-off and landing, a speed profile over the trip, a pitch that follows the
// horizontal speed, spinning rotors and ground dust. Landing on the island with the player
// aboard places the rivals and starts the match countdown; landing back at the hub resets the
// island. Boarding and take-off are operations for outside callers: nothing in the game
// starts a trip by itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class Opponent;
class Player;

class Helicopter : public engine::Behaviour {
public:
    enum class FlightState { IDLE = 0, TAKEOFF = 1, FLYING = 2, LANDING = 3 };

    static constexpr const char* DEBUG_LOG_PREFIX = "[ParticleManager] ";
    /// Rotor turns per second when idle.
    static constexpr float IDLE_ROTOR_ANGLE_VEL = 2.0f;
    /// The first helicopter that starts; nothing reads it.
    static engine::Ref<Helicopter> _instance;

    void BoardHeli(Player* player);
    void BoardHeli(Opponent* opponent);
    void ExitHeli(Player* player);
    void ExitHeli(Opponent* opponent);
    /// Climbs 6 up and 4 forward over 2 s, then flies to the island (or back to the trip's start).
    void StartTakeOff(bool flyToStartOfTrip = false);
    /// A flight to the active island without the take-off.
    void StartFlying();
    void SetRingVisible(bool visible = true);
    [[nodiscard]] int GetIslandDestIndex() const;
    [[nodiscard]] engine::Vector3 GetRingPos() const;
    void SetupPitchValues();

    [[nodiscard]] FlightState GetFlightState() const { return _flightState; }

    // --- Scene data ---
    engine::Ref<engine::SceneObject> _mainRotor;
    engine::Ref<engine::SceneObject> _tailRotor;
    engine::Ref<engine::BoxCollider> _triggerBoard;
    engine::Ref<engine::SceneObject> _entryRing;
    engine::Ref<engine::Template> _groundDustFXObj;

    // --- State ---
    bool _playerHasExited = false;
    FlightState _flightState = FlightState::IDLE;
    engine::Vector3 _flyingStartPos;
    engine::Vector3 _flyingEndPos;
    engine::Vector3 _safeLandingPosOnIsland;
    engine::Ref<Opponent> _opponentOnBoard;
    engine::Ref<Player> _playerOnBoard;
    bool _spawnedFromHub = false;
    int _hubIndex = 0;
    bool _returningToHeliPad = false;
    engine::Vector3 _startOfTripPos;
    float _landingAnimTime = 0.0f;
    engine::Vector3 _landingStartPos;
    engine::Vector3 _landingEndPos;
    engine::Vector3 _takeOffStartPos;
    engine::Vector3 _takeOffEndPos;
    float _takeOffAnimTime = 0.0f;
    bool _calcPitch = false;
    float _rotorAngleVel = 0.0f;
    float rotorSmoothVel = 0.0f;
    engine::Quaternion _targetRotation;
    engine::Quaternion _startRotation;
    engine::Quaternion _startPitchRotation;
    engine::Quaternion _targetPitchRotation;
    float smoothedFlySpeedVel = 0.0f;
    float _smoothedFlySpeed = 0.0f;
    float _flySpeedFrac = 0.0f;
    engine::Vector3 _prevPos;
    engine::Vector3 _velocity;
    float _flyMaxSpeed = 0.0f;
    float smoothedFlyVel = 0.0f;
    float smoothedVel = 0.0f;
    float _smoothedFlyVelocity = 0.0f;
    engine::Vector3 _spawnPos;
    bool _transitionTakeOffToFlightStarted = false;
    bool _transitionFlightToLandingStarted = false;
    bool _playerStartToWalkToHeli = false;
    engine::Ref<engine::SceneObject> _groundDustFX;
    float _tripFrac = 0.0f;
    /// The boarded character rides along until it is set down on landing.
    bool _carryingPlayer = false;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateGroundDust();
    void UpdateTakeOff(float deltaTime, float& rotorTarget);
    void UpdateFlying(float deltaTime);
    void UpdateLanding(float deltaTime, float& rotorTarget);
    void UpdatePitch(float deltaTime);
    void UpdateRotors(float deltaTime, float rotorTarget);
    void StartLanding();
    void SetPassengerDown();
    [[nodiscard]] engine::Vector3 FlyingEndFor(const engine::Vector3& landing) const;
};

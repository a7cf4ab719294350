#pragma once
// Navigation of every character that walks by itself (guests, animals, the character when it is
// walked to a point). Wraps the engine's agent: raises its speed, keeps "near" and "reached"
// flags, samples destinations onto the mesh, teleports safely, and crosses off-mesh links
// itself, step by step, instead of leaving them to the agent.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class MovementAI : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[TestAI] ";
    /// Factor on the agent's scene speed, applied once when the component starts.
    static constexpr float SPEED_FACTOR = 1.382f;
    /// Remaining distance below which the character counts as near. [Units: wu]
    static constexpr float NEAR_DISTANCE = 2.5f;
    /// Remaining distance, in agent radii, below which the destination counts as reached.
    static constexpr float REACHED_RADII = 1.18f;
    /// How far from a destination the mesh is searched. [Units: wu]
    static constexpr float SAMPLE_DISTANCE = 15.0f;

    /// Samples `pos` (raised to the floor height) onto the mesh and heads there. False without
    /// an agent, during a link crossing (which it releases if paused), for a NaN, or with no
    /// mesh within 15 units (logged); the agent then keeps its previous destination.
    bool SetDestination(const engine::Vector3& pos);
    /// Stops the enabled agent; during a link crossing the crossing pauses too.
    void Stop();
    [[nodiscard]] bool IsStopped() const;
    [[nodiscard]] bool HasReachedDestination() const { return _hasReachedDestination; }
    [[nodiscard]] bool IsNearDestination() const { return _isNearDestination; }
    [[nodiscard]] bool GetPathPending() const;
    /// Length of the agent's velocity. [Units: wu/s]
    [[nodiscard]] float GetMovementVel() const;
    void EnableRotation();
    void DisableRotation();
    void SetNavMeshAgentActive(bool active = true);
    void WarpToPos(const engine::Vector3& pos);
    /// Teleport that leaves the agent consistent: off, move, on, warp.
    void MoveToPosition(const engine::Vector3& pos);
    /// Sets the local position with the agent off, then restores its enabled state.
    void SetLocalPosition(const engine::Vector3& pos);
    [[nodiscard]] engine::Animator* GetAnimator() const;
    void SetAnimator(engine::Animator* animator);
    void UseCartoonMovement(bool cartoonMovement = true) { _useCartoonMovement = cartoonMovement; }
    [[nodiscard]] bool IsMovingAcrossNavMeshLink() const { return _isMovingAcrossNavMeshLink; }

    /// Crosses the agent's current link horizontally at the current height; started by Update.
    engine::Routine MoveAcrossNavMeshLink();

    // --- Scene data ---
    engine::Ref<engine::NavMeshAgent> _navAgent;
    engine::Ref<engine::Animator> _animator;

    // --- State ---
    bool _isMovingAcrossNavMeshLink = false;
    engine::Coroutine _corountine;
    bool _hasReachedDestination = false;
    bool _isNearDestination = false;
    bool _pauseOffMeshLink = false;
    /// Called every update while the destination counts as reached.
    std::function<void()> _ponReachDestination;
    bool _useCartoonMovement = false;

protected:
    void Start() override;
    void Update() override;

private:
    bool _speedRaised = false;
};

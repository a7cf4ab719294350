/*
 * Drives a navigation agent toward sampled mesh points and turns its remaining distance into flags
 * and a callback. SetDestination clears the flags and hands the agent a target; Update then
 * refreshes them each frame once the path is ready. When the agent reaches an off-mesh link,
 * Update starts a coroutine that takes over position and rotation until the far end. Stop and
 * SetDestination talk to that coroutine through the pause flag, because stopping the agent alone
 * would not halt it.
 */
#include "game/characters/MovementAI.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/world/LevelController.h"

ISLE_REGISTER_TYPE(MovementAI, "MovementAI") {
    type.Base<engine::Behaviour>()
        .Field("_navAgent", &MovementAI::_navAgent)
        .Field("_animator", &MovementAI::_animator);
}

namespace {
bool HasNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
}  // namespace

engine::Animator* MovementAI::GetAnimator() const { return _animator.get(); }

void MovementAI::SetAnimator(engine::Animator* animator) { _animator = animator; }

void MovementAI::Start() {
    // The guard keeps the factor from compounding: applied twice, 1.382 would become about 1.91.
    if (_speedRaised || !_navAgent) return;
    _navAgent->speed(_navAgent->speed() * SPEED_FACTOR);
    _speedRaised = true;
}

bool MovementAI::SetDestination(const engine::Vector3& pos) {
    engine::NavMeshAgent* agent = _navAgent.get();
    if (agent == nullptr) return false;
    // These resets come before every later check, so a rejected call also clears the flags.
    // Clearing the pause here is what lets a crossing held by Stop walk on, although the new
    // target itself is refused.
    _hasReachedDestination = false;
    _isNearDestination = false;
    _pauseOffMeshLink = false;
    if (_isMovingAcrossNavMeshLink) return false;
    if (agent->enabled()) agent->isStopped(false);
    engine::Vector3 target = pos;
    target.y = std::max(target.y, LevelController::LEVEL_FLOOR_HEIGHT);
    // The check still works after the clamp, since std::max returns its first argument when that
    // is NaN.
    if (HasNaN(target)) return false;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(target, hit, SAMPLE_DISTANCE, engine::NavMesh::AllAreas)) {
        engine::Log::Info("invalid nav mesh position at:" + hit.position.ToString() + " origin:" + pos.ToString() +
                          " Level Height:" + engine::Format::ToString(LevelController::LEVEL_FLOOR_HEIGHT));
        return false;
    }
    agent->SetDestination(hit.position);
    return true;
}

void MovementAI::Stop() {
    if (!_navAgent || !_navAgent->enabled()) return;
    _navAgent->isStopped(true);
    if (_isMovingAcrossNavMeshLink) _pauseOffMeshLink = true;
}

// Also true during a link crossing, which keeps the agent stopped while the coroutine moves the
// body.
bool MovementAI::IsStopped() const { return _navAgent && _navAgent->isStopped(); }

bool MovementAI::GetPathPending() const { return _navAgent && _navAgent->enabled() && _navAgent->pathPending(); }

float MovementAI::GetMovementVel() const { return _navAgent ? _navAgent->velocity().magnitude() : 0.0f; }

void MovementAI::EnableRotation() {
    if (_navAgent) _navAgent->updateRotation = true;
}

void MovementAI::DisableRotation() {
    if (_navAgent) _navAgent->updateRotation = false;
}

void MovementAI::SetNavMeshAgentActive(bool active) {
    if (_navAgent) _navAgent->enabled(active);
}

void MovementAI::WarpToPos(const engine::Vector3& pos) {
    if (_navAgent) _navAgent->Warp(pos);
}

void MovementAI::MoveToPosition(const engine::Vector3& pos) {
    if (!_navAgent) {
        transform().position(pos);
        return;
    }
    _navAgent->enabled(false);
    transform().position(pos);
    _navAgent->enabled(true);
    _navAgent->Warp(pos);
}

void MovementAI::SetLocalPosition(const engine::Vector3& pos) {
    // Read before the agent goes off, so an agent that was disabled stays disabled, unlike in
    // MoveToPosition, which ends with it enabled.
    const bool wasEnabled = _navAgent && _navAgent->enabled();
    if (_navAgent) _navAgent->enabled(false);
    transform().localPosition(pos);
    if (_navAgent) _navAgent->enabled(wasEnabled);
}

void MovementAI::Update() {
    engine::NavMeshAgent* agent = _navAgent.get();
    if (agent == nullptr || !agent->isActiveAndEnabled() || agent->pathPending()) return;
    const float remaining = agent->remainingDistance();
    _isNearDestination = remaining < NEAR_DISTANCE;
    // The limit scales with the agent: a radius of 0.5 gives 0.59 units.
    _hasReachedDestination = remaining < agent->radius() * REACHED_RADII;
    if (_hasReachedDestination && _ponReachDestination) _ponReachDestination();
    if (!agent->isStopped() && agent->isOnOffMeshLink() && !_isMovingAcrossNavMeshLink) {
        if (_corountine) StopCoroutine(_corountine);
        _corountine = StartCoroutine(MoveAcrossNavMeshLink());
    }
}

engine::Routine MovementAI::MoveAcrossNavMeshLink() {
    engine::NavMeshAgent* agent = _navAgent.get();
    if (agent == nullptr) co_return;
    const engine::OffMeshLinkData link = agent->currentOffMeshLinkData();
    const float height = transform().position().y;
    engine::Vector3 start = agent->nextPosition();
    start.y = height;
    engine::Vector3 end = link.endPos;
    end.y = height;

    _isMovingAcrossNavMeshLink = true;
    agent->updateRotation = false;
    agent->updatePosition = false;
    agent->isStopped(true);
    const float length = (end - start).magnitude();
    // Fraction of the link covered per second: speed 3 over 6 units gives 0.5, so two seconds. A
    // zero-length link gets a step that finishes in about one frame instead of dividing by zero.
    const float step = length > 0.0f ? agent->speed() / length : 1.0f / engine::Time::deltaTime();
    float t = 0.0f;
    while (t < 1.0f) {
        engine::Transform& body = transform();
        body.position(engine::Vector3::Lerp(start, end, std::clamp(t, 0.0f, 1.0f)));
        agent->nextPosition(body.position());
        const engine::Vector3 toEnd = end - body.position();
        // At the end point there is no direction left to look along, so the turn is skipped.
        if (toEnd.magnitude() > 1e-5f) {
            body.rotation(engine::Quaternion::Slerp(body.rotation(), engine::Quaternion::LookRotation(toEnd),
                                                    agent->speed() * engine::Time::deltaTime()));
        }
        t += step * engine::Time::deltaTime();
        engine::RoutineAwaiter next = engine::NextFrame();
        co_await next;
        while (_pauseOffMeshLink) {
            engine::RoutineAwaiter endOfFrame = engine::WaitForEndOfFrame();
            co_await endOfFrame;
        }
    }
    // The loop exits once t reaches 1 without drawing that position, so body and agent are set
    // exactly onto the end before the agent takes control back.
    transform().position(end);
    agent->nextPosition(end);
    agent->updateRotation = true;
    agent->updatePosition = true;
    agent->CompleteOffMeshLink();
    agent->isStopped(false);
    _isMovingAcrossNavMeshLink = false;
}

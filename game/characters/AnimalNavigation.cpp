/*
 * SetDestination picks one of two modes and clears the arrival flag, and Update then works each
 * frame until arrival sets it again. In agent mode the agent does the moving and Update just
 * watches for arrival. In free walking Update moves and turns the transform itself.
 */
#include "game/characters/AnimalNavigation.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"

ISLE_REGISTER_TYPE(AnimalNavigation, "AnimalNavigation") {
    type.Base<engine::Behaviour>()
        .Field("_navMeshAgent", &AnimalNavigation::_navMeshAgent)
        .Field("_speed", &AnimalNavigation::_speed)
        .Field("_useCartoonMovement", &AnimalNavigation::_useCartoonMovement);
}

bool AnimalNavigation::OnMesh() const {
    return _navMeshAgent && _navMeshAgent->isActiveAndEnabled() && _navMeshAgent->isOnNavMesh();
}

float AnimalNavigation::GetSpeed() const { return _navMeshAgent ? _navMeshAgent->speed() : _speed; }

bool AnimalNavigation::SetDestination(const engine::Vector3& position) {
    if (OnMesh()) {
        // A refused position returns before a field changes, so the previous destination and
        // arrival flag stay in force.
        if (!_navMeshAgent->SetDestination(position)) return false;
        // Read back from the agent, so a later free walk heads for the point the agent holds.
        _destination = _navMeshAgent->destination();
        _walkingFreely = false;
    } else {
        _destination = position;
        _walkingFreely = true;
    }
    _hasReachedDestination = false;
    return true;
}

void AnimalNavigation::Stop() {
    _walkingFreely = false;
    _hasReachedDestination = true;
    if (OnMesh()) _navMeshAgent->ResetPath();
}

void AnimalNavigation::Update() {
    if (_hasReachedDestination) return;
    engine::Transform& t = transform();
    if (!_walkingFreely) {
        if (!OnMesh()) {
            _walkingFreely = true;  // the mesh went away under it: walk on without it
        } else {
            if (!_navMeshAgent->pathPending() && _navMeshAgent->remainingDistance() <= _navMeshAgent->stoppingDistance() + ARRIVE_DISTANCE) {
                _hasReachedDestination = true;
            }
            return;
        }
    }
    engine::Vector3 to = _destination - t.position();
    // Height is ignored, so a destination above or below cannot hold up arrival.
    to.y = 0.0f;
    const float dist = to.magnitude();
    const float step = GetSpeed() * engine::Time::deltaTime();
    // The step test prevents overshooting: at speed 6 a 0.1 s frame covers 0.6, so from 0.5 away
    // it lands on the target. Past this test dist exceeds 0.25, which keeps the division below
    // from dividing by zero.
    if (dist <= ARRIVE_DISTANCE || dist <= step) {
        t.position({_destination.x, t.position().y, _destination.z});
        _hasReachedDestination = true;
        return;
    }
    const engine::Vector3 dir = to / dist;
    t.position(t.position() + dir * step);
    t.rotation(engine::Quaternion::LookRotation(dir));
}

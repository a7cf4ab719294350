/*
 * Moves a scene object over the navigation mesh by pairing it with an agent in the Detour crowd.
 * An agent is in one of three situations: it holds a crowd slot (_crowdIndex >= 0), it crosses an
 * off-mesh link without a slot (_onLink), or it is off the mesh and waits for the mesh to change.
 * BeforeCrowd has to run ahead of the crowd update, to take in outside moves and note the next
 * link, and AfterCrowd behind it, to copy the result to the transform. Setters change the fields
 * first and then push them to the slot, if there is one.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/OffMeshLink.h"

namespace engine {

// Numeric settings go through their accessors, so loaded values get the same treatment as values
// set in code. The three flags are plain fields because they are read afresh wherever they matter.
ISLE_REGISTER_TYPE(NavMeshAgent, "engine.NavMeshAgent") {
    type.Base<Behaviour>()
        .Property<float>("speed", [](const NavMeshAgent& a) { return a.speed(); }, [](NavMeshAgent& a, const float& v) { a.speed(v); })
        .Property<float>("acceleration", [](const NavMeshAgent& a) { return a.acceleration(); },
                         [](NavMeshAgent& a, const float& v) { a.acceleration(v); })
        .Property<float>("angularSpeed", [](const NavMeshAgent& a) { return a.angularSpeed(); },
                         [](NavMeshAgent& a, const float& v) { a.angularSpeed(v); })
        .Property<float>("stoppingDistance", [](const NavMeshAgent& a) { return a.stoppingDistance(); },
                         [](NavMeshAgent& a, const float& v) { a.stoppingDistance(v); })
        .Property<float>("radius", [](const NavMeshAgent& a) { return a.radius(); }, [](NavMeshAgent& a, const float& v) { a.radius(v); })
        .Property<float>("height", [](const NavMeshAgent& a) { return a.height(); }, [](NavMeshAgent& a, const float& v) { a.height(v); })
        .Property<float>("baseOffset", [](const NavMeshAgent& a) { return a.baseOffset(); },
                         [](NavMeshAgent& a, const float& v) { a.baseOffset(v); })
        .Property<int>("areaMask", [](const NavMeshAgent& a) { return a.areaMask(); }, [](NavMeshAgent& a, const int& v) { a.areaMask(v); })
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink);
}

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Caps only the radius given to the crowd. An agent of radius 5 is simulated with 3 but still
// searches the mesh with 5.
constexpr float kMaxCrowdRadius = 3.0f;

Vector3 Of(const float* v) { return {v[0], v[1], v[2]}; }

// True from the moment a target is requested until the crowd has either found a path or given up.
bool Pending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING || agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // The crowd slot holds a raw pointer to this agent in userData, so it must be freed before the
    // object goes away.
    Unplace();
    if (NavMeshWorld* world = NavMeshWorld::Peek(); world != nullptr && _registered) world->Remove(*this);
}

// [SECTION] Settings -------------------------------------------------------------------------

void NavMeshAgent::speed(float value) {
    // Negative speeds become 0; the crowd sees the change at once if the agent has a slot.
    _speed = std::max(0.0f, value);
    PushParameters();
}

void NavMeshAgent::acceleration(float value) {
    _acceleration = std::max(0.0f, value);
    PushParameters();
}

void NavMeshAgent::radius(float value) {
    // The lower bound keeps the radius positive, since the crowd query ranges are multiples of it.
    _radius = std::max(0.01f, value);
    PushParameters();
}

void NavMeshAgent::height(float value) {
    _height = std::max(0.01f, value);
    PushParameters();
}

void NavMeshAgent::areaMask(int value) {
    _areaMask = value;
    PushParameters();
}

void NavMeshAgent::obstacleAvoidanceType(ObstacleAvoidanceType value) {
    _avoidance = value;
    PushParameters();
}

// Rebuilds the whole parameter set from the fields, so any setter can call it. Without a slot it
// does nothing; Place calls it again once there is one, so earlier changes are not lost.
void NavMeshAgent::PushParameters() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) return;
    dtCrowdAgentParams params{};
    params.radius = std::min(_radius, kMaxCrowdRadius);
    params.height = _height;
    params.maxAcceleration = _acceleration;
    // A zero top speed holds the agent while its target and path stay in the crowd. Clearing the
    // flag and pushing again resumes the walk without a new path request.
    params.maxSpeed = _isStopped || _arrived ? 0.0f : _speed;
    // A radius of 0.5 gives a neighbour range of 6 and a path optimisation range of 15.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 0.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (_avoidance != ObstacleAvoidanceType::NoObstacleAvoidance) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The crowd numbers its avoidance presets from 0, so enum value 1 selects preset 0.
        params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(_avoidance) - 1);
    }
    // A crowd agent stores the index of a filter rather than a mask, so the world translates the
    // mask.
    params.queryFilterType = static_cast<unsigned char>(world->CrowdFilter(_areaMask));
    params.userData = this;
    world->crowd().updateAgentParameters(_crowdIndex, &params);
}

// [SECTION] Standing on the mesh -------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    NavMeshWorld& world = NavMeshWorld::Get();
    world.Add(*this);
    _registered = true;
    // Until the first write there is no position to compare with, so BeforeCrowd does not mistake
    // the starting position for a move by other code.
    _written = false;
    world.EnsureBuilt();
    // Remembered so that, if placing fails below, BeforeCrowd retries only after the mesh has
    // changed.
    _meshGeneration = world.generation();
    // The transform sits baseOffset above the mesh: at y 3 with an offset of 1, the feet are
    // searched for at y 2.
    const Vector3 feet = transform().position() - Vector3::up() * _baseOffset;
    Vector3 nearest;
    if (world.Nearest(feet, {_radius + 1.0f, _height, _radius + 1.0f}, _areaMask, nearest) != 0) {
        Place(nearest);
    } else if (!_warnedOffMesh) {
        // Warns once per loss of footing; a successful Place arms the warning again.
        _warnedOffMesh = true;
        Log::Warning(std::string(LOG_TAG) + "Place: '" + name() + "' is not close enough to the navigation mesh");
    }
}

// Drops the destination as well, so an agent enabled again stands idle until given a new one. The
// isStopped flag is kept.
void NavMeshAgent::OnDisable() {
    Unplace();
    _onLink = false;
    _hasDestination = false;
    _arrived = false;
    if (NavMeshWorld* world = NavMeshWorld::Peek(); world != nullptr && _registered) world->Remove(*this);
    _registered = false;
}

// Gives the agent a fresh crowd slot at a point already on the mesh, freeing any old slot first.
// On failure the agent is left without a slot. The caller decides about _hasDestination
// beforehand: if it is set, the walk is requested again from the new spot.
bool NavMeshAgent::Place(const Vector3& meshPosition) {
    NavMeshWorld& world = NavMeshWorld::Get();
    Unplace();
    dtCrowdAgentParams params{};
    params.radius = std::min(_radius, kMaxCrowdRadius);
    params.height = _height;
    // Only radius and height are filled in here; PushParameters below supplies the rest.
    _crowdIndex = world.crowd().addAgent(&meshPosition.x, &params);
    if (_crowdIndex < 0) {
        Log::Error(std::string(LOG_TAG) + "Place: the crowd is full; '" + name() + "' stays off the mesh");
        return false;
    }
    _warnedOffMesh = false;
    PushParameters();
    if (_hasDestination) {
        Vector3 nearest;
        // Only the point of the destination is stored, so its polygon is looked up anew. The tight
        // extents suffice because the point was on the mesh when it was stored.
        const dtPolyRef ref = world.Nearest(_destination, {0.5f, _height, 0.5f}, _areaMask, nearest);
        if (ref != 0) world.crowd().requestMoveTarget(_crowdIndex, ref, &nearest.x);
    }
    return true;
}

void NavMeshAgent::Unplace() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world != nullptr && _crowdIndex >= 0) world->crowd().removeAgent(_crowdIndex);
    // Marks the slot as gone, which makes a second call harmless and turns the other methods to
    // their no-slot answers.
    _crowdIndex = -1;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) return false;
    // A slot alone is not enough: the crowd marks an agent invalid when it no longer has a polygon
    // to stand on.
    return world->crowd().getAgent(_crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Takes the best source at hand: the crowd position, then the parked point on a link, then the
// transform lowered by baseOffset.
Vector3 NavMeshAgent::MeshPosition() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world != nullptr && _crowdIndex >= 0) return Of(world->crowd().getAgent(_crowdIndex)->npos);
    if (_onLink) return _parkedPosition;
    return transform().position() - Vector3::up() * _baseOffset;
}

// [SECTION] Paths ----------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // An agent on a link has no slot but may still take a new destination.
    if (!isActiveAndEnabled() || (!_onLink && !isOnNavMesh())) {
        Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.", this);
        return false;
    }
    NavMeshWorld& world = NavMeshWorld::Get();
    // A radius of 0.5 gives the minimum reach of 2, a radius of 1 gives 4.
    const float reach = std::max(2.0f, _radius * 4.0f);
    Vector3 nearest;
    const dtPolyRef ref = world.Nearest(target, {reach, _height * 2.0f, reach}, _areaMask, nearest);
    // Nothing has been changed yet, so a target away from the mesh leaves the earlier destination
    // in force.
    if (ref == 0) return false;
    _destination = nearest;
    _hasDestination = true;
    // Arrival had set the top speed to 0; without this push the agent would get a path but not
    // move.
    if (_arrived) {
        _arrived = false;
        PushParameters();
    }
    if (_onLink) return true;  // taken up once the link is done
    world.crowd().requestMoveTarget(_crowdIndex, ref, &nearest.x);
    return true;
}

Vector3 NavMeshAgent::destination() const { return _hasDestination ? _destination : MeshPosition(); }

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    NavMeshWorld& world = NavMeshWorld::Get();
    world.EnsureBuilt();
    Vector3 nearest;
    const Vector3 feet = position - Vector3::up() * _baseOffset;
    // Looked up before any state changes, so a failed search leaves the agent walking as before.
    if (world.Nearest(feet, {_radius + 1.0f, _height, _radius + 1.0f}, _areaMask, nearest) == 0) return false;
    _onLink = false;
    // Must be cleared before Place, which would otherwise request the old destination again.
    _hasDestination = false;
    _arrived = false;
    if (!Place(nearest)) return false;
    const Vector3 placed = nearest + Vector3::up() * _baseOffset;
    transform().position(placed);
    // Recorded as our own write, so BeforeCrowd does not treat the warp as an outside move.
    _lastWritten = placed;
    _written = true;
    return true;
}

void NavMeshAgent::isStopped(bool value) {
    _isStopped = value;
    PushParameters();
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (!value || world == nullptr || _crowdIndex < 0) return;
    dtCrowdAgent* agent = world->crowd().getEditableAgent(_crowdIndex);
    // With only the top speed at 0 the crowd would brake at the agent's acceleration; clearing the
    // velocities stops it at once.
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    // Restores the top speed that arrival had set to 0. A link being crossed is not abandoned.
    PushParameters();
    if (NavMeshWorld* world = NavMeshWorld::Peek(); world != nullptr && _crowdIndex >= 0) world->crowd().resetMoveTarget(_crowdIndex);
}

bool NavMeshAgent::pathPending() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) return false;
    return Pending(*world->crowd().getAgent(_crowdIndex));
}

bool NavMeshAgent::hasPath() const {
    // Crossing a link counts as having a path, although the crowd knows nothing of the agent then.
    if (_onLink) return true;
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0 || !_hasDestination) return false;
    return world->crowd().getAgent(_crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    // Without a slot there is no path that could have failed, so this reports complete.
    if (_onLink || world == nullptr || _crowdIndex < 0) return NavMeshPathStatus::PathComplete;
    const dtCrowdAgent& agent = *world->crowd().getAgent(_crowdIndex);
    if (agent.targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return agent.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    // The rest of the link plus the walk from its far end, which EnterLink measured once.
    if (_onLink) return Vector3::Distance(_parkedPosition, _link.endPos) + _linkRemainder;
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0 || !_hasDestination) return 0.0f;
    const dtCrowdAgent& agent = *world->crowd().getAgent(_crowdIndex);
    // Infinity rather than 0, so that a test for being close enough does not succeed before the
    // path is known.
    if (Pending(agent)) return kInfinity;
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
    const dtPathCorridor& corridor = agent.corridor;
    float corners[64 * 3];
    int count = 0;
    world->query().findStraightPath(agent.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), corners,
                                    nullptr, nullptr, &count, 64);
    float length = 0.0f;
    // Sums the straight legs: corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
    for (int i = 1; i < count; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    return length;
}

Vector3 NavMeshAgent::velocity() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (_onLink) {
        if (!autoTraverseOffMeshLink || _isStopped) return Vector3::zero();
        // No crowd agent exists on a link, so the velocity is derived from the direction Traverse
        // moves in.
        return (_link.endPos - _parkedPosition).normalized() * _speed;
    }
    if (world == nullptr || _crowdIndex < 0) return Vector3::zero();
    return Of(world->crowd().getAgent(_crowdIndex)->vel);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) return _onLink ? velocity() : Vector3::zero();
    return Of(world->crowd().getAgent(_crowdIndex)->dvel);
}

Vector3 NavMeshAgent::nextPosition() const { return MeshPosition() + Vector3::up() * _baseOffset; }

// Moves the simulated position only; the transform follows in AfterCrowd. With a slot the move
// slides along the mesh and may end short of the value, while on a link the parked point is set
// directly.
void NavMeshAgent::nextPosition(const Vector3& value) {
    const Vector3 feet = value - Vector3::up() * _baseOffset;
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) {
        if (_onLink) _parkedPosition = feet;
        return;
    }
    dtCrowdAgent* agent = world->crowd().getEditableAgent(_crowdIndex);
    const dtQueryFilter* filter = world->crowd().getFilter(agent->params.queryFilterType);
    agent->corridor.movePosition(&feet.x, &world->query(), filter);
    // The corridor holds the point actually reached, and the agent must match it or its path would
    // start elsewhere.
    dtVcopy(agent->npos, agent->corridor.getPos());
}

// [SECTION] Off-mesh links -------------------------------------------------------------------

void NavMeshAgent::EnterLink() {
    // Takes the agent out of the crowd and carries the link on here. Everything needed is read
    // from the slot before Unplace frees it.
    NavMeshWorld& world = NavMeshWorld::Get();
    const dtCrowdAgent& agent = *world.crowd().getAgent(_crowdIndex);
    Vector3 start = Of(agent.npos);
    Vector3 end = Of(agent.corridor.getPos());  // the crowd already moved its corridor across
    // The polygon before the link tells Detour the direction of travel, so start and end come out
    // in the order they are walked.
    if (_pendingLinkRef != 0) world.mesh().getOffMeshConnectionPolyEndPoints(_pendingLinkPrev, _pendingLinkRef, &start.x, &end.x);
    _link = OffMeshLinkData{};
    _link.valid = true;
    _link.activated = true;
    _link.startPos = start;
    _link.endPos = end;
    if (const dtOffMeshConnection* connection = world.mesh().getOffMeshConnectionByRef(_pendingLinkRef)) {
        for (OffMeshLink* link : FindObjectsOfType<OffMeshLink>()) {
            // The connection's userId carries the instance ID of the component that made it.
            if (static_cast<unsigned int>(link->GetInstanceID()) == connection->userId) _link.offMeshLink = link;
        }
    }
    _parkedPosition = Of(agent.npos);
    _linkRemainder = _hasDestination ? world.PathLength(end, _destination, _areaMask) : 0.0f;
    // An infinite length would make remainingDistance useless on the link, so only the link itself
    // is counted then.
    if (std::isinf(_linkRemainder)) _linkRemainder = 0.0f;
    // From here on Traverse moves the agent at its own speed instead of the crowd's link
    // animation.
    Unplace();
    _onLink = true;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (!_onLink) return;
    // Cleared before Place, whose new slot takes over; Place also requests a destination that was
    // set during the crossing.
    _onLink = false;
    Place(_link.endPos);
}

void NavMeshAgent::Traverse(float deltaTime) {
    // Holds the agent at the parked point. Without automatic traversal it waits there until
    // CompleteOffMeshLink is called.
    if (!autoTraverseOffMeshLink || _isStopped) {
        WriteTransform(_parkedPosition, Vector3::zero(), deltaTime);
        return;
    }
    // Taken before the parked point changes, so the last step still has a direction to face.
    const Vector3 toEnd = _link.endPos - _parkedPosition;
    const float distance = toEnd.magnitude();
    const float step = _speed * deltaTime;
    // At speed 3 and 0.1 s the step is 0.3, which finishes a remaining 0.2. A distance of 0 also
    // ends here, so the division below never sees it.
    if (step >= distance) {
        _parkedPosition = _link.endPos;
        CompleteOffMeshLink();
        WriteTransform(MeshPosition(), toEnd, deltaTime);
        return;
    }
    _parkedPosition += toEnd / distance * step;
    WriteTransform(_parkedPosition, toEnd, deltaTime);
}

// [SECTION] The frame ------------------------------------------------------------------------

void NavMeshAgent::BeforeCrowd() {
    if (!isActiveAndEnabled()) return;
    NavMeshWorld& world = NavMeshWorld::Get();
    // Reset each time so that EnterLink cannot use a link noted in an earlier frame.
    _pendingLinkRef = 0;
    if (_onLink) return;
    if (_crowdIndex < 0 || !isOnNavMesh()) {
        // Off the mesh: try again whenever the mesh changes.
        if (_meshGeneration == world.generation()) return;
        // Stored before the attempt, so a failed search is not repeated on the same mesh.
        _meshGeneration = world.generation();
        const Vector3 feet = transform().position() - Vector3::up() * _baseOffset;
        Vector3 nearest;
        if (world.Nearest(feet, {_radius + 1.0f, _height, _radius + 1.0f}, _areaMask, nearest) != 0) Place(nearest);
        return;
    }
    dtCrowdAgent* agent = world.crowd().getEditableAgent(_crowdIndex);
    // A transform that differs from our last write was moved by other code.
    if (updatePosition && _written && transform().position() != _lastWritten) {
        // Moved by code: slide there along the mesh, or stand there when that is out of reach.
        const Vector3 wanted = transform().position() - Vector3::up() * _baseOffset;
        nextPosition(transform().position());
        const Vector3 reached = Of(agent->npos);
        // Compares x and z only, since the mesh height may differ from the height asked for. With
        // radius 0.5, ending 0.8 short means the slide was blocked and the agent is placed anew.
        if (Vector2(reached.x - wanted.x, reached.z - wanted.z).magnitude() > _radius) {
            Vector3 nearest;
            if (world.Nearest(wanted, {_radius + 1.0f, _height, _radius + 1.0f}, _areaMask, nearest) != 0) Place(nearest);
            if (_crowdIndex < 0) return;
            // Place freed the old slot, so the earlier pointer must not be used any more.
            agent = world.crowd().getEditableAgent(_crowdIndex);
        }
    }
    // Note the link the path turns onto next: the crowd steps onto it inside its update.
    if (agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0) {
        _pendingLinkRef = agent->cornerPolys[agent->ncorners - 1];
        const dtPolyRef* path = agent->corridor.getPath();
        // Starts at 1 because the first polygon has none before it.
        for (int i = 1; i < agent->corridor.getPathCount(); ++i) {
            if (path[i] == _pendingLinkRef) _pendingLinkPrev = path[i - 1];
        }
    }
    // Runs last, on the slot the agent ended up with after any new placing.
    SkipIdleAvoidance(*agent);
}

// Avoidance samples velocities around the desired one, out to the desired speed. An agent with
// no target keeps the desired velocity and speed it had (the crowd steers only agents with a
// target); when both are zero every sample is the zero velocity, which is also what the crowd
// takes without avoidance. Most agents of a full club stand like that, so they skip sampling.
void NavMeshAgent::SkipIdleAvoidance(dtCrowdAgent& agent) const {
    // The flag is already off for these agents, and the else branch below would turn it on.
    if (_avoidance == ObstacleAvoidanceType::NoObstacleAvoidance) return;
    const bool idle = agent.targetState == DT_CROWDAGENT_TARGET_NONE && agent.desiredSpeed == 0.0f && agent.dvel[0] == 0.0f &&
                      agent.dvel[1] == 0.0f && agent.dvel[2] == 0.0f;
    if (idle) {
        agent.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    } else {
        // Set again on each pass, so avoidance returns in the same frame in which the agent gets a
        // target.
        agent.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
}

void NavMeshAgent::AfterCrowd(float deltaTime) {
    if (!isActiveAndEnabled()) return;
    if (_onLink) {
        Traverse(deltaTime);
        return;
    }
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || _crowdIndex < 0) return;
    const dtCrowdAgent& agent = *world->crowd().getAgent(_crowdIndex);
    if (agent.state == DT_CROWDAGENT_STATE_OFFMESH) {
        // Frees the slot that agent refers to, so only the parked point is used afterwards.
        EnterLink();
        WriteTransform(_parkedPosition, Vector3::zero(), deltaTime);
        return;
    }
    if (agent.state == DT_CROWDAGENT_STATE_INVALID) return;
    // A stopping distance of 0 turns this check off. The path length is tested last because it
    // costs a path query.
    if (_hasDestination && !_arrived && _stoppingDistance > 0.0f && agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
        remainingDistance() <= _stoppingDistance) {
        // The target stays in the crowd; only the top speed drops to 0, so the agent brakes
        // instead of halting at once.
        _arrived = true;
        PushParameters();
    }
    WriteTransform(Of(agent.npos), Of(agent.vel), deltaTime);
}

void NavMeshAgent::WriteTransform(const Vector3& meshPosition, const Vector3& velocity, float deltaTime) {
    Transform& t = transform();
    const Vector3 placed = meshPosition + Vector3::up() * _baseOffset;
    if (updatePosition) {
        // Skips the write when nothing moved, so standing agents do not touch their transforms.
        if (!_written || placed != _lastWritten) t.position(placed);
        _lastWritten = placed;
        _written = true;
    } else {
        // Forgets the last write, so turning updatePosition on again does not make the old
        // position look like an outside move.
        _written = false;
    }
    // Height is dropped so the agent stays upright on slopes. The limit is a squared length: below
    // 0.1 the heading is too weak and the rotation is kept.
    const Vector3 flat(velocity.x, 0.0f, velocity.z);
    if (updateRotation && flat.sqrMagnitude() > 0.01f) {
        // The turn per call is capped: an angular speed of 120 over 0.02 s allows 2.4.
        t.rotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), _angularSpeed * deltaTime));
    }
}

}  // namespace engine

#pragma once
// Walks its object over the navigation mesh. Agents are steered together by DetourCrowd
// (paths, corners, local avoidance) in the Animation phase of every frame, after Update and
// the tweens; each agent then moves its transform to its simulated position (plus baseOffset)
// and turns it towards where it goes, unless told not to.
//
// Moving the transform from code slides the agent there along the mesh (or places it there
// when that is out of reach). An agent that reaches an off-mesh link leaves the crowd: with
// autoTraverseOffMeshLink it crosses at its speed by itself, otherwise it waits on the link
// (isOnOffMeshLink) until CompleteOffMeshLink puts it at the far end, where it walks on to its
// destination. An agent enabled away from the mesh waits until the mesh reaches it.

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

struct dtCrowdAgent;

namespace engine {

class OffMeshLink;

enum class OffMeshLinkType { LinkTypeManual = 0, LinkTypeDropDown = 1, LinkTypeJumpAcross = 2 };

/// The link an agent stands on.
struct OffMeshLinkData {
    bool valid = false;
    bool activated = false;
    OffMeshLinkType linkType = OffMeshLinkType::LinkTypeManual;
    Vector3 startPos;  ///< on the mesh, where the agent got on
    Vector3 endPos;    ///< on the mesh, where it gets off
    Ref<OffMeshLink> offMeshLink;
};

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed. [Units: m/s] [Usual: 3.5]
    [[nodiscard]] float speed() const { return _speed; }
    void speed(float value);
    /// How fast it reaches top speed. [Units: m/s^2] [Usual: 8]
    [[nodiscard]] float acceleration() const { return _acceleration; }
    void acceleration(float value);
    /// Turning speed. [Units: degrees/s] [Usual: 120]
    [[nodiscard]] float angularSpeed() const { return _angularSpeed; }
    void angularSpeed(float value) { _angularSpeed = value; }
    /// It stops this far short of the destination. [Usual: 0]
    [[nodiscard]] float stoppingDistance() const { return _stoppingDistance; }
    void stoppingDistance(float value) { _stoppingDistance = value < 0.0f ? 0.0f : value; }
    /// [Usual: 0.5]
    [[nodiscard]] float radius() const { return _radius; }
    void radius(float value);
    /// [Usual: 2]
    [[nodiscard]] float height() const { return _height; }
    void height(float value);
    /// Height of the transform above the mesh point. [Usual: 0]
    [[nodiscard]] float baseOffset() const { return _baseOffset; }
    void baseOffset(float value) { _baseOffset = value; }
    /// Areas it may walk on. [Usual: NavMesh::AllAreas]
    [[nodiscard]] int areaMask() const { return _areaMask; }
    void areaMask(int value);
    [[nodiscard]] ObstacleAvoidanceType obstacleAvoidanceType() const { return _avoidance; }
    void obstacleAvoidanceType(ObstacleAvoidanceType value);
    /// Whether the agent moves and turns its transform. [Usual: true]
    bool updatePosition = true;
    bool updateRotation = true;
    /// Cross off-mesh links by itself. [Usual: true]
    bool autoTraverseOffMeshLink = true;

    /// Plans a path to the mesh point nearest `target`; false when the agent is not on the mesh
    /// (an error is logged) or no mesh lies near the target.
    bool SetDestination(const Vector3& target);
    /// The mesh point it is heading for (its position when it has none).
    [[nodiscard]] Vector3 destination() const;
    void destination(const Vector3& target) { SetDestination(target); }
    /// Places it at the mesh point nearest `position` (transform too) and drops its path;
    /// false when no mesh is near.
    bool Warp(const Vector3& position);
    /// A stopped agent halts where it is and keeps its path. [Usual: false]
    [[nodiscard]] bool isStopped() const { return _isStopped; }
    void isStopped(bool value);
    void ResetPath();

    /// Path length left to the destination; 0 without a path, infinite while it is planned.
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] bool pathPending() const;
    [[nodiscard]] bool hasPath() const;
    [[nodiscard]] NavMeshPathStatus pathStatus() const;
    [[nodiscard]] Vector3 velocity() const;
    [[nodiscard]] Vector3 desiredVelocity() const;
    /// The simulated position (with baseOffset); setting it slides the agent along the mesh.
    [[nodiscard]] Vector3 nextPosition() const;
    void nextPosition(const Vector3& value);
    [[nodiscard]] bool isOnNavMesh() const;
    [[nodiscard]] bool isOnOffMeshLink() const { return _onLink; }
    [[nodiscard]] OffMeshLinkData currentOffMeshLinkData() const { return _onLink ? _link : OffMeshLinkData{}; }
    /// Puts an agent waiting on a link at its far end, walking on to its destination.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* LOG_TAG = "[NavMeshAgent] ";

private:
    friend class NavMeshWorld;
    bool Place(const Vector3& meshPosition);
    void Unplace();
    void PushParameters();
    void BeforeCrowd();
    /// Leaves avoidance out of this update for an agent that would only sample standing still.
    void SkipIdleAvoidance(dtCrowdAgent& agent) const;
    void AfterCrowd(float deltaTime);
    void EnterLink();
    void Traverse(float deltaTime);
    void WriteTransform(const Vector3& meshPosition, const Vector3& velocity, float deltaTime);
    [[nodiscard]] Vector3 MeshPosition() const;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    int _areaMask = NavMesh::AllAreas;
    ObstacleAvoidanceType _avoidance = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    bool _isStopped = false;

    int _crowdIndex = -1;
    bool _registered = false;
    std::uint32_t _meshGeneration = 0;  // the mesh the agent last tried to stand on
    bool _warnedOffMesh = false;
    bool _hasDestination = false;
    bool _arrived = false;  // within stoppingDistance
    Vector3 _destination;
    Vector3 _lastWritten;
    bool _written = false;
    Vector3 _parkedPosition;  // mesh position while off the crowd (on a link)
    bool _onLink = false;
    OffMeshLinkData _link;
    float _linkRemainder = 0.0f;
    unsigned int _pendingLinkRef = 0;  // the link the path turns onto next
    unsigned int _pendingLinkPrev = 0;
};

}  // namespace engine

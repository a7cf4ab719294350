#pragma once
// The physics world's settings and queries: gravity, the layer collision matrix, raycasts,
// sphere casts and overlap tests.
//
// Queries see colliders where the last fixed step left them (newly enabled colliders at once);
// call SyncTransforms after moving objects to query their new poses in the same frame, or turn
// autoSyncTransforms on.

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

/// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< Follow Physics::queriesHitTriggers.
    Ignore = 1,
    Collide = 2,
};

/// What a ray or sweep hit.
struct RaycastHit {
    Vector3 point;       ///< World position of the hit.
    Vector3 normal;      ///< Surface normal at the hit.
    float distance = 0.0f;  ///< From the origin along the direction.
    Collider* collider = nullptr;
    Transform* transform = nullptr;   ///< The body's transform if the collider has one, else its own.
    Rigidbody* rigidbody = nullptr;
    /// Triangle of a mesh collider that was hit, else -1.
    int triangleIndex = -1;
};

class Physics {
public:
    /// Every layer but 2 ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Acceleration of every body that uses gravity. [Usual: (0, -9.81, 0)]
    [[nodiscard]] static Vector3 gravity();
    static void gravity(const Vector3& value);
    /// Whether queries report triggers by default. [Usual: true]
    [[nodiscard]] static bool queriesHitTriggers();
    static void queriesHitTriggers(bool value);
    /// Whether every query first pushes moved transforms into the world. [Usual: false]
    [[nodiscard]] static bool autoSyncTransforms();
    static void autoSyncTransforms(bool value);
    /// Pushes moved transforms into the world now.
    static void SyncTransforms();

    /// Makes layers a and b pass through each other (or collide again). [Limit: 0..31]
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Casts a ray; true with `hit` filled for the nearest collider in `layerMask`. A ray that
    /// starts inside a collider does not report that collider. A zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of `radius` along the ray; colliders the sphere overlaps at the start are
    /// not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Longest ray the world resolves; longer (and infinite) rays are cut to this. [Units: m]
    static constexpr float kMaxRayLength = 100000.0f;
};

}  // namespace engine

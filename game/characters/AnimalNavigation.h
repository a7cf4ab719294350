#pragma once
// The animals' walking until the shared character navigation joins them: steers the object's
// navigation agent over the mesh when the agent stands on one, and otherwise walks the object
// straight towards its destination at the agent's speed, so animals also move where no mesh
// has been built. Kept apart so the shared navigation can replace it in one place.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class NavMeshAgent;
}

class AnimalNavigation : public engine::Behaviour {
public:
    /// How close counts as arrived when walking without a mesh, units.
    static constexpr float ARRIVE_DISTANCE = 0.25f;

    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    /// Walking speed without an agent, units per second.
    float _speed = 6.0f;
    /// Read every frame by the animal: the last destination is reached.
    bool _hasReachedDestination = true;
    /// The bouncy walk of the character navigation; kept so data and callers can set it.
    bool _useCartoonMovement = false;

    /// False when the position is refused (the agent stands on a mesh that has no point near it).
    bool SetDestination(const engine::Vector3& position);
    /// Stands still where it is.
    void Stop();
    [[nodiscard]] engine::Vector3 GetDestination() const { return _destination; }
    [[nodiscard]] float GetSpeed() const;

protected:
    void Update() override;

private:
    [[nodiscard]] bool OnMesh() const;

    engine::Vector3 _destination;
    bool _walkingFreely = false;
};

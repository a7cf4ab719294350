#pragma once
// A group of weighted targets that cameras can follow as one: its transform sits at the
// members' weighted centre (updated each frame before the cameras), and its bounding sphere
// holds every member with weight.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class TargetGroup : public Behaviour {
public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;  ///< share in the centre; 0 leaves the member out [Limit: >= 0]
        float radius = 0.0f;  ///< size of the member for the bounding sphere
    };
    /// Members, in order; game code may change weights directly.
    std::vector<Target> targets;

    void AddMember(Transform* target, float weight, float radius);
    void RemoveMember(const Transform* target);
    /// Index of `target` among the members, or -1.
    [[nodiscard]] int FindMember(const Transform* target) const;
    /// True when no live member has weight.
    [[nodiscard]] bool IsEmpty() const;

    /// The weighted centre of the live members; the group's own position when empty.
    [[nodiscard]] Vector3 Center() const;
    /// Around Center(): the farthest weighted member's distance plus its radius.
    [[nodiscard]] float BoundingRadius() const;

    /// Moves the group's transform to Center(); the engine calls it each frame.
    void UpdateTransform();

    void OnEnable() override;
    void OnDisable() override;
    ~TargetGroup() override;
};

}  // namespace engine

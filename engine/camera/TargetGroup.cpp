/*
 * Combines several weighted targets into one point and one bounding radius that cameras can use.
 * While enabled, the group is listed in CameraSystem, whose pass calls UpdateTransform to move it
 * to the weighted centre before any camera reads it. Members with no live target or no weight stay
 * in the list but are skipped by every calculation. Scene data and AddMember both raise negative
 * weights and radii to zero.
 */
#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Scene data gives the members as three parallel lists; a list shorter than the members
// leaves the rest at their defaults (weight 1, radius 0).
ISLE_REGISTER_TYPE(TargetGroup, "engine.TargetGroup") {
    type.Base<Behaviour>()
        .Property<std::vector<Ref<Transform>>>(
            "members",
            [](const TargetGroup& g) {
                std::vector<Ref<Transform>> members;
                for (const auto& t : g.targets) members.push_back(t.target);
                return members;
            },
            [](TargetGroup& g, const std::vector<Ref<Transform>>& members) {
                // Resizing keeps the weight and radius of the entries that remain and drops those
                // past the new end.
                g.targets.resize(members.size());
                for (std::size_t i = 0; i < members.size(); ++i) g.targets[i].target = members[i];
            })
        .Property<std::vector<float>>(
            "weights",
            [](const TargetGroup& g) {
                std::vector<float> weights;
                for (const auto& t : g.targets) weights.push_back(t.weight);
                return weights;
            },
            [](TargetGroup& g, const std::vector<float>& weights) {
                // This only grows the list, so weights may arrive before members; entries added
                // here have no target until one is set and don't count until then.
                if (g.targets.size() < weights.size()) g.targets.resize(weights.size());
                for (std::size_t i = 0; i < weights.size(); ++i) g.targets[i].weight = std::max(0.0f, weights[i]);
            })
        .Property<std::vector<float>>(
            "radii",
            [](const TargetGroup& g) {
                std::vector<float> radii;
                for (const auto& t : g.targets) radii.push_back(t.radius);
                return radii;
            },
            [](TargetGroup& g, const std::vector<float>& radii) {
                if (g.targets.size() < radii.size()) g.targets.resize(radii.size());
                for (std::size_t i = 0; i < radii.size(); ++i) g.targets[i].radius = std::max(0.0f, radii[i]);
            });
}

// CameraSystem holds a raw pointer, so it must be gone before the object is. Removing a group that
// OnDisable already took out does nothing.
TargetGroup::~TargetGroup() { CameraSystem::Remove(*this); }
void TargetGroup::OnEnable() { CameraSystem::Add(*this); }
void TargetGroup::OnDisable() { CameraSystem::Remove(*this); }

void TargetGroup::AddMember(Transform* target, float weight, float radius) {
    // Adding a target that is already a member changes nothing: its old weight and radius stay.
    if (target == nullptr || FindMember(target) >= 0) return;
    targets.push_back({Ref<Transform>(target), std::max(0.0f, weight), std::max(0.0f, radius)});
}

void TargetGroup::RemoveMember(const Transform* target) {
    const int index = FindMember(target);
    if (index >= 0) targets.erase(targets.begin() + index);
}

int TargetGroup::FindMember(const Transform* target) const {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // An empty slot also yields null, so without the second test a search for null would find
        // it.
        if (targets[i].target.get() == target && target != nullptr) return static_cast<int>(i);
    }
    return -1;
}

bool TargetGroup::IsEmpty() const {
    // Uses the same test as Center() and BoundingRadius(), so a group that isn't empty has a
    // positive weight sum.
    return std::none_of(targets.begin(), targets.end(), [](const Target& t) { return t.target && t.weight > 0.0f; });
}

Vector3 TargetGroup::Center() const {
    Vector3 sum;
    float weights = 0.0f;
    for (const Target& t : targets) {
        if (!t.target || t.weight <= 0.0f) continue;
        sum += t.target->position() * t.weight;
        weights += t.weight;
    }
    // Members at x = 0 with weight 1 and x = 10 with weight 3 give 30 / 4 = 7.5. The check also
    // avoids dividing by zero.
    return weights > 0.0f ? sum / weights : transform().position();
}

float TargetGroup::BoundingRadius() const {
    const Vector3 centre = Center();
    float radius = 0.0f;
    for (const Target& t : targets) {
        if (!t.target || t.weight <= 0.0f) continue;
        // Weight shifts the centre but doesn't scale the radius: from a centre at 7.5, a member at
        // 0 with radius 1 needs 8.5, however light it is.
        radius = std::max(radius, Vector3::Distance(centre, t.target->position()) + t.radius);
    }
    return radius;
}

void TargetGroup::UpdateTransform() {
    // An empty group stays where it last was, so a camera following it doesn't jump.
    if (!IsEmpty()) transform().position(Center());
}

}  // namespace engine

#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(TargetGroup, "engine.TargetGroup") {
    type.Base<Behaviour>();
}

TargetGroup::~TargetGroup() { CameraSystem::Remove(*this); }
void TargetGroup::OnEnable() { CameraSystem::Add(*this); }
void TargetGroup::OnDisable() { CameraSystem::Remove(*this); }

void TargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (target == nullptr || FindMember(target) >= 0) return;
    targets.push_back({Ref<Transform>(target), std::max(0.0f, weight), std::max(0.0f, radius)});
}

void TargetGroup::RemoveMember(const Transform* target) {
    const int index = FindMember(target);
    if (index >= 0) targets.erase(targets.begin() + index);
}

int TargetGroup::FindMember(const Transform* target) const {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].target.get() == target && target != nullptr) return static_cast<int>(i);
    }
    return -1;
}

bool TargetGroup::IsEmpty() const {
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
    return weights > 0.0f ? sum / weights : transform().position();
}

float TargetGroup::BoundingRadius() const {
    const Vector3 centre = Center();
    float radius = 0.0f;
    for (const Target& t : targets) {
        if (!t.target || t.weight <= 0.0f) continue;
        radius = std::max(radius, Vector3::Distance(centre, t.target->position()) + t.radius);
    }
    return radius;
}

void TargetGroup::UpdateTransform() {
    if (!IsEmpty()) transform().position(Center());
}

}  // namespace engine

#include "engine/anim/AnimationProperties.h"

#include <unordered_map>

namespace engine {

namespace {
// Binders are registered by modules once per run and deliberately survive engine resets.
std::unordered_map<std::string, AnimationProperties::Binder>& Binders() {
    static std::unordered_map<std::string, AnimationProperties::Binder> binders;
    return binders;
}
}  // namespace

void AnimationProperties::Register(std::string prefix, Binder binder) { Binders()[std::move(prefix)] = std::move(binder); }

AnimationProperties::Accessor AnimationProperties::Find(SceneObject& object, std::string_view prefix, std::string_view name) {
    auto& binders = Binders();
    auto it = binders.find(std::string(prefix));
    if (it == binders.end() || !it->second) return {};
    return it->second(object, name);
}

}  // namespace engine

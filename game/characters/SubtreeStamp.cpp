#include "game/characters/SubtreeStamp.h"

#include "engine/core/SceneObject.h"

namespace {
// Children are counted only where a search would go on into them.
std::uint32_t SearchedChildren(const engine::SceneObject& object) {
    return object.activeInHierarchy() ? static_cast<std::uint32_t>(object.childCount()) : 0u;
}
}  // namespace

bool SubtreeStamp::Update(const engine::SceneObject& root) {
    std::size_t next = 0;
    if (!_nodes.empty() && Matches(root, next) && next == _nodes.size()) return false;
    _nodes.clear();
    Record(root);
    return true;
}

void SubtreeStamp::Record(const engine::SceneObject& object) {
    // Instance ids are never reused, so a freed object replaced by a new one reads as a change.
    _nodes.push_back({object.GetInstanceID(), object.componentsVersion(), SearchedChildren(object), object.activeInHierarchy()});
    const std::uint32_t children = _nodes.back().childCount;
    for (std::uint32_t i = 0; i < children; ++i) Record(*object.child(i));
}

bool SubtreeStamp::Matches(const engine::SceneObject& object, std::size_t& next) const {
    if (next >= _nodes.size()) return false;
    const Node now{object.GetInstanceID(), object.componentsVersion(), SearchedChildren(object), object.activeInHierarchy()};
    if (!(now == _nodes[next++])) return false;
    for (std::uint32_t i = 0; i < now.childCount; ++i) {
        if (!Matches(*object.child(i), next)) return false;
    }
    return true;
}

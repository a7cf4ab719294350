#include "engine/core/ComponentsByClass.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine::detail {

namespace {
struct Index {
    std::vector<ComponentsByClass::Group> groups;
    std::unordered_map<const void*, std::uint32_t> groupOf;
    std::size_t size = 0;
};

Index& TheIndex() {
    // Never destroyed, and never reset with the other statics: it must list exactly the
    // components that exist, and the ones still held by statics at exit leave it as they go.
    static Index& index = *new Index;
    return index;
}
}  // namespace

void ComponentsByClass::Add(Component& component, const void* vtable) {
    Index& index = TheIndex();
    const auto [found, added] = index.groupOf.try_emplace(vtable, static_cast<std::uint32_t>(index.groups.size()));
    if (added) index.groups.push_back({vtable, {}});
    std::vector<Component*>& members = index.groups[found->second].members;
    component._indexSlot = static_cast<std::uint32_t>(members.size());
    members.push_back(&component);
    ++index.size;
}

void ComponentsByClass::Remove(Component& component, const void* vtable) {
    Index& index = TheIndex();
    const auto found = index.groupOf.find(vtable);
    if (found == index.groupOf.end()) return;
    std::vector<Component*>& members = index.groups[found->second].members;
    const std::uint32_t slot = component._indexSlot;
    if (slot >= members.size() || members[slot] != &component) return;
    Component* last = members.back();
    members[slot] = last;
    last->_indexSlot = slot;
    members.pop_back();
    --index.size;
}

const std::vector<ComponentsByClass::Group>& ComponentsByClass::groups() { return TheIndex().groups; }

std::size_t ComponentsByClass::size() { return TheIndex().size; }

}  // namespace engine::detail

#pragma once
// Engine-internal: every component attached to a scene object, grouped by class, so a search
// over the scenes for a rare type reads the few components that may match instead of every
// object (see detail::SceneWalk). Scene objects add a component when it is attached and take
// it out before it is freed; nothing else writes here.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

class ComponentsByClass {
public:
    /// The components of one class (one virtual table), in no particular order.
    struct Group {
        const void* vtable;
        std::vector<Component*> members;
    };

    static void Add(Component& component, const void* vtable);
    /// Takes out a component added with the same virtual table; one never added is ignored.
    static void Remove(Component& component, const void* vtable);
    /// Every class seen so far, in the order first seen; groups may be empty.
    [[nodiscard]] static const std::vector<Group>& groups();
    /// Number of components held.
    [[nodiscard]] static std::size_t size();
};

}  // namespace detail
}  // namespace engine

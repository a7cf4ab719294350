#pragma once
// Delivery of UI events to the handler components of an object or of its nearest ancestor
// that has one. Only enabled behaviours on active objects receive events.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class ExecuteEvents {
public:
    /// True when `component` may receive events now.
    [[nodiscard]] static bool ShouldSend(Component& component) {
        if (!component.IsAlive()) return false;
        if (auto* b = dynamic_cast<Behaviour*>(&component)) return b->isActiveAndEnabled();
        return component.sceneObject().activeInHierarchy();
    }

    /// Calls `handler` on every component of `target` implementing T; true when one did.
    template <typename T, typename Data>
    static bool Execute(SceneObject* target, Data& data, void (T::*handler)(Data&)) {
        if (!IsAlive(target)) return false;
        std::vector<Ref<Component>> receivers;
        for (Component* c : target->components()) {
            if (dynamic_cast<T*>(c) != nullptr && ShouldSend(*c)) receivers.emplace_back(c);
        }
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.get();
            if (c == nullptr || !ShouldSend(*c)) continue;  // an earlier handler may have removed it
            (dynamic_cast<T*>(c)->*handler)(data);
        }
        return !receivers.empty();
    }

    /// True when `target` has a component implementing T that may receive events.
    template <typename T>
    [[nodiscard]] static bool CanHandle(const SceneObject& target) {
        for (Component* c : target.components()) {
            if (dynamic_cast<T*>(c) != nullptr && ShouldSend(*c)) return true;
        }
        return false;
    }

    /// `root` or its nearest ancestor that handles T; null when none does.
    template <typename T>
    [[nodiscard]] static SceneObject* GetEventHandler(SceneObject* root) {
        for (SceneObject* o = root; IsAlive(o); o = o->parent()) {
            if (CanHandle<T>(*o)) return o;
        }
        return nullptr;
    }

    /// Executes on the nearest handler from `root` upwards and returns it (null: none).
    template <typename T, typename Data>
    static SceneObject* ExecuteHierarchy(SceneObject* root, Data& data, void (T::*handler)(Data&)) {
        SceneObject* target = GetEventHandler<T>(root);
        if (target != nullptr) Execute<T>(target, data, handler);
        return target;
    }
};

}  // namespace engine

#pragma once
// A scene object: a transform, an ordered list of components and children, an active flag,
// a layer, a tag and the scene it belongs to. The engine owns scene objects; hold Ref<>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectCast.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Variant.h"

namespace engine {

class Scene;
namespace detail {
struct SceneWalk;
}  // namespace detail

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    /// Creates an active root object in the active scene. Never null.
    static SceneObject* Create(std::string_view name = "New Game Object");
    /// Creates an object whose transform is of type T (a Transform subclass such as a UI
    /// rectangle transform).
    template <typename T>
    static SceneObject* CreateWith(std::string_view name);

    [[nodiscard]] Transform& transform() const { return *_transform; }

    /// Adds a new component. Awake (and OnEnable) run at once when the object is active in
    /// hierarchy. Adding a Transform subclass replaces the object's transform instead.
    template <typename T>
    T* AddComponent();
    /// Adds a component by registered type; null (with an error) when it is not a component type.
    Component* AddComponent(const TypeInfo& type);

    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    [[nodiscard]] Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
    /// The components in attachment order; the transform is first.
    [[nodiscard]] std::vector<Component*> components() const;
    [[nodiscard]] std::size_t componentCount() const { return _components.size(); }
    /// Changes whenever a component is attached, replaced or destroyed, so components that
    /// keep a sibling at hand know when to look it up again.
    [[nodiscard]] std::uint32_t componentsVersion() const { return _componentsVersion; }

    [[nodiscard]] bool activeSelf() const { return _activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates; Awake runs at an object's first activation.
    void SetActive(bool active);

    /// Collision layer. [Limit: 0..31]
    [[nodiscard]] int layer() const { return _layer; }
    void layer(int value);
    [[nodiscard]] const std::string& tag() const { return _tag; }
    void tag(std::string_view value) { _tag = value; }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }

    [[nodiscard]] Scene* scene() const { return _scene; }
    /// True when the object is kept across single scene loads.
    [[nodiscard]] bool isKeptAcrossLoads() const;

    // Hierarchy (the transform offers the full set; these are the storage).
    [[nodiscard]] SceneObject* parent() const { return _parent; }
    [[nodiscard]] std::size_t childCount() const { return _children.size(); }
    [[nodiscard]] SceneObject* child(std::size_t index) const { return _children[index].get(); }
    /// Moves this object under `newParent` (null: root of its scene) at the end of its children.
    void SetParent(SceneObject* newParent);
    [[nodiscard]] int siblingIndex() const;
    void siblingIndex(int index);
    /// Path of names from the root, joined with "/".
    [[nodiscard]] std::string HierarchyPath() const;

    /// Calls the registered method `methodName` on every behaviour of this object.
    void SendMessage(std::string_view methodName, const Variant& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// As SendMessage, on this object and then every ancestor.
    void SendMessageUpwards(std::string_view methodName, const Variant& argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// As SendMessage, on this object and every descendant.
    void BroadcastMessage(std::string_view methodName, const Variant& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// First active object with this name in the loaded scenes; a name with "/" is a path.
    [[nodiscard]] static SceneObject* Find(std::string_view name);
    [[nodiscard]] static SceneObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class ObjectLifecycle;
    friend class Scene;
    friend class SceneRegistry;
    template <typename T>
    friend Component* detail::AddComponentOfType(SceneObject&);
    friend struct detail::SceneWalk;

    SceneObject() = default;
    void Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask, std::uint8_t contactCallbacks);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    bool DeliverMessage(std::string_view methodName, const Variant& argument);
    void MissingReceiver(std::string_view methodName) const;

    /// An attached component beside its class's virtual table, the key of ObjectCast's
    /// answers: a search by type tests a component without reading the component itself.
    struct Attached {
        std::unique_ptr<Component> component;
        const void* vtable;
    };
    [[nodiscard]] static Attached Entry(std::unique_ptr<Component> component) {
        const void* vtable = detail::VirtualTableOf<Component>(component.get());
        return {std::move(component), vtable};
    }
    /// The component's place in attachment order; -1 when it is not attached here.
    [[nodiscard]] std::int32_t PlaceOf(const Component& component) const;

    // What the searches read first, together; the rest after.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    std::vector<Attached> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
    Transform* _transform = nullptr;  // beside the children: invalidating world poses reads both
    SceneObject* _parent = nullptr;
    std::uint32_t _componentsVersion = 1;
    int _layer = 0;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
};

// ---------------------------------------------------------------------------------------
// Destruction

/// Destroys a scene object (with its children) or a component at the end of the frame, or
/// after `delaySeconds` of scaled time. Null and already destroyed objects are ignored.
void Destroy(Object* object, float delaySeconds = 0.0f);
/// Destroys now. Avoid inside callbacks of the object itself; prefer Destroy.
void DestroyImmediate(Object* object);
/// Keeps a root object (and its children) across single scene loads.
void DontDestroyOnLoad(SceneObject* object);

// ---------------------------------------------------------------------------------------
// Finding by type

/// Every live component of type T in the loaded scenes, in hierarchy order.
template <typename T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The first component of type T; null when none.
template <typename T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false);

// ---------------------------------------------------------------------------------------
// Template definitions

namespace detail {

// True when T (or a base between T and Behaviour) overrides the callback, whose parameters
// are the macro's further arguments. An override that can't be named from here (a protected
// one) is assumed present: dispatching it is only slower.
#define ISLE_OVERRIDES(Callback, ...)                                                        \
    template <typename T>                                                                    \
    constexpr bool Overrides##Callback() {                                                   \
        if constexpr (requires { &T::Callback; }) {                                          \
            return !std::is_same_v<decltype(&T::Callback), void (Behaviour::*)(__VA_ARGS__)>; \
        } else {                                                                             \
            return true;                                                                     \
        }                                                                                    \
    }
ISLE_OVERRIDES(Update)
ISLE_OVERRIDES(LateUpdate)
ISLE_OVERRIDES(FixedUpdate)
ISLE_OVERRIDES(OnGUI)
ISLE_OVERRIDES(OnTriggerEnter, Collider&)
ISLE_OVERRIDES(OnTriggerStay, Collider&)
ISLE_OVERRIDES(OnTriggerExit, Collider&)
ISLE_OVERRIDES(OnCollisionEnter, const Collision&)
ISLE_OVERRIDES(OnCollisionStay, const Collision&)
ISLE_OVERRIDES(OnCollisionExit, const Collision&)
#undef ISLE_OVERRIDES

template <typename T>
constexpr std::uint8_t CallbackMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (OverridesUpdate<T>()) mask |= kCallsUpdate;
        if constexpr (OverridesLateUpdate<T>()) mask |= kCallsLateUpdate;
        if constexpr (OverridesFixedUpdate<T>()) mask |= kCallsFixedUpdate;
        if constexpr (OverridesOnGUI<T>()) mask |= kCallsOnGUI;
    }
    return mask;
}

template <typename T>
constexpr std::uint8_t ContactCallbacksOf() {
    std::uint8_t mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (OverridesOnTriggerEnter<T>()) mask |= kHearsTriggerEnter;
        if constexpr (OverridesOnTriggerStay<T>()) mask |= kHearsTriggerStay;
        if constexpr (OverridesOnTriggerExit<T>()) mask |= kHearsTriggerExit;
        if constexpr (OverridesOnCollisionEnter<T>()) mask |= kHearsCollisionEnter;
        if constexpr (OverridesOnCollisionStay<T>()) mask |= kHearsCollisionStay;
        if constexpr (OverridesOnCollisionExit<T>()) mask |= kHearsCollisionExit;
    }
    return mask;
}

template <typename T>
Component* AddComponentOfType(SceneObject& object) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto transform = std::make_unique<T>();
        T* raw = transform.get();
        object.ReplaceTransform(std::move(transform));
        return raw;
    } else {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        object.Attach(std::move(component), CallbackMaskOf<T>(), ContactCallbacksOf<T>());
        return raw;
    }
}

/// The walks behind the searches by type: each passes every component that is a T to `found`,
/// which returns false to stop. Templates, so the type test is inlined into the walk; `found`
/// must not change the hierarchy (the searches only collect), which is also why the lists are
/// read in place.
struct SceneWalk {
    /// `object` and its subtree depth first, each object's live components in attachment order
    /// before its children. An inactive object and its subtree are skipped unless asked for.
    template <typename T, typename Found>
    static bool Subtree(const SceneObject& object, bool includeInactive, Found& found) {
        if (!includeInactive && !object._activeInHierarchy) return true;
        for (const auto& entry : object._components) {
            T* typed = CastByTable<T>(entry.component.get(), entry.vtable);
            if (typed != nullptr && entry.component->IsAlive() && !found(typed)) return false;
        }
        for (const auto& child : object._children) {
            if (!Subtree<T>(*child, includeInactive, found)) return false;
        }
        return true;
    }

    /// What AllScenes<T> would pass, in the same order, found through ComponentsByClass
    /// instead of a walk; false, with `out` untouched, when so many components may match that
    /// the walk costs less. With `first` only the first is kept.
    template <typename T>
    static bool FromClasses(bool includeInactive, bool first, std::vector<Component*>& out) {
        return FromClasses(includeInactive, first, &Accepts<T>, out);
    }

    /// Every component of the loaded scenes (in load order), then of the kept scene, depth
    /// first. Objects and components that are destroyed or about to be are passed over (with
    /// an object its subtree); with `includeInactive` false so are the components of objects
    /// that are not active in hierarchy, though the walk still goes through their children.
    template <typename T, typename Found>
    static void AllScenes(bool includeInactive, Found& found) {
        struct Context {
            bool includeInactive;
            Found& found;
        } context{includeInactive, found};
        Roots([](void* c, const SceneObject& root) {
            auto& ctx = *static_cast<Context*>(c);
            return InScene<T>(root, ctx.includeInactive, ctx.found);
        }, &context);
    }

private:
    template <typename T, typename Found>
    static bool InScene(const SceneObject& object, bool includeInactive, Found& found) {
        if (!object.IsAlive() || object.IsDestroyPending()) return true;
        if (includeInactive || object._activeInHierarchy) {
            for (const auto& entry : object._components) {
                T* typed = CastByTable<T>(entry.component.get(), entry.vtable);
                if (typed == nullptr || !entry.component->IsAlive() || entry.component->IsDestroyPending()) continue;
                if (!found(typed)) return false;
            }
        }
        for (const auto& child : object._children) {
            if (!InScene<T>(*child, includeInactive, found)) return false;
        }
        return true;
    }

    /// Calls `visit` on the roots of the loaded scenes and then of the kept scene, in order,
    /// until it returns false. Out of line: one indirect call per root, none per component.
    static void Roots(bool (*visit)(void* context, const SceneObject& root), void* context);

    /// Whether the class of `sample`, with virtual table `vtable`, is a T.
    template <typename T>
    static bool Accepts(const void* vtable, Component& sample) {
        return CastByTable<T>(&sample, vtable) != nullptr;
    }
    static bool FromClasses(bool includeInactive, bool first, bool (*accepts)(const void* vtable, Component& sample),
                          std::vector<Component*>& out);
};

}  // namespace detail

template <typename T>
SceneObject* SceneObject::CreateWith(std::string_view name) {
    SceneObject* object = Create(name);
    detail::AddComponentOfType<T>(*object);
    return object;
}

template <typename T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(detail::AddComponentOfType<T>(*this));
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& entry : _components) {
        T* typed = detail::CastByTable<T>(entry.component.get(), entry.vtable);
        if (typed != nullptr && entry.component->IsAlive()) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& entry : _components) {
        T* typed = detail::CastByTable<T>(entry.component.get(), entry.vtable);
        if (typed != nullptr && entry.component->IsAlive()) result.push_back(typed);
    }
    return result;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* first = nullptr;
    auto found = [&first](T* typed) {
        first = typed;
        return false;
    };
    detail::SceneWalk::Subtree<T>(*this, includeInactive, found);
    return first;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    auto found = [&result](T* typed) {
        result.push_back(typed);
        return true;
    };
    detail::SceneWalk::Subtree<T>(*this, includeInactive, found);
    return result;
}

template <typename T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!includeInactive && !object->_activeInHierarchy) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> result;
    if (std::vector<Component*> listed; detail::SceneWalk::FromClasses<T>(includeInactive, false, listed)) {
        result.reserve(listed.size());
        for (Component* component : listed) result.push_back(ObjectCast<T>(component));
        return result;
    }
    auto found = [&result](T* typed) {
        result.push_back(typed);
        return true;
    };
    detail::SceneWalk::AllScenes<T>(includeInactive, found);
    return result;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
    if (std::vector<Component*> listed; detail::SceneWalk::FromClasses<T>(includeInactive, true, listed)) {
        return listed.empty() ? nullptr : ObjectCast<T>(listed.front());
    }
    T* first = nullptr;
    auto found = [&first](T* typed) {
        first = typed;
        return false;
    };
    detail::SceneWalk::AllScenes<T>(includeInactive, found);
    return first;
}

// Component's and Behaviour's members that read the scene object; inline, as the renderers and
// scripts call them for every object every frame.
Transform& Component::transform() const { return _owner->transform(); }
bool Behaviour::isActiveAndEnabled() const { return _enabled && HasAwoken() && sceneObject().activeInHierarchy(); }

// Component's forwarding templates.
template <typename T>
T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const { return _owner->GetComponentInChildren<T>(includeInactive); }
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const { return _owner->GetComponentInParent<T>(includeInactive); }
template <typename T>
std::vector<T*> Component::GetComponents() const { return _owner->GetComponents<T>(); }
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

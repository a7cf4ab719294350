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
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Variant.h"

namespace engine {

class Scene;
namespace detail {
void CollectAllComponents(bool includeInactive, const std::function<bool(Component*)>& visit);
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
    friend void detail::CollectAllComponents(bool, const std::function<bool(Component*)>&);

    SceneObject() = default;
    void Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    bool DeliverMessage(std::string_view methodName, const Variant& argument);
    void MissingReceiver(std::string_view methodName) const;

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _componentsVersion = 1;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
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

// True when T (or a base between T and Behaviour) overrides the callback. An override that
// can't be named from here (a protected one) is assumed present: dispatching it is only slower.
#define ISLE_OVERRIDES(Callback)                                                             \
    template <typename T>                                                                    \
    constexpr bool Overrides##Callback() {                                                   \
        if constexpr (requires { &T::Callback; }) {                                          \
            return !std::is_same_v<decltype(&T::Callback), void (Behaviour::*)()>;           \
        } else {                                                                             \
            return true;                                                                     \
        }                                                                                    \
    }
ISLE_OVERRIDES(Update)
ISLE_OVERRIDES(LateUpdate)
ISLE_OVERRIDES(FixedUpdate)
ISLE_OVERRIDES(OnGUI)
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
        object.Attach(std::move(component), CallbackMaskOf<T>());
        return raw;
    }
}

void CollectComponents(const SceneObject& root, bool includeInactive, const std::function<bool(Component*)>& visit);
void CollectAllComponents(bool includeInactive, const std::function<bool(Component*)>& visit);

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
    for (const auto& component : _components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && component->IsAlive()) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : _components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && component->IsAlive()) result.push_back(typed);
    }
    return result;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    detail::CollectComponents(*this, includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    detail::CollectComponents(*this, includeInactive, [&](Component* c) {
        if (auto* typed = dynamic_cast<T*>(c)) result.push_back(typed);
        return true;
    });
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
    detail::CollectAllComponents(includeInactive, [&](Component* c) {
        if (auto* typed = dynamic_cast<T*>(c)) result.push_back(typed);
        return true;
    });
    return result;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::CollectAllComponents(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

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

#pragma once
// Making objects at run time: instances of templates and copies of existing objects.
//
// An instance or copy is named after its original plus "(Clone)" ("Coin" gives
// "Coin(Clone)"). Awake and OnEnable of the new objects run inside the call, after every
// field and reference is set, for the objects that are active in hierarchy; inactive ones
// stay dormant until activated. Without a parent the new root goes to the active scene.

#include <type_traits>

#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

/// An instance of `original`; under `parent` it keeps the template root's local pose. Null
/// (errors logged) when the template's content is broken.
SceneObject* Instantiate(const Template& original, Transform* parent = nullptr);
/// An instance of `original` at world `position` and `rotation`.
SceneObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

/// A copy of `original` and its children with every registered field of every component
/// copied; references to objects inside the copied hierarchy point at their copies, others
/// stay. Without a parent the copy takes the original's world pose; under `parent` its
/// local pose. Components of unregistered types can't be copied (an error names them).
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// A copy of `original` at world `position` and `rotation`.
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

namespace detail {
Component* CloneComponent(const Component& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation);
}  // namespace detail

/// Copies the component's object as above and returns the copy's matching component.
template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::CloneComponent(original, parent, nullptr, nullptr));
}
/// Copies the component's object at world `position` and `rotation`; returns the copy's
/// matching component.
template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(detail::CloneComponent(original, parent, &position, &rotation));
}

}  // namespace engine

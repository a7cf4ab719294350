#pragma once
// A part attached to a scene object. Components are created by SceneObject::AddComponent or
// from scene data by registered type name, and are owned by their scene object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
namespace detail {
class ComponentsByClass;
}  // namespace detail

class Component : public Object {
public:
    ~Component() override = default;

    /// The scene object this component is attached to.
    [[nodiscard]] SceneObject& sceneObject() const { return *_owner; }
    [[nodiscard]] inline Transform& transform() const;

    [[nodiscard]] const std::string& name() const override;
    void name(std::string_view value) override;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;
    /// True once Awake has run (components on inactive objects wait for activation).
    [[nodiscard]] bool HasAwoken() const { return _awoken; }

    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class ObjectLifecycle;
    friend class detail::ComponentsByClass;
    SceneObject* _owner = nullptr;
    bool _awoken = false;
    std::uint32_t _indexSlot = 0;  // its place in ComponentsByClass's list for its class
};

}  // namespace engine

// The inline members that read the scene object (transform()) are defined with SceneObject,
// which Behaviour.h brings in once Behaviour is complete.
#include "engine/core/Behaviour.h"

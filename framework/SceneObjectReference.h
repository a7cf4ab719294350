#pragma once
// Names a scene object (or one of its components) in a global registry when it is created,
// so code can find it by name instead of holding it.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class SceneObjectReference : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[SceneObjectReference] ";

    /// The registration name when not empty; else the object's name is used.
    std::string _nameOverride;
    /// The component this reference stands for (optional).
    engine::Ref<engine::Component> _component;
    /// The registered run-time type of `_component`; null without one (scene objects are not
    /// a registered type).
    const engine::TypeInfo* _type = nullptr;

    /// `_nameOverride` when set, else the scene object's name.
    std::string _pName() const;

    /// The scene object registered under `name`; null when none or when it is gone.
    static engine::SceneObject* FindGameObject(std::string_view name);
    /// `_component` when it is a T, else the first T on the registered object; null when none.
    template <typename T>
    static T* FindComponent(std::string_view name);

    /// Registers under `_pName`; a taken name logs an error and keeps the first registration.
    static void RegisterReference(SceneObjectReference& ref);
    /// Removes the entry holding this very reference. Logs a warning when its name is not
    /// registered; a rejected duplicate leaves the first one's registration alone.
    static void UnregisterReference(SceneObjectReference& ref);
    /// True when a value of the reference's type can be used as `type` (same, derived, or an
    /// interface it declares).
    static bool DoesReferenceMatchType(const SceneObjectReference& ref, const engine::TypeInfo* type);
    static bool DoesReferenceExactlyMatchType(const SceneObjectReference& ref, const engine::TypeInfo* type);

    /// Sets `_type` from `_component`.
    void SetType();
    void Initialize() { SetType(); }

    /// The registry, name to reference; lives for the run (tests reset it through Statics).
    static std::map<std::string, engine::Ref<SceneObjectReference>, std::less<>>& _sReferencesDict();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static SceneObjectReference* Lookup(std::string_view name);
};

template <typename T>
T* SceneObjectReference::FindComponent(std::string_view name) {
    SceneObjectReference* ref = Lookup(name);
    if (ref == nullptr) return nullptr;
    if (T* component = dynamic_cast<T*>(ref->_component.get())) return component;
    return ref->sceneObject().GetComponent<T>();
}

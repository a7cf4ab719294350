/*
 * Keeps a registry from names to scene references. Awake resolves the component's type and adds
 * the reference, the static finders look it up by name, and OnDestroy takes it out again. The
 * first holder of a name keeps it, so removal goes by the identity of the reference and not by the
 * name alone.
 */
#include "framework/SceneObjectReference.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

ISLE_REGISTER_TYPE(SceneObjectReference, "SceneObjectReference") {
    type.Base<engine::Behaviour>()
        .Field("_nameOverride", &SceneObjectReference::_nameOverride)
        .Field("_component", &SceneObjectReference::_component);
}

std::map<std::string, engine::Ref<SceneObjectReference>, std::less<>>& SceneObjectReference::_sReferencesDict() {
    static std::map<std::string, engine::Ref<SceneObjectReference>, std::less<>> references;
    // Being a static local, this registers the clearing function once, on the first access to the
    // registry.
    static const bool registered = engine::Statics::Register([] { references.clear(); });
    (void)registered;
    return references;
}

std::string SceneObjectReference::_pName() const { return _nameOverride.empty() ? sceneObject().name() : _nameOverride; }

SceneObjectReference* SceneObjectReference::Lookup(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& references = _sReferencesDict();
    // The map's std::less<> comparator allows a search by string_view without building a
    // std::string.
    auto it = references.find(name);
    return it != references.end() ? it->second.get() : nullptr;
}

engine::SceneObject* SceneObjectReference::FindGameObject(std::string_view name) {
    SceneObjectReference* ref = Lookup(name);
    return ref != nullptr ? &ref->sceneObject() : nullptr;
}

void SceneObjectReference::RegisterReference(SceneObjectReference& ref) {
    std::string name = ref._pName();
    // try_emplace leaves an existing entry untouched, so a second reference named "Door" is logged
    // and stays out of the registry.
    auto [it, added] = _sReferencesDict().try_emplace(name, &ref);
    if (!added) engine::Log::Error(std::string(LOG_TAG) + "Already registered reference named '" + name + "'");
}

void SceneObjectReference::UnregisterReference(SceneObjectReference& ref) {
    auto& references = _sReferencesDict();
    // Compares index and generation together, so an entry matches only when it holds this very
    // reference.
    auto holdsRef = [&ref](const auto& entry) {
        engine::ObjectHandle held = entry.second.handle(), own = ref.handle();
        return held.index == own.index && held.generation == own.generation;
    };
    // By the current name first; the name may also have changed since registering.
    auto it = references.find(ref._pName());
    // A missing entry, or one held by another reference, leads to a scan of the whole map, which
    // finds this reference under the name it had when it registered.
    if (it == references.end() || !holdsRef(*it)) it = std::find_if(references.begin(), references.end(), holdsRef);
    if (it != references.end()) {
        references.erase(it);
        return;
    }
    // Reached when no entry holds this reference. If the name is present, another reference owns
    // it and this one was a rejected duplicate, so no warning is due.
    if (references.find(ref._pName()) == references.end())
        engine::Log::Warning(std::string(LOG_TAG) + "Reference named '" + ref._pName() + "' not registered");
}

bool SceneObjectReference::DoesReferenceMatchType(const SceneObjectReference& ref, const engine::TypeInfo* type) {
    if (ref._type == nullptr || type == nullptr) return false;
    return ref._type->Is(type) || ref._type->Implements(type->name()) || ref._type->Implements(type->fullName());
}

bool SceneObjectReference::DoesReferenceExactlyMatchType(const SceneObjectReference& ref, const engine::TypeInfo* type) {
    // Two null types do not count as a match.
    return ref._type != nullptr && ref._type == type;
}

void SceneObjectReference::SetType() {
    engine::Component* component = _component.get();
    _type = component != nullptr ? engine::TypeRegistry::FindByDynamicType(*component) : nullptr;
}

void SceneObjectReference::Awake() {
    // The type is set first, so a reference is found by name only once its type is known.
    SetType();
    RegisterReference(*this);
}

void SceneObjectReference::OnDestroy() { UnregisterReference(*this); }

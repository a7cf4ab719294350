/*
 * Hands the editor list of the held reference object to the static cache that GetScriptableObject
 * searches, and drops that cache on a statics reset or when a reference object is destroyed.
 */
#include "framework/TavikScriptableObjectReference.h"

#include "engine/base/Statics.h"

ISLE_REGISTER_TYPE(TavikScriptableObjectReference, "TavikScriptableObjectReference") {
    type.Base<engine::Behaviour>().Field("_scriptableObjects", &TavikScriptableObjectReference::_scriptableObjects);
}

struct ScriptableReferenceReset {
    static void Reset() { TavikScriptableObjectReference::_scriptableObjectsArray.reset(); }
};

namespace {
const bool s_registered = engine::Statics::Register(&ScriptableReferenceReset::Reset);
}

std::vector<engine::Ref<engine::DataAsset>> TavikScriptableObjectReference::GetAllScriptableObjects() {
    TavikScriptableObjectReference* instance = _pInstance();
    // The instance is null once the singleton type has ended.
    if (instance == nullptr || !instance->_hasScriptableObjects) return {};
    // Cleared with the move, so a later call returns an empty list and does not read the
    // moved-from vector.
    instance->_hasScriptableObjects = false;
    return std::move(instance->_scriptableObjects);
}

void TavikScriptableObjectReference::OnDestroy() {
    TavikMonoSingleton::OnDestroy();
    // The next lookup takes the list of whichever reference object is held then.
    _scriptableObjectsArray.reset();
}

/*
 * Clones whatever the prefab reference holds by finding its kind at run time, and leaves
 * destruction to the engine, with no record kept between calls.
 */
#include "presentation/BasicPrefabInstantiator.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(BasicPrefabInstantiator, "TavikEngine.BasicPrefabInstantiator") {
    type.Base<engine::Behaviour>().Field("_prefab", &BasicPrefabInstantiator::_prefab);
}

engine::Object* BasicPrefabInstantiator::CreateInstance() {
    engine::Object* prefab = _prefab.get();
    // The casts pick the Instantiate overload, as the field is only known as an Object. A null
    // prefab fails all three and reaches the null return, as does an object of another kind.
    if (auto* original = dynamic_cast<engine::Template*>(prefab)) return engine::Instantiate(*original);
    if (auto* object = dynamic_cast<engine::SceneObject*>(prefab)) return engine::Instantiate(*object);
    if (auto* component = dynamic_cast<engine::Component*>(prefab)) return engine::Instantiate(*component);
    return nullptr;
}

void BasicPrefabInstantiator::DestroyInstance(engine::Object* inst) {
    if (inst != nullptr) engine::Destroy(inst);
}

}  // namespace TavikEngine

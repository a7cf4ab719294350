#pragma once
// An object instantiator that clones and destroys without pooling: each CreateInstance is a new
// clone of _prefab (a template, a scene object or a component), each DestroyInstance a destroy
// at the end of the frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/IObjectInstantiator.h"

namespace TavikEngine {

class BasicPrefabInstantiator : public engine::Behaviour, public IObjectInstantiator {
public:
    /// What is cloned. Set in the editor.
    engine::Ref<engine::Object> _prefab;

    /// A new clone without parent (a template or object gives its scene object, a component
    /// the clone's component); null when _prefab is unset.
    engine::Object* CreateInstance() override;
    /// Destroys `inst` at the end of the frame; null is ignored.
    void DestroyInstance(engine::Object* inst) override;
    [[nodiscard]] bool _pCanReuseInstances() const override { return false; }
};

}  // namespace TavikEngine

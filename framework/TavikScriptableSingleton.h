#pragma once
// Base of data-asset singletons: loaded from the packaged resources under the type's simple
// name, else found in the scene's TavikScriptableObjectReference, else created empty with a
// warning. Initialise runs each time the asset has to be found anew.

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/base/Statics.h"
#include "framework/TavikScriptableObjectReference.h"

template <typename T>
class TavikScriptableSingleton : public engine::DataAsset {
public:
    /// The held asset, found or created when none is held.
    [[nodiscard]] static T* _pInstance() {
        EnsureReset();
        if (T* held = _instance.get()) return held;
        T* found = engine::Resources::Load<T>(SimpleTypeName());
        if (found == nullptr) found = TavikScriptableObjectReference::GetScriptableObject<T>();
        if (found == nullptr) {
            engine::Log::Warning("TavikScriptableSingleton instance of type [" + FullTypeName() +
                                 "] couldn't be found. Does it exist? Is it in a Resources folder, or has it been "
                                 "added to the TavikScriptableObjectReference?");
            found = engine::DataAsset::CreateInstance<T>();
        }
        _instance = found;
        static_cast<TavikScriptableSingleton<T>*>(found)->Initialise();
        return found;
    }
    /// True when a live asset is held.
    [[nodiscard]] static bool _pExists() { return static_cast<bool>(_instance); }

protected:
    virtual void Initialise() {}

private:
    static std::string FullTypeName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type != nullptr ? type->fullName() : std::string(typeid(T).name());
    }
    static std::string SimpleTypeName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type != nullptr ? type->name() : std::string(typeid(T).name());
    }
    static void EnsureReset() {
        static const bool registered = engine::Statics::Register([] { _instance = {}; });
        (void)registered;
    }

    static inline engine::Ref<T> _instance;
};

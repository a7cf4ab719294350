#pragma once
// A static registry of one facade instance per type (the screen facade registers here).

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/base/Statics.h"

template <typename T>
class Facades {
public:
    /// Stores `instance`, replacing (with a warning) one already registered; none clears it.
    static void Register(T* instance) {
        EnsureReset();
        if (instance != nullptr && _instance) {
            engine::Log::Warning("Overwritten pre-existing singleton reference for " + FullName());
        }
        _instance = engine::Ref<T>(instance);
    }

    /// The registered instance, or null (also once it has been destroyed).
    [[nodiscard]] static T* Instance() { return _instance.get(); }

private:
    static std::string FullName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type != nullptr ? type->fullName() : typeid(T).name();
    }

    static void EnsureReset() {
        static const bool registered = engine::Statics::Register([] { _instance = {}; });
        (void)registered;
    }

    static inline engine::Ref<T> _instance;
};

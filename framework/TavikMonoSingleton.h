#pragma once
// Base of scene-component singletons. T is the derived class itself:
//
//     class InitialisationFacade : public TavikMonoSingleton<InitialisationFacade> { ... };
//
// The instance is found, loaded from the packaged templates or created on first use, survives
// scene changes by default and is initialised once. A second instance is dealt with by the
// held one (OnResolveSingletonConflict).

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "framework/SingletonTemplates.h"

template <typename T>
class TavikMonoSingleton : public engine::Behaviour {
public:
    /// The instance: held, else found in the loaded scenes, else instantiated from the template
    /// named after T, else created. Null for the rest of the run once the type has ended.
    [[nodiscard]] static T* _pInstance();
    /// True when a live instance is held; never creates one.
    [[nodiscard]] static bool _pExists() {
        EnsureReset();
        return static_cast<bool>(_instance);
    }
    /// `_pExists` and initialised.
    [[nodiscard]] static bool _pIsInitialised() { return _pExists() && _hasBeenInitialised; }

    /// Editor settings.
    bool _dontDestroyOnLoad = true;    ///< Keep the object across scene loads.
    bool _isAutoInitialise = true;     ///< Initialise on becoming the held instance.
    bool _allowBeingDestroyed = false; ///< Destroying the held instance frees the type again.

protected:
    /// Runs OnInitialise, then marks the held instance initialised.
    void Initialise() {
        OnInitialise();
        _hasBeenInitialised = true;
    }
    /// Set-up of the derived class; runs once per held instance.
    virtual void OnInitialise() {}
    /// Asked on the held instance when another is created: true keeps the newcomer (unheld),
    /// false destroys the newcomer's scene object.
    virtual bool OnResolveSingletonConflict(T* /*newInstance*/) { return false; }

    /// The creation hook. Overrides call the base first.
    void Awake() override;
    /// The destruction hook. Overrides call the base.
    void OnDestroy() override;

    static std::string FullTypeName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type != nullptr ? type->fullName() : std::string(typeid(T).name());
    }
    static std::string SimpleTypeName() {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type != nullptr ? type->name() : std::string(typeid(T).name());
    }

    static inline engine::Ref<T> _instance;
    static inline bool _hasBeenInitialised = false;
    static inline bool _hasBeenFinalDestroyed = false;

private:
    static void EnsureReset() {
        static const bool registered = engine::Statics::Register([] {
            _instance = {};
            _hasBeenInitialised = false;
            _hasBeenFinalDestroyed = false;
        });
        (void)registered;
    }
};

template <typename T>
T* TavikMonoSingleton<T>::_pInstance() {
    EnsureReset();
    if (_hasBeenFinalDestroyed) return nullptr;
    if (_instance) return _instance.get();

    _instance = engine::FindObjectOfType<T>();
    if (!_instance) {
        // The newcomer's creation hook holds and initialises it before we store it again.
        if (engine::SceneObject* copy = SingletonTemplates::Instantiate(SimpleTypeName())) {
            _instance = copy->GetComponent<T>();
        }
    }
    if (!_instance) {
        engine::SceneObject* object = engine::SceneObject::Create(FullTypeName());
        _instance = object->AddComponent<T>();
    }
    T* found = _instance.get();
    TavikMonoSingleton<T>* instance = found;
    if (instance != nullptr && !_hasBeenInitialised) {
        if (instance->_isAutoInitialise) {
            instance->Initialise();
        } else {
            engine::Log::Error(FullTypeName() + " was not initialised before it's instance was accessed!");
        }
    }
    return found;
}

template <typename T>
void TavikMonoSingleton<T>::Awake() {
    EnsureReset();
    if (_dontDestroyOnLoad) engine::DontDestroyOnLoad(&transform().root().sceneObject());
    T* self = static_cast<T*>(this);
    if (!_instance && !_hasBeenFinalDestroyed) {
        _instance = self;
        if (_isAutoInitialise && !_hasBeenInitialised) Initialise();
        return;
    }
    if (_instance.get() == self) return;
    // After the type has ended there is no holder to ask; the late instance is left alone, unheld.
    if (!_instance) return;
    TavikMonoSingleton<T>* holder = _instance.get();  // through the base: overrides may be protected
    if (!holder->OnResolveSingletonConflict(self)) engine::Destroy(&sceneObject());
}

template <typename T>
void TavikMonoSingleton<T>::OnDestroy() {
    if (_instance.get() != static_cast<T*>(this)) return;
    _instance = {};
    _hasBeenFinalDestroyed = !_allowBeingDestroyed;
    _hasBeenInitialised = false;
}

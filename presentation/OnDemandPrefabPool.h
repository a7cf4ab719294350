#pragma once
// A template pool for code that wants one without placing it in a scene: the pool of each
// PoolType makes itself on first use, on an object of its own that survives scene loads, and
// configures itself from the template its PoolType names (16 instances, doubling when full).
//
//     class CoinPool : public OnDemandPrefabPool<CoinPool, Coin> {
//         engine::Template* _pPrefab() const override { return engine::Resources::LoadTemplate("Coin"); }
//     };
//     Coin* coin = CoinPool::_pInstance()->InstantiateTyped();

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "presentation/PrefabPool.h"

namespace TavikEngine {

template <typename PoolType, typename PrefabType>
class OnDemandPrefabPool : public PrefabPool {
public:
    /// Instances made at initialisation.
    static constexpr int INIT_POOL_SIZE = 16;

    /// The pool of this PoolType, made (and initialised) on first use or after its object was destroyed.
    [[nodiscard]] static PoolType* _pInstance();

    /// The template of the pool's instances; null leaves the pool uninitialised.
    [[nodiscard]] virtual engine::Template* _pPrefab() const = 0;

    /// Hands out an instance and returns its PrefabType component; null when none is handed out.
    PrefabType* InstantiateTyped() {
        engine::SceneObject* instance = AllocateFromPool();
        return instance != nullptr ? instance->GetComponent<PrefabType>() : nullptr;
    }
    using PrefabPool::Destroy;
    /// Takes back the instance `instance` is on.
    void Destroy(PrefabType* instance) { ReturnToPool(instance != nullptr ? &instance->sceneObject() : nullptr); }

protected:
    /// Configures the pool from _pPrefab and initialises it.
    void Awake() override;

private:
    static std::string ShortTypeName();
    static void EnsureReset() {
        static const bool registered = engine::Statics::Register([] { _sInstance = {}; });
        (void)registered;
    }
    static inline engine::Ref<PoolType> _sInstance;
};

// ---- Template definitions ----------------------------------------------------------------

template <typename PoolType, typename PrefabType>
PoolType* OnDemandPrefabPool<PoolType, PrefabType>::_pInstance() {
    EnsureReset();
    if (!_sInstance) {
        engine::SceneObject* object = engine::SceneObject::Create(ShortTypeName());
        engine::DontDestroyOnLoad(object);
        _sInstance = object->AddComponent<PoolType>();  // Awake runs here: the pool is ready
    }
    return _sInstance.get();
}

template <typename PoolType, typename PrefabType>
void OnDemandPrefabPool<PoolType, PrefabType>::Awake() {
    PrefabPool::Awake();
    engine::Template* prefab = _pPrefab();
    if (prefab == nullptr) return;
    _initType = EInitializeType::MANUAL;
    _prefabs = {PrefabInfo{prefab, INIT_POOL_SIZE}};
    _instanceName = prefab->rootName() + " (Clone)";
    _isShuffleInstances = false;
    _isCreateOffline = false;
    _onInstantiateFailed = EInstantiateFailedPolicy::GROW_DOUBLE;
    _isGrowOk = true;
    Initialize();
}

// The registered simple name, else the C++ name without its namespaces.
template <typename PoolType, typename PrefabType>
std::string OnDemandPrefabPool<PoolType, PrefabType>::ShortTypeName() {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Of<PoolType>()) return type->name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(PoolType).name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(PoolType).name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace TavikEngine

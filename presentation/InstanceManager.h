#pragma once
// Keeps the live instances of one component type taken from a PrefabPool: tells each instance
// when it is handed out and taken back, and lets an instance ask to be taken back through
// IObjectDestroyer. Can run as the target of an InitialisationProxy (with INIT_FACADE it
// initialises when the start-up queue starts it). InstanceManager<SingletonT, InstanceT> adds
// a static instance: the first manager wins, a later one removes its whole object.
//
//     class Bubble : public engine::Behaviour, public InstanceManager<Bubble>::IInstance {
//         InstanceManager<Bubble>::InstanceListNode _node{this};
//         ...
//     };
//     class BubbleManager : public InstanceManager<BubbleManager, Bubble> {};
//
// Templates register no type: a concrete manager registers itself and calls DescribeFields.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "framework/InitialisationProxy.h"
#include "framework/ObjectPoolList.h"
#include "presentation/IObjectDestroyer.h"
#include "presentation/ObjectText.h"
#include "presentation/PrefabPool.h"

namespace TavikEngine {

template <typename... Ts>
class InstanceManager;

template <typename InstanceT>
class InstanceManager<InstanceT> : public engine::Behaviour,
                                   public IObjectDestroyer<InstanceT*>,
                                   public InitialisationProxy::ITarget {
public:
    static constexpr const char* LOG_TAG = "[InstanceManager] ";
    using InstanceList = ObjectPoolList<InstanceT*>;

    /// An instance's own node in the live list; its value is the instance. It leaves the list
    /// when destroyed, so an instance destroyed by other code never leaves a dangling node.
    class InstanceListNode : public ObjectPoolListNode<InstanceT*> {
    public:
        explicit InstanceListNode(InstanceT* instance) : ObjectPoolListNode<InstanceT*>(instance) {}
        ~InstanceListNode() { Unlink(); }
        InstanceListNode(const InstanceListNode&) = delete;
        InstanceListNode& operator=(const InstanceListNode&) = delete;
        /// Leaves the list it is in, if any.
        void Unlink() {
            if (const InstanceList* list = this->List()) const_cast<InstanceList*>(list)->Remove(this);
        }
    };

    /// Implemented by the managed component type.
    class IInstance {
    public:
        virtual ~IInstance() = default;
        /// The instance's own node.
        virtual InstanceListNode& _pInstanceListNode() = 0;
        /// Who takes this instance back; set while it is live, null otherwise.
        virtual void _pInstanceDestroyer(IObjectDestroyer<InstanceT*>* destroyer) = 0;
        /// It has been handed out.
        virtual void OnInstanceCreated() = 0;
        /// It is about to be taken back.
        virtual void OnDestroyInstance() = 0;
    };

    // ---- Editor settings ----
    /// When the manager initialises. [Usual: AWAKE]
    EInitializeType _initType = EInitializeType::AWAKE;
    /// Where instances come from.
    engine::Ref<PrefabPool> _prefabPool;

    /// Registers the editor fields on a concrete manager type T.
    template <typename T>
    static void DescribeFields(engine::TypeBuilder<T>& type);

    /// The live instances, oldest first.
    [[nodiscard]] std::vector<InstanceT*> _pInstances() const;
    /// The live list itself; null before the manager's object was created.
    [[nodiscard]] const InstanceList* _pInstanceList() const { return _activeList.get(); }
    [[nodiscard]] bool _pIsInitialised() const { return _isInitialized; }

    /// Replaces the pool; after initialisation the new one is connected (with a warning).
    void SetPrefabPool(PrefabPool* newPrefabPool);
    /// Initialises a MANUAL manager; any other type logs an error.
    void Initialize();
    /// A new live instance from the pool, or null.
    InstanceT* CreateInstance();
    /// Takes a live instance back to the pool.
    void DestroyInstance(InstanceT* inst);
    /// Takes every live instance back, oldest first.
    void DestroyAllInstances();
    void DestroyObject(InstanceT* inst) override { DestroyInstance(inst); }

    // ---- InitialisationProxy::ITarget ----
    [[nodiscard]] InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    /// Initialises an INIT_FACADE manager; finishes at once either way.
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initState; }

protected:
    void Awake() override;
    void Start() override;
    /// Live instances forget their destroyer and leave the list: the manager is going.
    void OnDestroy() override;

    /// Hooks of derived managers, empty here.
    virtual void OnInitializeManager() {}
    virtual void OnManagerInitialized() {}
    /// Log the instance; the pool's state events also (de)activate it.
    virtual void OnInstanceCreated(InstanceT* inst);
    virtual void OnDestroyInstance(InstanceT* inst);
    virtual void OnSetInstanceStateAllocated(InstanceT* inst);
    virtual void OnSetInstanceStateFree(InstanceT* inst);

private:
    void InitializeManager();
    void ConnectPool();
    static const char* InitTypeName(EInitializeType type);
    static std::string Tagged(const std::string& text) { return std::string(LOG_TAG) + text; }

    bool _isInitialized = false;
    std::unique_ptr<InstanceList> _activeList;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
};

template <typename SingletonT, typename InstanceT>
class InstanceManager<SingletonT, InstanceT> : public InstanceManager<InstanceT> {
public:
    /// The manager that came first, or null.
    [[nodiscard]] static SingletonT* _pInstance() {
        EnsureReset();
        return _sInstance.get();
    }

protected:
    /// A second manager removes its whole object without a message.
    void Awake() override {
        EnsureReset();
        if (_sInstance) {
            engine::Destroy(&this->sceneObject());
            return;
        }
        _sInstance = static_cast<SingletonT*>(this);
        InstanceManager<InstanceT>::Awake();
    }
    void OnDestroy() override {
        if (_sInstance.get() == static_cast<SingletonT*>(this)) _sInstance.reset();
        InstanceManager<InstanceT>::OnDestroy();
    }

private:
    static void EnsureReset() {
        static const bool registered = engine::Statics::Register([] { _sInstance = {}; });
        (void)registered;
    }
    static inline engine::Ref<SingletonT> _sInstance;
};

// ---- Template definitions ----------------------------------------------------------------

template <typename InstanceT>
template <typename T>
void InstanceManager<InstanceT>::DescribeFields(engine::TypeBuilder<T>& type) {
    type.template Property<EInitializeType>(
            "_initType", [](const T& m) { return m._initType; }, [](T& m, const EInitializeType& v) { m._initType = v; })
        .template Property<engine::Ref<PrefabPool>>(
            "_prefabPool", [](const T& m) { return m._prefabPool; },
            [](T& m, const engine::Ref<PrefabPool>& v) { m._prefabPool = v; });
}

template <typename InstanceT>
std::vector<InstanceT*> InstanceManager<InstanceT>::_pInstances() const {
    std::vector<InstanceT*> result;
    if (_activeList) {
        for (InstanceT* inst : *_activeList) result.push_back(inst);
    }
    return result;
}

template <typename InstanceT>
void InstanceManager<InstanceT>::Awake() {
    _activeList = std::make_unique<InstanceList>();
    if (_initType == EInitializeType::AWAKE) InitializeManager();
}

template <typename InstanceT>
void InstanceManager<InstanceT>::Start() {
    if (_initType == EInitializeType::START) InitializeManager();
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnDestroy() {
    if (!_activeList) return;
    while (auto* node = _activeList->First()) {
        InstanceT* inst = node->Value();
        _activeList->Remove(node);
        inst->_pInstanceDestroyer(nullptr);
    }
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnStartInitialising() {
    if (_initType == EInitializeType::INIT_FACADE) {
        _initState = InitialisationState::INITIALISING;
        InitializeManager();
    }
    _initState = InitialisationState::FINISHED;
}

template <typename InstanceT>
const char* InstanceManager<InstanceT>::InitTypeName(EInitializeType type) {
    switch (type) {
        case EInitializeType::AWAKE: return "AWAKE";
        case EInitializeType::START: return "START";
        case EInitializeType::MANUAL: return "MANUAL";
        case EInitializeType::INIT_FACADE: return "INIT_FACADE";
    }
    return "";
}

template <typename InstanceT>
void InstanceManager<InstanceT>::Initialize() {
    if (_initType != EInitializeType::MANUAL) {
        engine::Log::Error(Tagged(std::string("Initialize: Unexpected init type: ") + InitTypeName(_initType)));
        return;
    }
    InitializeManager();
}

template <typename InstanceT>
void InstanceManager<InstanceT>::InitializeManager() {
    if (_isInitialized) engine::Log::Warning(Tagged("_Initialize: Reinitializing"));
    OnInitializeManager();
    ConnectPool();
    _isInitialized = true;
    OnManagerInitialized();
}

template <typename InstanceT>
void InstanceManager<InstanceT>::ConnectPool() {
    PrefabPool* pool = _prefabPool.get();
    if (pool == nullptr) return;
    // The pool may outlive the manager: its handlers reach the manager through a handle.
    const engine::Ref<InstanceManager> self(this);
    pool->_OnSetInstanceStateAllocated.Add([self](engine::SceneObject& object) {
        InstanceManager* manager = self.get();
        InstanceT* inst = object.GetComponent<InstanceT>();
        if (manager != nullptr && inst != nullptr) manager->OnSetInstanceStateAllocated(inst);
    });
    pool->_OnSetInstanceStateFree.Add([self](engine::SceneObject& object) {
        InstanceManager* manager = self.get();
        InstanceT* inst = object.GetComponent<InstanceT>();
        if (manager != nullptr && inst != nullptr) manager->OnSetInstanceStateFree(inst);
    });
    pool->SafeInitialize();
}

template <typename InstanceT>
void InstanceManager<InstanceT>::SetPrefabPool(PrefabPool* newPrefabPool) {
    if (_prefabPool.get() == newPrefabPool) return;
    _prefabPool = newPrefabPool;
    if (!_isInitialized) return;
    engine::Log::Warning(Tagged("SetPrefabPool: Reinitializing prefab pool"));
    ConnectPool();
}

template <typename InstanceT>
InstanceT* InstanceManager<InstanceT>::CreateInstance() {
    engine::Log::Info(Tagged("CreateInstance"));
    PrefabPool* pool = _prefabPool.get();
    engine::SceneObject* object = pool != nullptr ? pool->AllocateFromPool() : nullptr;
    if (object == nullptr) return nullptr;
    InstanceT* inst = object->GetComponent<InstanceT>();
    if (inst == nullptr) {
        engine::Log::Error(Tagged("CreateInstance: '" + object->name() + "' has no instance component"));
        pool->ReturnToPool(object);
        return nullptr;
    }
    engine::Log::Info(Tagged("AllocateInstance: " + detail::ObjectText(inst)));
    if (!_activeList) _activeList = std::make_unique<InstanceList>();
    InstanceListNode& node = inst->_pInstanceListNode();
    node.Unlink();  // a pool that reuses instances may hand out one that is still live
    _activeList->AddLast(&node);
    inst->_pInstanceDestroyer(this);
    OnInstanceCreated(inst);
    inst->OnInstanceCreated();
    return inst;
}

template <typename InstanceT>
void InstanceManager<InstanceT>::DestroyInstance(InstanceT* inst) {
    if (inst == nullptr) return;
    engine::Log::Info(Tagged("DestroyInstance: " + detail::ObjectText(inst)));
    inst->OnDestroyInstance();
    OnDestroyInstance(inst);
    InstanceListNode& node = inst->_pInstanceListNode();
    if (_activeList && node.List() == _activeList.get()) _activeList->Remove(&node);
    inst->_pInstanceDestroyer(nullptr);
    engine::Log::Info(Tagged("FreeInstance: " + detail::ObjectText(inst)));
    if (PrefabPool* pool = _prefabPool.get()) pool->ReturnToPool(&inst->sceneObject());
}

template <typename InstanceT>
void InstanceManager<InstanceT>::DestroyAllInstances() {
    engine::Log::Info(Tagged("DestroyAllInstances"));
    if (!_activeList) return;
    for (auto* node = _activeList->First(); node != nullptr;) {
        auto* next = node->Next();  // read first: destroying unlinks the node
        DestroyInstance(node->Value());
        node = next;
    }
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnInstanceCreated(InstanceT* inst) {
    engine::Log::Info(Tagged("OnInstanceCreated: " + detail::ObjectText(inst)));
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnDestroyInstance(InstanceT* inst) {
    engine::Log::Info(Tagged("OnDestroyInstance: " + detail::ObjectText(inst)));
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnSetInstanceStateAllocated(InstanceT* inst) {
    engine::Log::Info(Tagged("OnSetInstanceStateAllocated: " + detail::ObjectText(inst)));
    inst->sceneObject().SetActive(true);
}

template <typename InstanceT>
void InstanceManager<InstanceT>::OnSetInstanceStateFree(InstanceT* inst) {
    engine::Log::Info(Tagged("OnSetInstanceStateFree: " + detail::ObjectText(inst)));
    inst->sceneObject().SetActive(false);
}

}  // namespace TavikEngine

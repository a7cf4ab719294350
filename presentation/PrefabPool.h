#pragma once
// A pool of scene objects cloned from templates. Every clone is made when the pool initialises
// and none is destroyed while the game runs: allocation hands out a free instance, returning
// parks it again. When every instance is in use, the exhaustion policy fails the request,
// takes back the oldest instance in use, or grows the pool (logging an error each time).
//
// Components on an instance's own object follow its life through IPoolCallbacks (called from
// the last component to the first); the owner can take over what "free" and "in use" mean
// through the state events, with the default state setting off.
//
// Scene data sets the templates as two parallel lists, "_prefabTemplates" and "_prefabCounts".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/InitialisationTypes.h"
#include "framework/ObjectPool.h"
#include "presentation/IObjectInstantiator.h"

namespace TavikEngine {

class PrefabPool : public engine::Behaviour, public IObjectInstantiator {
public:
    static constexpr const char* LOG_TAG = "[PrefabPool] ";

    /// What an allocation does when no instance is free.
    enum class EInstantiateFailedPolicy : int {
        FAIL = 0,          ///< Nothing is returned.
        USE_OLDEST = 1,    ///< The instance in use longest is taken back and handed out again.
        GROW_BY_ONE = 2,   ///< One instance is added.
        GROW_BY_ORIG = 3,  ///< As many as after initialisation are added.
        GROW_DOUBLE = 4,   ///< As many as there are now are added.
    };

    /// Implemented by components on a pooled instance's own object.
    class IPoolCallbacks {
    public:
        virtual ~IPoolCallbacks() = default;
        /// Once, right after the clone is made.
        virtual void OnInstantiated(PrefabPool& pool) = 0;
        /// Each time the instance is handed out, after it is placed.
        virtual void OnAllocatedFromPool() = 0;
        /// Each time it is given back, before it is parked.
        virtual void OnReturnToPool() = 0;
    };

    /// One entry of the template list.
    struct PrefabInfo {
        engine::Ref<engine::Template> _prefab;
        /// Clones of it the pool creates. [Limit: >= 0]
        int _count = 0;
    };

    /// One pooled instance.
    class InstanceData {
    public:
        InstanceData();
        ~InstanceData();
        InstanceData(const InstanceData&) = delete;
        InstanceData& operator=(const InstanceData&) = delete;

        /// The clone.
        engine::Ref<engine::SceneObject> _instance;
        /// The template it was cloned from; null when it was cloned from another instance.
        engine::Ref<engine::Template> _prefab;

        /// The components that take the callbacks.
        [[nodiscard]] const std::vector<engine::Ref<engine::Component>>& _pCallbackComponents() const {
            return _callbackComponents;
        }
        /// Stores the components and rebuilds the callback cache at once.
        void _pCallbackComponents(const std::vector<engine::Component*>& components);
        /// The components seen as callbacks (null where one does not implement them); built on first use.
        const std::vector<IPoolCallbacks*>& _pCallbacks();
        /// Calls `call` on every live callback, last to first.
        void ForEachCallback(const std::function<void(IPoolCallbacks&)>& call);

    private:
        friend class PrefabPool;
        void CheckCacheCallbacks();

        std::vector<engine::Ref<engine::Component>> _callbackComponents;
        std::optional<std::vector<IPoolCallbacks*>> _callbacks;
        std::unique_ptr<ObjectPoolListNode<InstanceData*>> _poolNode;  // its place in _instancePool
    };

    /// Usage statistics, kept when _isTrackUsage is set.
    struct UsageData {
        /// Lowest number of free instances seen after any allocation.
        int _minFreeCount = 0;
        /// Number of growths.
        int _growCount = 0;
    };

    PrefabPool();
    ~PrefabPool() override;

    // ---- Editor settings ----
    /// When the pool initialises itself; INIT_FACADE: only by a direct Initialize.
    EInitializeType _initType = EInitializeType::MANUAL;
    std::vector<PrefabInfo> _prefabs;
    /// When not empty, the name of every clone.
    std::string _instanceName;
    bool _isShuffleInstances = false;
    /// Instances are created ahead of time (OfflineCreateInstances) and taken at initialisation.
    bool _isCreateOffline = false;
    /// The pool activates what it hands out, and deactivates and parks what comes back.
    bool _isEnableDefaultInstanceStateSetting = true;
    /// Parent of free instances; the pool's own object when unset.
    engine::Ref<engine::Transform> _instanceContainerOverride;
    EInstantiateFailedPolicy _onInstantiateFailed = EInstantiateFailedPolicy::FAIL;
    /// Growth is expected: no growth warning.
    bool _isGrowOk = false;
    bool _isTrackUsage = false;

    /// Raised for every instance put into the in-use state.
    engine::Event<engine::SceneObject&> _OnSetInstanceStateAllocated;
    /// Raised for every instance put into the free state.
    engine::Event<engine::SceneObject&> _OnSetInstanceStateFree;
    /// Raised for every new clone.
    engine::Event<engine::SceneObject&> _OnInstanceCreated;

    // ---- State ----
    /// "[PrefabPool:" + the pool object's name + "] ".
    [[nodiscard]] std::string _pLogTag() const;
    [[nodiscard]] bool _pIsInitialised() const { return _isInitialized; }
    /// Instances the pool owns; 0 when it has none.
    [[nodiscard]] int _pPoolSize() const;
    /// Instances in use; 0 before initialisation.
    [[nodiscard]] int _pActiveCount() const;
    [[nodiscard]] bool _pCanGrow() const;
    [[nodiscard]] bool _pCanReuseInstances() const override;
    [[nodiscard]] engine::Transform& _pInstanceContainerTransform() const;
    /// Every instance in creation order (shuffled if asked), or null before they are created.
    [[nodiscard]] const std::vector<std::unique_ptr<InstanceData>>* _pInstanceDatas() const {
        return _instanceDatas ? &*_instanceDatas : nullptr;
    }
    /// The usage statistics, when tracked.
    [[nodiscard]] const std::optional<UsageData>& _pUsageData() const { return _usageData; }

    // ---- Operations ----
    /// Initialises once; later calls do nothing.
    void Initialize();
    /// Initialize, only when _initType is MANUAL.
    void SafeInitialize();
    /// Hands out an instance placed as given (a parent keeps its world pose and local scale);
    /// null when none can be had.
    engine::SceneObject* AllocateFromPool(std::optional<engine::Vector3> position = std::nullopt,
                                          std::optional<engine::Quaternion> rotation = std::nullopt,
                                          engine::Transform* parent = nullptr);
    engine::SceneObject* Instantiate() { return AllocateFromPool(); }
    engine::SceneObject* Instantiate(const engine::Vector3& position, const engine::Quaternion& rotation) {
        return AllocateFromPool(position, rotation);
    }
    /// Takes one instance back; anything else logs an error and changes nothing.
    void ReturnToPool(engine::SceneObject* instance);
    void Destroy(engine::SceneObject* instance) { ReturnToPool(instance); }
    /// Takes every instance in use back, oldest first.
    void ReturnAllToPool();
    void DestroyAllInstances() { ReturnAllToPool(); }
    /// Logs how the pool was used (with usage tracking).
    void ReportUsage();
    /// Creates the instances ahead of time; refused while playing or when not set for it.
    bool OfflineCreateInstances();
    /// Destroys the instances created ahead of time; refused likewise.
    bool OfflineDestroyInstances();

    // ---- IObjectInstantiator ----
    engine::Object* CreateInstance() override { return AllocateFromPool(); }
    void DestroyInstance(engine::Object* inst) override;

protected:
    void Awake() override;
    void Start() override;

private:
    class InstancePool;

    void CreateInstances();
    void FinalizeInstanceData();
    void BuildPool();
    std::unique_ptr<InstanceData> MakeInstance(const engine::Template* prefab, const engine::SceneObject* source);
    void AddInstance(std::unique_ptr<InstanceData> data);
    void SetInstanceStateAllocated(InstanceData& data);
    void SetInstanceStateFree(InstanceData& data);
    InstanceData* TakeFreeInstance();
    InstanceData* TakeFreeEntry();
    InstanceData* GrowAndReallocateInstance();
    void RecordGrowth();
    InstanceData* GetInstanceData(const engine::SceneObject* instance);
    bool CheckOfflineAllowed(const char* operation);

    // Declared before the pool, whose nodes they own, so the pool goes first.
    std::optional<std::vector<std::unique_ptr<InstanceData>>> _instanceDatas;
    std::optional<std::unordered_map<int, InstanceData*>> _instanceDataDict;
    int _origInstanceCount = 0;
    int _growCloneInstanceIdx = 0;
    bool _isInitialized = false;
    std::unique_ptr<InstancePool> _instancePool;
    std::size_t _poolFeedIdx = 0;  // next entry of _instanceDatas the pool takes when it grows
    std::optional<UsageData> _usageData;
};

}  // namespace TavikEngine

/*
 * Makes instances of the configured templates ahead of time and lends them out instead of creating
 * and destroying objects on demand. Initialisation builds the instance list, indexes it by
 * instance ID, then feeds it to the pool that tracks which entries are free or in use. Allocation
 * takes a free entry or applies the failure policy, places the object and notifies its callbacks;
 * returning looks the object up by ID and reverses this. The list owns the entries, while the
 * index and the pool hold plain pointers into it, so the list has to outlive both.
 */
#include "presentation/PrefabPool.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/Extensions.h"
#include "presentation/ObjectText.h"
#include "presentation/PrefabPoolInstance.h"

namespace TavikEngine {

using engine::Log;

namespace {
using Templates = std::vector<engine::Ref<engine::Template>>;

// Together with PrefabCounts, this presents the entries to reflection as two parallel lists,
// matched by index.
Templates PrefabTemplates(const PrefabPool& pool) {
    Templates result;
    for (const auto& info : pool._prefabs) result.push_back(info._prefab);
    return result;
}

// The template list sets the entry count; the counts fill in whatever entries exist by then.
void SetPrefabTemplates(PrefabPool& pool, const Templates& templates) {
    // Resizing keeps the counts of surviving entries: going from three templates to two drops the
    // third entry and its count.
    pool._prefabs.resize(templates.size());
    for (std::size_t i = 0; i < templates.size(); ++i) pool._prefabs[i]._prefab = templates[i];
}

std::vector<int> PrefabCounts(const PrefabPool& pool) {
    std::vector<int> result;
    for (const auto& info : pool._prefabs) result.push_back(info._count);
    return result;
}

void SetPrefabCounts(PrefabPool& pool, const std::vector<int>& counts) {
    // Only grows the list, so counts {4, 2} arriving first make two entries without templates, and
    // a shorter count list leaves the remaining entries untouched.
    if (pool._prefabs.size() < counts.size()) pool._prefabs.resize(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) pool._prefabs[i]._count = counts[i];
}
}  // namespace

ISLE_REGISTER_TYPE(PrefabPool, "TavikEngine.PrefabPool") {
    type.Base<engine::Behaviour>()
        .Field("_initType", &PrefabPool::_initType)
        .Property<Templates>("_prefabTemplates", PrefabTemplates, SetPrefabTemplates)
        .Property<std::vector<int>>("_prefabCounts", PrefabCounts, SetPrefabCounts)
        .Field("_instanceName", &PrefabPool::_instanceName)
        .Field("_isShuffleInstances", &PrefabPool::_isShuffleInstances)
        .Field("_isCreateOffline", &PrefabPool::_isCreateOffline)
        .Field("_isEnableDefaultInstanceStateSetting", &PrefabPool::_isEnableDefaultInstanceStateSetting)
        .Field("_instanceContainerOverride", &PrefabPool::_instanceContainerOverride)
        .Field("_onInstantiateFailed", &PrefabPool::_onInstantiateFailed)
        .Field("_isGrowOk", &PrefabPool::_isGrowOk)
        .Field("_isTrackUsage", &PrefabPool::_isTrackUsage)
        .Method("Initialize", &PrefabPool::Initialize)
        .Method("SafeInitialize", &PrefabPool::SafeInitialize)
        .Method("ReturnAllToPool", &PrefabPool::ReturnAllToPool)
        .Method("ReportUsage", &PrefabPool::ReportUsage);
}

PrefabPool::PrefabPool() = default;
PrefabPool::~PrefabPool() = default;

// [SECTION] State ------------------------------------------------------------------------

std::string PrefabPool::_pLogTag() const { return "[PrefabPool:" + name() + "] "; }

int PrefabPool::_pPoolSize() const { return _instanceDatas ? static_cast<int>(_instanceDatas->size()) : 0; }

int PrefabPool::_pActiveCount() const { return _instancePool ? _instancePool->ActiveCount() : 0; }

bool PrefabPool::_pCanGrow() const {
    return _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ONE ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ORIG ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_DOUBLE;
}

bool PrefabPool::_pCanReuseInstances() const { return _onInstantiateFailed == EInstantiateFailedPolicy::USE_OLDEST; }

// Falls back to the pool's own transform when no override is set or the override no longer exists.
engine::Transform& PrefabPool::_pInstanceContainerTransform() const {
    engine::Transform* container = _instanceContainerOverride.get();
    return container != nullptr ? *container : transform();
}

// [SECTION] Initialisation ---------------------------------------------------------------

void PrefabPool::Awake() {
    if (_initType == EInitializeType::AWAKE) Initialize();
}

void PrefabPool::Start() {
    if (_initType == EInitializeType::START) Initialize();
}

// Does nothing for pools set to initialise in Awake or Start, so a caller can use it on a pool of
// any type without starting it early.
void PrefabPool::SafeInitialize() {
    if (_initType == EInitializeType::MANUAL) Initialize();
}

void PrefabPool::Initialize() {
    // Repeated calls are harmless; the flag is set only after every step below has run.
    if (_isInitialized) return;
    if (_isCreateOffline) {
        Log::Info(_pLogTag() + "InitOfflineInstances");
        // Without a scene editor nothing is kept with the scene: instances not made ahead of
        // time in this run are made now.
        if (!_instanceDatas) CreateInstances();
    } else {
        CreateInstances();
    }
    // Order matters: the index and original count come from the finished list, and the pool is
    // sized from it. Usage tracking comes last because its starting minimum is the new pool's free
    // count.
    FinalizeInstanceData();
    BuildPool();
    if (_isTrackUsage) _usageData = UsageData{_instancePool ? _instancePool->FreeCount() : 0, 0};
    _isInitialized = true;
}

void PrefabPool::CreateInstances() {
    Log::Info(_pLogTag() + "CreateInstances");
    // Starts a fresh list, even when no template yields an instance.
    _instanceDatas.emplace();
    for (const PrefabInfo& info : _prefabs) {
        const engine::Template* prefab = info._prefab.get();
        if (prefab == nullptr) continue;
        for (int i = 0; i < info._count; ++i) {
            std::unique_ptr<InstanceData> data = MakeInstance(prefab, nullptr);
            if (data == nullptr) {
                Log::Warning(_pLogTag() + "Failed to instantiate instance from source '" + prefab->rootName() + "'",
                             &sceneObject());
                // Gives up on this template only. With counts 3 and 2 and a failure on the first
                // template's second copy, the list ends with 1 + 2 = 3 entries.
                break;
            }
            AddInstance(std::move(data));
        }
    }
    // Has to happen before BuildPool, which feeds entries to the pool in list order.
    if (_isShuffleInstances) Extensions::Shuffle(*_instanceDatas);
}

void PrefabPool::FinalizeInstanceData() {
    Log::Info(_pLogTag() + "FinalizeInstanceData");
    // Baseline against which ReportUsage detects growth.
    _origInstanceCount = static_cast<int>(_instanceDatas->size());
    _growCloneInstanceIdx = 0;
    Log::Info(_pLogTag() + "CreateInstanceDataDict");
    _instanceDataDict.emplace();
    _instanceDataDict->reserve(_instanceDatas->size());
    for (const auto& data : *_instanceDatas) {
        // An entry whose object is already gone has no ID to index and is skipped.
        if (const engine::SceneObject* instance = data->_instance.get()) (*_instanceDataDict)[instance->GetInstanceID()] = data.get();
    }
}

// The feed function returns null once its cursor reaches the end of the list. With three entries
// it stops at 3; a fourth appended later is the next one supplied. It reads the list afresh on
// each call, so growth needs no new pool.
void PrefabPool::BuildPool() {
    if (!_instanceDatas) return;
    // The pool takes the entries in list order, and later ones as its size is raised.
    _poolFeedIdx = 0;
    _instancePool = std::make_unique<InstancePool>(static_cast<int>(_instanceDatas->size()), [this]() -> InstanceData* {
        return _poolFeedIdx < _instanceDatas->size() ? (*_instanceDatas)[_poolFeedIdx++].get() : nullptr;
    });
}

// [SECTION] Handing out and taking back ---------------------------------------------------

engine::SceneObject* PrefabPool::AllocateFromPool(std::optional<engine::Vector3> position,
                                                  std::optional<engine::Quaternion> rotation, engine::Transform* parent) {
    // The failure policy applies only when no free entry could be taken. Whichever path supplies
    // the entry, the placement and callbacks below are shared.
    InstanceData* data = TakeFreeInstance();
    if (data == nullptr) {
        switch (_onInstantiateFailed) {
            case EInstantiateFailedPolicy::USE_OLDEST:
                if (_instancePool) {
                    _instancePool->FreeOldest(1);  // straight back in use: no free state, no callbacks
                    data = TakeFreeEntry();
                }
                break;
            case EInstantiateFailedPolicy::GROW_BY_ONE:
            case EInstantiateFailedPolicy::GROW_BY_ORIG:
            case EInstantiateFailedPolicy::GROW_DOUBLE: data = GrowAndReallocateInstance(); break;
            case EInstantiateFailedPolicy::FAIL: break;
        }
    }
    // Reached under the FAIL policy, or when reuse or growth produced nothing; callers must handle
    // null.
    if (data == nullptr) return nullptr;
    engine::SceneObject* instance = data->_instance.get();
    engine::Transform& t = instance->transform();
    if (position) t.position(*position);
    if (rotation) t.rotation(*rotation);
    if (parent != nullptr) {
        // Changing the parent can alter the local scale, so it is saved and put back, leaving the
        // instance's own scale relative to its new parent.
        const engine::Vector3 scale = t.localScale();
        t.SetParent(parent, true);
        t.localScale(scale);
    }
    // Callbacks run last so that they see the final position, rotation and parent.
    data->ForEachCallback([](IPoolCallbacks& callbacks) { callbacks.OnAllocatedFromPool(); });
    return instance;
}

// An uninitialised pool is logged as an error, whereas an exhausted one returns null quietly,
// since AllocateFromPool may still recover through its policy.
PrefabPool::InstanceData* PrefabPool::TakeFreeInstance() {
    if (!_isInitialized) {
        Log::Error(_pLogTag() + "Not initialized", &sceneObject());
        return nullptr;
    }
    return _instancePool ? TakeFreeEntry() : nullptr;
}

PrefabPool::InstanceData* PrefabPool::TakeFreeEntry() {
    // Keeps drawing until a live instance turns up or the pool has none free; each dead entry met
    // on the way is logged.
    while (InstanceData* data = _instancePool->Allocate()) {
        // An instance destroyed by other code stays "in use", so it is never handed out again.
        if (!data->_instance) {
            Log::Error(_pLogTag() + "AllocateFromPool: a pooled instance was destroyed outside the pool", &sceneObject());
            continue;
        }
        // Read after the entry was taken, so handing out the last one records 0. A pool of 4 with
        // at most 3 in use at once keeps a minimum of 1.
        if (_usageData) _usageData->_minFreeCount = std::min(_usageData->_minFreeCount, _instancePool->FreeCount());
        SetInstanceStateAllocated(*data);
        return data;
    }
    return nullptr;
}

// Maps an object back to its pool entry by instance ID. An object from elsewhere gives null
// without a log, leaving the caller to report it.
PrefabPool::InstanceData* PrefabPool::GetInstanceData(const engine::SceneObject* instance) {
    if (instance == nullptr) return nullptr;
    if (!_instanceDataDict) {
        Log::Error(std::string(LOG_TAG) + "GetInstanceData: No instance data dict");
        return nullptr;
    }
    auto found = _instanceDataDict->find(instance->GetInstanceID());
    return found != _instanceDataDict->end() ? found->second : nullptr;
}

void PrefabPool::ReturnToPool(engine::SceneObject* instance) {
    InstanceData* data = GetInstanceData(instance);
    if (data == nullptr) {
        // Null arrives here too and is logged with empty object text.
        Log::Error(std::string(LOG_TAG) + "ReturnToPool: Unexpected instance: " + detail::ObjectText(instance));
        return;
    }
    // Callbacks run while the instance is still in its allocated state, the mirror of allocation,
    // where the state is set before they run.
    data->ForEachCallback([](IPoolCallbacks& callbacks) { callbacks.OnReturnToPool(); });
    SetInstanceStateFree(*data);
    if (_instancePool) _instancePool->Free(data);  // one that is not in use stays where it is
}

// The instance is returned for reuse, not destroyed. An object that is not a SceneObject casts to
// null and ends in ReturnToPool's error.
void PrefabPool::DestroyInstance(engine::Object* inst) { ReturnToPool(dynamic_cast<engine::SceneObject*>(inst)); }

void PrefabPool::ReturnAllToPool() {
    if (!_instancePool) return;
    // Works from a copy, so a callback that returns or allocates instances cannot disturb the
    // loops. Every callback finishes before the first instance is switched to its free state, so
    // callbacks can still see the others as allocated.
    std::vector<InstanceData*> inUse;
    for (InstanceData* data : _instancePool->ActiveObjects()) inUse.push_back(data);
    for (InstanceData* data : inUse) data->ForEachCallback([](IPoolCallbacks& callbacks) { callbacks.OnReturnToPool(); });
    for (InstanceData* data : inUse) SetInstanceStateFree(*data);
    _instancePool->FreeAll();
}

// [SECTION] Reports and authoring ---------------------------------------------------------

void PrefabPool::ReportUsage() {
    // Silent unless usage tracking was on at initialisation.
    if (!_usageData || !_instanceDatas) return;
    const int count = static_cast<int>(_instanceDatas->size());
    // Growth is checked first because it already shows the original size was too small. A pool of
    // 16 that doubled once reports currSize=32, origSize=16.
    if (count > _origInstanceCount) {
        Log::Info(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) + " times; currSize=" +
                  std::to_string(count) + ", origSize=" + std::to_string(_origInstanceCount));
    } else if (_usageData->_minFreeCount <= 0) {
        Log::Info(_pLogTag() + "- Has Used ALL Allocations, Consider Raising");
    } else {
        // The lowest free count is how many entries were left over at peak use.
        Log::Info(_pLogTag() + "- Has NOT Used Some Allocations: " + std::to_string(_usageData->_minFreeCount));
    }
}

// Guards both offline operations, which need the application not playing and the offline setting
// on. The operation word goes straight into the log message.
bool PrefabPool::CheckOfflineAllowed(const char* operation) {
    if (engine::Application::isPlaying()) {
        Log::Error(_pLogTag() + "Offline " + operation + " not allowed when playing", &sceneObject());
        return false;
    }
    if (!_isCreateOffline) {
        Log::Error(_pLogTag() + "Offline " + operation + " not allowed by settings", &sceneObject());
        return false;
    }
    return true;
}

// Makes and indexes the list but builds no pool. A later Initialize finds the list present, keeps
// it and builds the pool from it.
bool PrefabPool::OfflineCreateInstances() {
    if (!CheckOfflineAllowed("create")) return false;
    CreateInstances();
    FinalizeInstanceData();
    return true;
}

bool PrefabPool::OfflineDestroyInstances() {
    if (!CheckOfflineAllowed("destroy")) return false;
    _instancePool.reset();  // its nodes belong to the entries about to go
    if (_instanceDatas) {
        // Objects go before the list is reset, because the entries hold the references needed to
        // reach them.
        for (const auto& data : *_instanceDatas) engine::DestroyImmediate(data->_instance.get());
    }
    _instanceDatas.reset();
    // The index points into the entries just released, so it is dropped with them. With the list
    // empty again, Initialize would make new instances.
    _instanceDataDict.reset();
    return true;
}

}  // namespace TavikEngine

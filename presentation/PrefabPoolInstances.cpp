// PrefabPool: making instances, their free and in-use states, growth, and the callback cache.

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/WakeUpBatch.h"
#include "engine/core/Log.h"
#include "presentation/ObjectText.h"
#include "presentation/PrefabPool.h"
#include "presentation/PrefabPoolInstance.h"

namespace TavikEngine {

using engine::Log;

// [SECTION] Callback cache -----------------------------------------------------------------

PrefabPool::InstanceData::InstanceData() = default;
PrefabPool::InstanceData::~InstanceData() = default;

// The cache is matched to the component list by index, so both are replaced together;
// ForEachCallback relies on slot i of each meaning the same component.
void PrefabPool::InstanceData::_pCallbackComponents(const std::vector<engine::Component*>& components) {
    _callbackComponents.assign(components.begin(), components.end());
    _callbacks.reset();
    CheckCacheCallbacks();
}

const std::vector<PrefabPool::IPoolCallbacks*>& PrefabPool::InstanceData::_pCallbacks() {
    if (!_callbacks) CheckCacheCallbacks();
    return *_callbacks;
}

// Fills one slot per component. A null handle or a component without the interface leaves null in
// its slot and logs an error, rather than shortening the list, which would shift the indices.
void PrefabPool::InstanceData::CheckCacheCallbacks() {
    _callbacks.emplace(_callbackComponents.size(), nullptr);
    for (std::size_t i = 0; i < _callbackComponents.size(); ++i) {
        engine::Component* component = _callbackComponents[i].get();
        (*_callbacks)[i] = dynamic_cast<IPoolCallbacks*>(component);
        if ((*_callbacks)[i] == nullptr) {
            Log::Error(std::string(LOG_TAG) + "InstanceData.CheckCacheCallbacks: Component[" + std::to_string(i) + "]: '" +
                       detail::ObjectText(component) + "' does not inherit IPoolComponents interface");
        }
    }
}

// The index is tested before it is decremented, so three callbacks run as 2, 1, 0 and an empty
// list runs none without the unsigned index wrapping.
void PrefabPool::InstanceData::ForEachCallback(const std::function<void(IPoolCallbacks&)>& call) {
    const std::vector<IPoolCallbacks*>& callbacks = _pCallbacks();
    for (std::size_t i = callbacks.size(); i-- > 0;) {
        // The cache holds plain pointers: a component destroyed since is skipped by its handle.
        if (callbacks[i] != nullptr && _callbackComponents[i]) call(*callbacks[i]);
    }
}

// [SECTION] Making instances ---------------------------------------------------------------

namespace {
// Looks only at the object's own component list, not at its children, and keeps that list's order,
// which ForEachCallback then walks backwards.
std::vector<engine::Component*> CallbackComponents(const engine::SceneObject& instance) {
    std::vector<engine::Component*> result;
    for (engine::Component* component : instance.components()) {
        if (dynamic_cast<PrefabPool::IPoolCallbacks*>(component) != nullptr) result.push_back(component);
    }
    return result;
}

// Names a growth source for the log: the template's root name first, then the instance's name, and
// an empty text when neither is alive.
std::string SourceName(const PrefabPool::InstanceData& source) {
    if (const engine::Template* prefab = source._prefab.get()) return prefab->rootName();
    if (const engine::SceneObject* instance = source._instance.get()) return instance->name();
    return {};
}
}  // namespace

// Clones the template, or the source instance when there is no template, and leaves the result in
// the free state. The caller owns the returned entry and must still pass it to AddInstance; null
// means there was no source or cloning failed.
std::unique_ptr<PrefabPool::InstanceData> PrefabPool::MakeInstance(const engine::Template* prefab,
                                                                   const engine::SceneObject* source) {
    engine::Transform* container = &_pInstanceContainerTransform();
    engine::SceneObject* clone = nullptr;
    if (prefab != nullptr) {
        // Built with wake-up held back and switched off before it resumes, so a clone of an
        // active template starts inactive: its Awake waits for its first allocation.
        engine::WakeUpBatch batch;
        clone = engine::Instantiate(*prefab, container);
        if (clone != nullptr) clone->SetActive(false);
    } else if (source != nullptr) {
        clone = engine::Instantiate(*source, container);
    }
    if (clone == nullptr) return nullptr;
    auto data = std::make_unique<InstanceData>();
    data->_instance = clone;
    // Stays null for a copy of an instance, which tells a later growth to copy the instance
    // itself.
    if (prefab != nullptr) data->_prefab = prefab;
    if (!_instanceName.empty()) clone->name(_instanceName);
    // Raised before the callbacks are collected, so a callback component that a listener adds to
    // the clone here is picked up as well.
    _OnInstanceCreated.Invoke(*clone);
    data->_pCallbackComponents(CallbackComponents(*clone));
    data->ForEachCallback([this](IPoolCallbacks& callbacks) { callbacks.OnInstantiated(*this); });
    // Comes after OnInstantiated, so whatever the callbacks did to activity, parent or position is
    // overridden when the default state setting is on.
    SetInstanceStateFree(*data);
    return data;
}

// Appends to the owning list, which must already exist, and keeps the ID lookup in step once that
// has been built. The lookup is filled first because the move empties data; its plain pointer
// stays valid when the vector reallocates, since the entry itself does not move.
void PrefabPool::AddInstance(std::unique_ptr<InstanceData> data) {
    if (_instanceDataDict) {
        if (const engine::SceneObject* instance = data->_instance.get()) (*_instanceDataDict)[instance->GetInstanceID()] = data.get();
    }
    _instanceDatas->push_back(std::move(data));
}

// [SECTION] Instance states ----------------------------------------------------------------

void PrefabPool::SetInstanceStateAllocated(InstanceData& data) {
    engine::SceneObject* instance = data._instance.get();
    if (instance == nullptr) return;
    if (_isEnableDefaultInstanceStateSetting) instance->SetActive(true);
    // Raised last, so listeners see the object already active under the default setting; with that
    // setting off, this event is the only effect.
    _OnSetInstanceStateAllocated.Invoke(*instance);
}

// Parks an instance. One whose object has been destroyed is skipped without an event.
void PrefabPool::SetInstanceStateFree(InstanceData& data) {
    engine::SceneObject* instance = data._instance.get();
    if (instance == nullptr) return;
    if (_isEnableDefaultInstanceStateSetting) {
        instance->SetActive(false);
        instance->transform().SetParent(&_pInstanceContainerTransform(), false);
        // Must follow SetParent, so that zero is relative to the container and not to the parent
        // the instance had while in use.
        instance->transform().localPosition(engine::Vector3::zero());
    }
    _OnSetInstanceStateFree.Invoke(*instance);
}

// [SECTION] Growth -------------------------------------------------------------------------

PrefabPool::InstanceData* PrefabPool::GrowAndReallocateInstance() {
    Log::Info(_pLogTag() + "GrowAndReallocateInstance");
    // _origInstanceCount is the divisor that wraps the source index below, so it must be above
    // zero.
    if (!_instancePool || !_instanceDatas || _instanceDatas->empty() || _origInstanceCount <= 0) return nullptr;
    int count = 0;
    // With 4 original instances and 8 now, the three growth policies add 1, 4 and 8. The size is
    // read once here, before the loop makes the list longer. FAIL and USE_OLDEST leave the count
    // at 0 and return null.
    switch (_onInstantiateFailed) {
        case EInstantiateFailedPolicy::GROW_BY_ONE: count = 1; break;
        case EInstantiateFailedPolicy::GROW_BY_ORIG: count = _origInstanceCount; break;
        case EInstantiateFailedPolicy::GROW_DOUBLE: count = static_cast<int>(_instanceDatas->size()); break;
        default: break;
    }
    if (count <= 0) return nullptr;
    for (int i = 0; i < count; ++i) {
        // Growth repeats the initial mix of templates in the initial (maybe shuffled) order.
        const InstanceData& source = *(*_instanceDatas)[static_cast<std::size_t>(_growCloneInstanceIdx)];
        const engine::Template* prefab = source._prefab.get();
        std::unique_ptr<InstanceData> data = MakeInstance(prefab, prefab == nullptr ? source._instance.get() : nullptr);
        if (data == nullptr) {
            Log::Warning(_pLogTag() + "Failed to instantiate source '" + SourceName(source) + "'", &sceneObject());
            // The index has not advanced, so the next growth starts again with this same source.
            return nullptr;
        }
        AddInstance(std::move(data));
        // The index is kept between growths and wraps at the original count: with 3 originals,
        // growing one at a time copies entries 0, 1, 2, 0, and added entries are never used as
        // sources.
        _growCloneInstanceIdx = (_growCloneInstanceIdx + 1) % _origInstanceCount;
    }
    // Every entry not yet handed to the pool becomes free, those of a growth that failed
    // half-way included.
    _instancePool->Size(static_cast<int>(_instanceDatas->size()));
    RecordGrowth();
    // Has to follow the resize, which is what puts the new entries among the free ones.
    return TakeFreeEntry();
}

// The growth count and the warning need usage tracking, and _isGrowOk silences only the warning;
// the error at the end is logged for every completed growth.
void PrefabPool::RecordGrowth() {
    if (_usageData) {
        ++_usageData->_growCount;
        if (!_isGrowOk) {
            Log::Warning(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) + " times; currSize=" +
                         std::to_string(_instanceDatas->size()) + ", origSize=" + std::to_string(_origInstanceCount));
        }
    }
    Log::Error("Pool size increased: " + name(), &sceneObject());
}

}  // namespace TavikEngine

/*
 * Spawns objects through an instantiator, keeps a list of them, and tells the owner and the object
 * when one comes or goes. Awake has to run first: it finds the components behind the interfaces
 * and creates the list, without which despawning does nothing. The public spawn calls check
 * validity and then share Spawn, while Despawn and DespawnAll send their notices before the
 * instantiator takes an object back. Notices may call back into the spawner, so the despawning
 * code works on copies of the entries.
 */
#include "presentation/ObjectSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace TavikEngine {

using engine::Log;

namespace {
// The first component of `object` that implements I, or null.
template <typename I>
engine::Component* FindImplementer(const engine::SceneObject& object) {
    for (engine::Component* component : object.components()) {
        if (dynamic_cast<I*>(component) != nullptr) return component;
    }
    return nullptr;
}

std::string Tagged(const char* text) { return std::string(ObjectSpawner::LOG_TAG) + text; }
}  // namespace

ISLE_REGISTER_TYPE(ObjectSpawner, "TavikEngine.ObjectSpawner") {
    type.Base<engine::Behaviour>()
        .Field("_owner", &ObjectSpawner::_owner)
        .Field("_objectInstantiator", &ObjectSpawner::_objectInstantiator)
        .Field("_objectContainer", &ObjectSpawner::_objectContainer)
        .Field("_defaultSpawnPoints", &ObjectSpawner::_defaultSpawnPoints)
        .Field("_isFailedSpawnError", &ObjectSpawner::_isFailedSpawnError)
        .Method("DespawnAll", &ObjectSpawner::DespawnAll);
}

// The cast of a null pointer gives null, so an owner that was not set or not found simply reads as
// null here.
ObjectSpawner::IOwner* ObjectSpawner::_ownerInt() const { return dynamic_cast<IOwner*>(_ownerComponent.get()); }

IObjectInstantiator* ObjectSpawner::_objectInstantiatorInt() const {
    return dynamic_cast<IObjectInstantiator*>(_instantiatorComponent.get());
}

ObjectSpawner::ISpawnPoints* ObjectSpawner::_defaultSpawnPointsInt() const {
    return dynamic_cast<ISpawnPoints*>(_spawnPointsComponent.get());
}

// [SECTION] Composition and upkeep --------------------------------------------------------

void ObjectSpawner::Awake() {
    // An owner and spawn points may be left unset without a message; a missing instantiator is
    // logged as an error.
    if (const engine::SceneObject* owner = _owner.get()) {
        _ownerComponent = FindImplementer<IOwner>(*owner);
        if (!_ownerComponent) Log::Error(Tagged("Bad owner"), &sceneObject());
    }
    if (const engine::SceneObject* instantiator = _objectInstantiator.get()) {
        _instantiatorComponent = FindImplementer<IObjectInstantiator>(*instantiator);
        if (!_instantiatorComponent) Log::Error(Tagged("Bad object instantiator"), &sceneObject());
    } else {
        Log::Error(Tagged("No object instantiator"), &sceneObject());
    }
    if (const engine::SceneObject* points = _defaultSpawnPoints.get()) {
        _spawnPointsComponent = FindImplementer<ISpawnPoints>(*points);
        if (!_spawnPointsComponent) Log::Error(Tagged("Bad spawn points"), &sceneObject());
    }
    // Until this line the optional holds no list, which is the state the other methods test for.
    _objects.emplace();
    // The answer is read once, here, and decides whether Spawn looks for objects that are handed
    // out again while still listed.
    if (IObjectInstantiator* instantiator = _objectInstantiatorInt()) _isCheckRespawn = instantiator->_pCanReuseInstances();
}

void ObjectSpawner::Update() {
    // Objects destroyed by other code leave the list here, without any despawn notice.
    if (_objects) std::erase_if(*_objects, [](const ObjectData& data) { return !data._gameObject; });
}

void ObjectSpawner::OnDestroy() {
    if (!_objects) return;
    for (const ObjectData& data : *_objects) {
        ISpawnObject* spawnObject = data.spawnObject();
        // The link is cleared only if it still points to this spawner, so an object that now names
        // another one keeps it.
        if (spawnObject != nullptr && spawnObject->_pSpawner() == this) spawnObject->_pSpawner(nullptr);
    }
}

// [SECTION] Spawning ----------------------------------------------------------------------

bool ObjectSpawner::CheckValid() {
    if (_pIsValid()) return true;
    if (_isFailedSpawnError) Log::Warning(Tagged("Cannot spawn objects"), &sceneObject());
    return false;
}

engine::SceneObject* ObjectSpawner::Spawn(const engine::Vector3& position, const DOnSpawned& onSpawned) {
    // The instantiator and the list are used without a null test, so callers must pass CheckValid
    // first.
    auto* obj = dynamic_cast<engine::SceneObject*>(_objectInstantiatorInt()->CreateInstance());
    if (obj == nullptr) {
        if (_isFailedSpawnError) Log::Warning(Tagged("Failed to instantiate object"), &sceneObject());
        return nullptr;
    }
    const engine::Ref<engine::SceneObject> handle(obj);
    auto held = std::find_if(_objects->begin(), _objects->end(), [&](const ObjectData& d) { return d._gameObject == handle; });
    if (_isCheckRespawn && held != _objects->end()) {
        // Taken back by the instantiator while still spawned: it leaves and comes again under
        // the same entry, without passing through the instantiator.
        SendDespawnNotices(*held);
    } else {
        _objects->push_back({handle, FindImplementer<ISpawnObject>(*obj)});
    }
    if (const engine::SceneObject* container = _objectContainer.get()) obj->transform().SetParent(&container->transform(), true);
    // The position is set after the parent and before activation, so an object that arrives
    // inactive is switched on already in its place.
    obj->transform().position(position);
    obj->SetActive(true);
    // The owner hears first, then the object, which has its spawner by then and can use it inside
    // OnSpawned; the caller's callback comes last.
    if (IOwner* owner = _ownerInt()) owner->OnSpawned(*obj);
    if (auto* spawnObject = dynamic_cast<ISpawnObject*>(FindImplementer<ISpawnObject>(*obj))) {
        spawnObject->_pSpawner(this);
        spawnObject->OnSpawned();
    }
    if (onSpawned) onSpawned(*obj);
    return obj;
}

engine::SceneObject* ObjectSpawner::SpawnObject(const engine::Vector3& spawnPos) {
    return CheckValid() ? Spawn(spawnPos, nullptr) : nullptr;
}

void ObjectSpawner::SpawnObjects(int count, const engine::Vector3& spawnPos, const DOnSpawned& onSpawned) {
    if (!CheckValid()) return;
    for (int i = 0; i < count; ++i) Spawn(spawnPos, onSpawned);
}

void ObjectSpawner::SpawnObjects(int count, ISpawnPoints* spawnPoints, const DOnSpawned& onSpawned) {
    if (!CheckValid()) return;
    ISpawnPoints* points = spawnPoints != nullptr ? spawnPoints : _defaultSpawnPointsInt();
    for (int i = 0; i < count; ++i) {
        // The spawner's own position is the starting value, and it is used as it is when there are
        // no spawn points.
        engine::Vector3 position = transform().position();
        if (points != nullptr && !points->ChooseSpawnPoint(position)) {
            if (_isFailedSpawnError) Log::Warning(Tagged("Failed to choose spawn point"), &sceneObject());
            // A failed choice ends the whole batch: if the third of 5 fails, the first two stay
            // and the last two are not tried.
            return;
        }
        Spawn(position, onSpawned);
    }
}

// [SECTION] Despawning --------------------------------------------------------------------

void ObjectSpawner::SendDespawnNotices(const ObjectData& data) {
    engine::SceneObject* obj = data._gameObject.get();
    // An object that is already gone causes no notice, not even to the owner.
    if (obj == nullptr) return;
    if (ISpawnObject* spawnObject = data.spawnObject()) {
        // The object is told while it still has its spawner, and the owner after the link is
        // cleared.
        spawnObject->OnDespawn();
        spawnObject->_pSpawner(nullptr);
    }
    if (IOwner* owner = _ownerInt()) owner->OnDespawn(*obj);
}

void ObjectSpawner::Despawn(std::size_t index) {
    // A copy, because a notice that spawns or despawns can move or remove the entry in the list.
    const ObjectData data = (*_objects)[index];
    SendDespawnNotices(data);
    // The notices may have changed the list: the entry is found again by its object.
    auto it = std::find_if(_objects->begin(), _objects->end(), [&](const ObjectData& d) { return d._gameObject == data._gameObject; });
    if (it != _objects->end()) _objects->erase(it);
    engine::SceneObject* obj = data._gameObject.get();
    IObjectInstantiator* instantiator = _objectInstantiatorInt();
    // The entry is gone by now, so if the instantiator hands this object out later, Spawn lists it
    // as new.
    if (obj != nullptr && instantiator != nullptr) instantiator->DestroyInstance(obj);
}

void ObjectSpawner::DespawnObject(engine::SceneObject* obj) {
    if (!_objects || _objectInstantiatorInt() == nullptr) return;
    const engine::Ref<engine::SceneObject> handle(obj);
    for (std::size_t i = 0; i < _objects->size(); ++i) {
        // A null object matches no entry and ends in the warning below.
        if (obj != nullptr && (*_objects)[i]._gameObject == handle) {
            Despawn(i);
            return;
        }
    }
    Log::Warning(Tagged("Cannot despawn object"), obj);
}

void ObjectSpawner::DespawnAll() {
    if (!_objects || _objectInstantiatorInt() == nullptr) return;
    // Taken out first: objects spawned from inside the notices stay registered.
    std::vector<ObjectData> spawned = std::move(*_objects);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // notices can add to it.
    _objects->clear();
    for (const ObjectData& data : spawned) {
        SendDespawnNotices(data);
        // The handle is read again after the notices, since one of them may have destroyed the
        // object.
        if (engine::SceneObject* obj = data._gameObject.get()) {
            if (IObjectInstantiator* instantiator = _objectInstantiatorInt()) instantiator->DestroyInstance(obj);
        }
    }
}

void SpawnObjectUtils::Despawn(ObjectSpawner::ISpawnObject& spawnObj) {
    // An object without a spawner is left alone, so nothing happens for one that was never
    // spawned.
    if (ObjectSpawner* spawner = spawnObj._pSpawner()) spawner->DespawnObject(spawnObj._pGameObject());
}

}  // namespace TavikEngine

#pragma once
// Places objects made by any IObjectInstantiator (a PrefabPool, a BasicPrefabInstantiator) at
// given positions or at spawn points, tracks them in spawn order, and tells an owner component
// and the spawned objects of spawns and despawns. An object destroyed by other code leaves the
// list at the next frame, without despawn notices.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "presentation/IObjectInstantiator.h"

namespace TavikEngine {

class ObjectSpawner : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ObjectSpawner] ";

    /// Implemented by a component of the owner object.
    class IOwner {
    public:
        virtual ~IOwner() = default;
        virtual void OnSpawned(engine::SceneObject& obj) = 0;
        virtual void OnDespawn(engine::SceneObject& obj) = 0;
    };

    /// Implemented by a component of a spawned object that wants to know.
    class ISpawnObject {
    public:
        virtual ~ISpawnObject() = default;
        [[nodiscard]] virtual engine::SceneObject* _pGameObject() = 0;
        [[nodiscard]] virtual ObjectSpawner* _pSpawner() const = 0;
        /// The spawner holding the object while spawned, null otherwise.
        virtual void _pSpawner(ObjectSpawner* spawner) = 0;
        virtual void OnSpawned() = 0;
        virtual void OnDespawn() = 0;
    };

    /// Chooses where the next object spawns.
    class ISpawnPoints {
    public:
        virtual ~ISpawnPoints() = default;
        /// True when it wrote a spawn position into `position`.
        virtual bool ChooseSpawnPoint(engine::Vector3& position) = 0;
    };

    /// One spawned object.
    struct ObjectData {
        engine::Ref<engine::SceneObject> _gameObject;
        /// The object's ISpawnObject component, when it has one.
        engine::Ref<engine::Component> _spawnObject;
        [[nodiscard]] ISpawnObject* spawnObject() const { return dynamic_cast<ISpawnObject*>(_spawnObject.get()); }
    };

    /// Spawn points that always answer one position.
    class SimpleSpawnPoint : public ISpawnPoints {
    public:
        engine::Vector3 _pos;
        bool ChooseSpawnPoint(engine::Vector3& position) override {
            position = _pos;
            return true;
        }
    };

    using DOnSpawned = std::function<void(engine::SceneObject& obj)>;

    // ---- Editor settings ----
    /// Object carrying the IOwner component.
    engine::Ref<engine::SceneObject> _owner;
    /// Object carrying the IObjectInstantiator component.
    engine::Ref<engine::SceneObject> _objectInstantiator;
    /// Parent of spawned objects, when set.
    engine::Ref<engine::SceneObject> _objectContainer;
    /// Object carrying the default ISpawnPoints component.
    engine::Ref<engine::SceneObject> _defaultSpawnPoints;
    /// Report failed spawns as warnings.
    bool _isFailedSpawnError = false;
    /// The instantiator may hand out an object that is still spawned (set at composition).
    bool _isCheckRespawn = false;

    /// An instantiator was found and the spawner has composed itself.
    [[nodiscard]] bool _pIsValid() const { return _objectInstantiatorInt() != nullptr && _objects.has_value(); }
    /// The spawned objects in spawn order; null before composition.
    [[nodiscard]] const std::vector<ObjectData>* _pObjects() const { return _objects ? &*_objects : nullptr; }

    /// Spawns one object at `spawnPos`; null when none was spawned.
    engine::SceneObject* SpawnObject(const engine::Vector3& spawnPos);
    /// Spawns `count` objects at `spawnPos` (none for count <= 0).
    void SpawnObjects(int count, const engine::Vector3& spawnPos, const DOnSpawned& onSpawned = nullptr);
    /// Spawns `count` objects where `spawnPoints` (else the default ones) choose, else at the
    /// spawner's position; stops at the first refusal.
    void SpawnObjects(int count, ISpawnPoints* spawnPoints = nullptr, const DOnSpawned& onSpawned = nullptr);
    /// Despawns one spawned object; another object logs a warning and is left alone.
    void DespawnObject(engine::SceneObject* obj);
    /// Despawns every spawned object in spawn order.
    void DespawnAll();

protected:
    /// Finds the owner, instantiator and default spawn points.
    void Awake() override;
    /// Forgets objects destroyed by other code.
    void Update() override;
    /// Spawned objects forget this spawner.
    void OnDestroy() override;

private:
    [[nodiscard]] IOwner* _ownerInt() const;
    [[nodiscard]] IObjectInstantiator* _objectInstantiatorInt() const;
    [[nodiscard]] ISpawnPoints* _defaultSpawnPointsInt() const;
    engine::SceneObject* Spawn(const engine::Vector3& position, const DOnSpawned& onSpawned);
    bool CheckValid();
    void SendDespawnNotices(const ObjectData& data);
    void Despawn(std::size_t index);

    // The interfaces are looked up through their components' handles, so a component removed
    // later reads as missing instead of dangling.
    engine::Ref<engine::Component> _ownerComponent;
    engine::Ref<engine::Component> _instantiatorComponent;
    engine::Ref<engine::Component> _spawnPointsComponent;
    std::optional<std::vector<ObjectData>> _objects;
};

class SpawnObjectUtils {
public:
    /// Asks the object's spawner to despawn it; nothing when it has none.
    static void Despawn(ObjectSpawner::ISpawnObject& spawnObj);
};

}  // namespace TavikEngine

#pragma once
// Base of everything the engine owns and hands out by handle: scene objects, components
// and data assets.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectCast.h"

namespace engine {

class Object;
class TypeInfo;

/// A handle slot: index into the engine's object table plus the generation it was issued with.
struct ObjectHandle {
    std::uint32_t index = 0;       ///< 0 means "no object".
    std::uint32_t generation = 0;  ///< Bumped every time the slot is freed.
};

namespace detail {
/// One slot of the object table: its object (null while free) and the generation handles to it carry.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
/// The object table's slots as Object::Resolve reads them, inline: every Ref read resolves a
/// handle. Object.cpp keeps it up to date as the table grows; empty until the first object.
struct ObjectSlotView {
    const ObjectSlot* slots;
    std::uint32_t count;
};
inline ObjectSlotView g_objectSlots{nullptr, 0};
}  // namespace detail

/// Something with a name, a unique instance id and a liveness flag that handles can test.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name; components report their scene object's name.
    [[nodiscard]] virtual const std::string& name() const { return _name; }
    virtual void name(std::string_view value) { _name = value; }

    /// Unique for the run; never reused.
    [[nodiscard]] int GetInstanceID() const { return _instanceId; }
    [[nodiscard]] ObjectHandle handle() const { return _handle; }

    /// False once the object has been destroyed (or its destruction has been carried out).
    [[nodiscard]] bool IsAlive() const { return !_destroyed; }
    /// True once Destroy was asked for, before the end-of-frame pass carries it out.
    [[nodiscard]] bool IsDestroyPending() const { return _destroyPending; }

    /// The registered type of this object (its most derived registered type), or null.
    [[nodiscard]] virtual const TypeInfo* GetTypeInfo() const;

    /// Looks an object up by handle; null when the slot was freed or reissued.
    [[nodiscard]] static Object* Resolve(ObjectHandle handle) {
        const detail::ObjectSlotView view = detail::g_objectSlots;
        // Slot 0 is never issued: it holds no object, so the empty handle resolves to null.
        if (handle.index >= view.count) return nullptr;
        const detail::ObjectSlot& slot = view.slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

    /// Number of live objects (for the headless summary and benches).
    [[nodiscard]] static std::size_t LiveCount();

    /// Calls `visit` for every live object, in table order (not creation order). `visit`
    /// must not create or free objects.
    static void ForEachLive(const std::function<void(Object&)>& visit);
    /// Every live object that is a T, in scenes or not, active or not, destroy pending or not.
    template <typename T>
    [[nodiscard]] static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> found;
        ForEachLive([&found](Object& object) {
            if (T* t = ObjectCast<T>(&object)) found.push_back(t);
        });
        return found;
    }

protected:
    void MarkDestroyPending() { _destroyPending = true; }
    void MarkDestroyed() { _destroyed = true; }

private:
    friend class ObjectLifecycle;
    std::string _name;
    int _instanceId;
    ObjectHandle _handle;
    bool _destroyPending = false;
    bool _destroyed = false;
};

/// True when `object` is non-null and alive: the engine's liveness test.
[[nodiscard]] inline bool IsAlive(const Object* object) { return object != nullptr && object->IsAlive(); }

}  // namespace engine

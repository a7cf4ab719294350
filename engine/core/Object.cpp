#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

namespace {
// Slot 0 is never used so a zero handle always means "none".
using Slot = detail::ObjectSlot;

struct ObjectTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    int nextInstanceId = 1;
};

ObjectTable& Table() {
    // Never destroyed: objects still owned by other statics at exit (scenes, resource caches)
    // are freed after this table would be, and each one clears its slot.
    static ObjectTable& table = *new ObjectTable;
    return table;
}
}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    _instanceId = table.nextInstanceId++;
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
        detail::g_objectSlots = {table.slots.data(), static_cast<std::uint32_t>(table.slots.size())};
    }
    table.slots[index].object = this;
    _handle = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    ObjectTable& table = Table();
    Slot& slot = table.slots[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(_handle.index);
    --table.live;
}

const TypeInfo* Object::GetTypeInfo() const { return TypeRegistry::FindByDynamicType(*this); }

std::size_t Object::LiveCount() { return Table().live; }

void Object::ForEachLive(const std::function<void(Object&)>& visit) {
    const ObjectTable& table = Table();
    for (std::size_t i = 1; i < table.slots.size(); ++i) {
        if (Object* object = table.slots[i].object; object != nullptr && !object->_destroyed) visit(*object);
    }
}

}  // namespace engine

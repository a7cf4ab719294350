#include "engine/core/ObjectCast.h"

namespace engine::detail {

void CastTable::Remember(const void* vtable, std::ptrdiff_t offset) {
    // Open addressing, at most half full so a search for a missing table ends soon.
    const std::size_t capacity = _mask + 1;
    if ((_count + 1) * 2 > capacity || _entries == kNoEntries) {
        const std::size_t grown = _entries == kNoEntries ? 16 : capacity * 2;
        const Entry* old = _entries;
        auto* entries = new Entry[grown]();
        _entries = entries;
        _mask = grown - 1;
        if (old != kNoEntries) {
            for (std::size_t i = 0; i < capacity; ++i) {
                if (old[i].vtable == nullptr) continue;
                std::size_t slot = SlotOf(old[i].vtable);
                while (entries[slot].vtable != nullptr) slot = (slot + 1) & _mask;
                entries[slot] = old[i];
            }
            delete[] old;
        }
    }
    std::size_t slot = SlotOf(vtable);
    while (_entries[slot].vtable != nullptr) slot = (slot + 1) & _mask;
    const_cast<Entry*>(_entries)[slot] = {vtable, offset};  // storage this table allocated, never kNoEntries
    ++_count;
}

}  // namespace engine::detail

#pragma once
// Type checks on engine objects at the cost of a table look-up: ObjectCast<T>(p) gives exactly
// what dynamic_cast<T*>(p) gives.
//
// The scene searches test every component they pass, and most tests fail. With GCC a failing
// dynamic_cast walks the whole class hierarchy comparing type names, so a search over a full
// scene spent most of its time in strcmp. ObjectCast asks dynamic_cast once per concrete type
// and remembers the answer (see CastTable); every later object of that type is answered from
// the table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

namespace detail {

/// The remembered answers of one ObjectCast<T> from one pointer type S, keyed by the virtual
/// table the object's S part points to. Main thread only, like the scenes it serves; never
/// freed, since the answers are facts about the program's classes.
///
/// Why the virtual table is a sound key: an S part's virtual table belongs to one place in one
/// layout (the concrete class, and which of its S parts this is; construction and destruction
/// use tables of their own), so everything dynamic_cast reads is fixed by it, and so is its
/// answer: null, or the T part at a fixed distance from the S part. A class whose tables are
/// duplicated (one copy per shared library) only costs one extra first cast per copy.
class CastTable {
public:
    /// The distance stored for "not a T".
    static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;

    /// True, with the distance from the S part to the T part in `offset`, when the answer for
    /// objects with this virtual table is known.
    bool Find(const void* vtable, std::ptrdiff_t& offset) const {
        for (std::size_t i = SlotOf(vtable);; i = (i + 1) & _mask) {
            const Entry& entry = _entries[i];
            if (entry.vtable == vtable) {
                offset = entry.offset;
                return true;
            }
            if (entry.vtable == nullptr) return false;
        }
    }
    /// Stores the answer for `vtable` (not yet in the table).
    void Remember(const void* vtable, std::ptrdiff_t offset);
    /// Number of answers stored.
    [[nodiscard]] std::size_t size() const { return _count; }

private:
    struct Entry {
        const void* vtable;  // null: a free slot
        std::ptrdiff_t offset;
    };
    // An empty table reads one empty slot, so Find needs no test for "no storage yet".
    static constexpr Entry kNoEntries[1] = {};

    std::size_t SlotOf(const void* vtable) const {
        // Tables sit at least a few words apart: a multiplicative hash spreads them well.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(vtable));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & _mask;
    }

    const Entry* _entries = kNoEntries;
    std::size_t _mask = 0;
    std::size_t _count = 0;
};

/// One table per (wanted type, pointer type); constant-initialised, so reading it costs no guard.
template <typename T, typename S>
inline CastTable g_castTable;

/// The S part's virtual table pointer: the first word of any polymorphic object in the
/// Itanium C++ ABI (GCC and Clang).
template <typename S>
const void* VirtualTableOf(const S* object) {
    static_assert(std::is_polymorphic_v<S>, "ObjectCast needs a polymorphic pointer type");
    const void* vtable;
    std::memcpy(&vtable, static_cast<const void*>(object), sizeof vtable);
    return vtable;
}

/// The first cast of a concrete type: asks dynamic_cast and stores the answer.
template <typename T, typename S>
[[gnu::noinline]] std::ptrdiff_t LearnCast(const S* object, const void* vtable) {
    const T* typed = dynamic_cast<const T*>(object);
    const std::ptrdiff_t offset = typed == nullptr ? CastTable::kNoCast
                                                   : reinterpret_cast<const char*>(typed) - reinterpret_cast<const char*>(object);
    g_castTable<T, S>.Remember(vtable, offset);
    return offset;
}

/// ObjectCast for a non-null `object` whose virtual table the caller already holds (the scene
/// objects keep each component's beside it, so a search need not read the component).
template <typename T, typename S>
T* CastByTable(S* object, const void* vtable) {
    using Wanted = std::remove_cv_t<T>;
    using Source = std::remove_cv_t<S>;
    if constexpr (std::is_base_of_v<Wanted, Source>) {
        return object;  // an upcast needs no check
    } else {
        std::ptrdiff_t offset;
        if (!g_castTable<Wanted, Source>.Find(vtable, offset)) [[unlikely]] {
            offset = LearnCast<Wanted, Source>(object, vtable);
        }
        if (offset == CastTable::kNoCast) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<S>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + offset);
    }
}

}  // namespace detail

/// `object` as a T, or null when it is null or not a T: the answer of dynamic_cast<T*>, for
/// any polymorphic engine type (components, scene objects, data assets, interfaces they
/// implement). Constness follows dynamic_cast: a const pointer casts to a const T only.
template <typename T, typename S>
[[nodiscard]] T* ObjectCast(S* object) {
    static_assert(std::is_const_v<T> || !std::is_const_v<S>, "ObjectCast can't cast away const");
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<S>>) {
        return object;
    } else {
        if (object == nullptr) return nullptr;
        return detail::CastByTable<T>(object, detail::VirtualTableOf<std::remove_cv_t<S>>(object));
    }
}

}  // namespace engine

#pragma once
// Generation-checked handles: hold a Ref<T> across frames, never a raw pointer.

#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/ObjectCast.h"
#include "engine/core/RefCheck.h"

namespace engine {

/// A handle to an engine-owned object that reads as null once the target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {  // NOLINT: implicit, like a pointer
        if (object != nullptr) _handle = static_cast<const Object*>(object)->handle();
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : _handle(other.handle()) {}  // NOLINT: upcast like a pointer

    /// The target, or null when it never existed or has been destroyed.
    [[nodiscard]] T* get() const {
        Object* object = Object::Resolve(_handle);
        if (object == nullptr || !object->IsAlive()) return nullptr;
        return static_cast<T*>(object);
    }
    /// The target; reading through a Ref whose target is gone is reported (see RefCheck).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    [[nodiscard]] ObjectHandle handle() const { return _handle; }
    void reset() { _handle = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* Checked() const {
        T* object = get();
        if (object == nullptr) [[unlikely]] RefCheck::Fail(typeid(T), _handle);
        return object;
    }

    ObjectHandle _handle;
};

/// A Ref<U> to the same object when it is a U, else a null Ref.
template <typename U, typename T>
[[nodiscard]] Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(ObjectCast<U>(ref.get()));
}

}  // namespace engine

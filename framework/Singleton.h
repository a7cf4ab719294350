#pragma once
// A slot that accepts a reference only while empty and releases it only to its holder.

namespace TavikEngine {

template <typename T>
struct Singleton {
    T* _instance = nullptr;

    /// The held reference, or null.
    [[nodiscard]] T* _pInstance() const { return _instance; }
    /// A non-null value goes through Set; null clears the slot whatever it holds.
    void _pInstance(T* value) {
        if (value != nullptr) {
            Set(value);
        } else {
            Unset(_instance);
        }
    }
    [[nodiscard]] bool _pExists() const { return _instance != nullptr; }

    bool Set(T* inst) { return Set(_instance, inst); }
    bool Unset(T* inst) { return Unset(_instance, inst); }

    /// Stores `inst` only when it is not null and the slot is empty; true when stored.
    static bool Set(T*& instanceRef, T* inst) {
        if (inst == nullptr || instanceRef != nullptr) return false;
        instanceRef = inst;
        return true;
    }

    /// Clears the slot only when `inst` is the very reference held; true when cleared.
    static bool Unset(T*& instanceRef, T* inst) {
        if (inst == nullptr || instanceRef != inst) return false;
        instanceRef = nullptr;
        return true;
    }
};

}  // namespace TavikEngine

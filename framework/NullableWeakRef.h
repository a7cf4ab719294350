#pragma once
// A weak reference that reads as none once its target is gone.

#include <memory>

template <typename T>
class NullableWeakRef {
public:
    static constexpr const char* LOG_TAG = "[NullableWeakRef] ";

    /// The target, or null when nothing was written or the target has been released.
    [[nodiscard]] std::shared_ptr<T> _pTarget() const { return _ref.lock(); }
    /// Points the reference at `target` without keeping it alive.
    void _pTarget(const std::shared_ptr<T>& target) { _ref = target; }

private:
    std::weak_ptr<T> _ref;
};

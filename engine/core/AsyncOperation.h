#pragma once
// An operation the engine completes over several frames (a scene load, a web request).
// Routines can await one; code can also poll it every frame.

#include <functional>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    /// True once the operation has finished, successfully or not.
    [[nodiscard]] bool isDone() const { return _isDone; }
    /// Progress in [0, 1].
    [[nodiscard]] float progress() const { return _progress; }

    /// Raised once, when the operation finishes. Subscribing after that calls at once.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (_isDone) {
            callback(*this);
            return;
        }
        _completed.Add(std::move(callback));
    }

protected:
    void SetProgress(float progress) { _progress = progress; }
    /// Marks the operation finished and raises the completion callbacks once.
    void Complete() {
        if (_isDone) return;
        _isDone = true;
        _progress = 1.0f;
        _completed.Invoke(*this);
        _completed.Clear();
    }

private:
    bool _isDone = false;
    float _progress = 0.0f;
    Event<AsyncOperation&> _completed;
};

}  // namespace engine

#pragma once
// A persistent component that calls its function every frame, for plain objects (a download
// request) that must be advanced by the engine.

#include <functional>

#include "engine/core/Behaviour.h"

class UpdateForwarder : public engine::Behaviour {
public:
    /// Called every frame when set.
    std::function<void()> OnUpdateFunction;

protected:
    void Awake() override;
    void Update() override {
        if (OnUpdateFunction) OnUpdateFunction();
    }
};

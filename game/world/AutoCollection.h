#pragma once
// A pickup that collects itself 8 to 10 seconds after it appears, so none are left lying about.

#include "engine/core/Behaviour.h"

class AutoCollection : public engine::Behaviour {
public:
    float _collectionCountdown = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

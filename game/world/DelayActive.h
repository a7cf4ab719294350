#pragma once
// Switches a child on a set time after it is armed (the match result's panels pop in late).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }

class DelayActive : public engine::Behaviour {
public:
    float _delaySec = 1.0f;
    engine::Ref<engine::SceneObject> _childToActivate;
    float _delayTime = 0.0f;  ///< The running countdown; 0 when idle.

    void StartDelay();

protected:
    void Start() override;
    void Update() override;
};

#pragma once
// Shows its listed objects one at a time, in order, for ever: a looping flip-book of props.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }

class GameObjectSequence : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _gameObjects;
    float _delay = 0.3f;  ///< Seconds each object shows, plus one frame.

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
};

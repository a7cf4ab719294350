#pragma once
// The paint match's director. For now only the shared flags that the character and the
// joystick read.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class Player;

class OpponentManager : public engine::Behaviour {
public:
    /// The match's intro countdown runs; the stand-alone joystick holds the character still.
    static bool MATCH_COUNTDOWN_IN_PROGRESS;
    /// The match is over and the players go back; the character takes no joystick movement.
    static bool PLAYERS_RETURN_TO_HUB;
    /// The manager that started first; cleared when it goes.
    static engine::Ref<OpponentManager> _instance;

    /// Opponent `index`, or null (logged) when there is no such opponent.
    [[nodiscard]] static Player* GetOpponent(int index);
    /// Puts the crown 2.5 units above `targetTrans` and parents it there.
    static void SetCrownTargetTransform(engine::Transform* targetTrans);

    /// The crown over the leading painter (scene data).
    engine::Ref<engine::SceneObject> _crown;
    /// The rivals, in scene order.
    std::vector<engine::Ref<Player>> _opponents;

protected:
    void Start() override;
    void OnDestroy() override;
};

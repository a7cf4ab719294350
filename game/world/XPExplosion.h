#pragma once
// An experience reward paid as a burst: pickups jump out in a ring, each turns into an icon
// with a "+ n XP" label that flies to the HUD's experience counter and credits one share.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
class Sprite;
class Template;
}  // namespace engine

class XPExplosion : public engine::Behaviour {
public:
    /// Most pickups one burst throws out; the last icon carries whatever the rest is worth.
    static constexpr float MAX_XPS = 500.0f;

    void Burst(double xpValue, int _goldPerXP = 10, float scale = 1.0f);

    // --- Scene data ---
    engine::Ref<engine::Template> _xpPrefab;
    engine::Ref<engine::Template> _xpTextPrefab;
    float _distance = 1.0f;
    float _jumpPower = 1.0f;
    float _duration = 1.0f;
    int _bounces = 0;
    int minXPs = 5;
    int maxXPs = 15;
    std::shared_ptr<engine::Sprite> _xpSprite;
    bool _playerControlState = false;

    // --- State ---
    int _xpTextLabelValue = 0;
    std::string _xpLabel;
    int _XPAdded = 0;
    double _xpToBeAdded = 0.0;
    int _xpCount = 0;
    int _xpArrived = 0;

private:
    engine::Routine UIReceiveXP(engine::Ref<engine::SceneObject> xpObj, int xpIndex);
    engine::Routine AddXPFeedback();
    void DisablePlayerControl();
    void RestorePlayerControl();
    [[nodiscard]] int NextCredit();
};

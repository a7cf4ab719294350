/*
 * Pays out experience in whole-number shares that travel to the HUD. Burst fixes the share, the
 * total and the pickup count, then starts one UIReceiveXP routine per thrown pickup and one
 * AddXPFeedback routine. Each UIReceiveXP waits, swaps its pickup for a flying icon and credits
 * CurrencyController with what NextCredit returns. AddXPFeedback watches the shared _XPAdded until
 * it reaches _xpToBeAdded, then signals completion. The counters must be set before the routines
 * run, as NextCredit finds the last arrival by comparing them.
 */
#include "game/world/XPExplosion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/TextLabel.h"
#include "game/world/CurrencyController.h"
#include "game/world/RewardBurstMotion.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/ScreenLayerPlayerControl.h"
#include "presentation/SoundFacade.h"
#include "services/HapticManager.h"

using TavikEngine::SoundFacade;

namespace {

constexpr float kIconWaitFrac = 0.382f;
constexpr float kIconScale = 0.4f;
constexpr float kLabelScale = 0.0492f;
// Flight times in seconds. Index 0 flies for 0.92, and each further index adds 0.025, so index 20
// flies for 1.42 and the icons land one after another instead of all at once.
constexpr float kFlightStart = 0.92f;
constexpr float kFlightStagger = 0.025f;

}  // namespace

ISLE_REGISTER_TYPE(XPExplosion, "XPExplosion") {
    type.Base<engine::Behaviour>()
        .Field("_xpPrefab", &XPExplosion::_xpPrefab)
        .Field("_xpTextPrefab", &XPExplosion::_xpTextPrefab)
        .Field("_distance", &XPExplosion::_distance)
        .Field("_jumpPower", &XPExplosion::_jumpPower)
        .Field("_duration", &XPExplosion::_duration)
        .Field("_bounces", &XPExplosion::_bounces)
        .Field("minXPs", &XPExplosion::minXPs)
        .Field("maxXPs", &XPExplosion::maxXPs)
        .Field("_xpSprite", &XPExplosion::_xpSprite)
        .Field("_playerControlState", &XPExplosion::_playerControlState);
}

// Throws the pickups and starts their routines. A value of zero or less destroys the whole object
// at once. Meant for one call per component, since _XPAdded is not reset here.
void XPExplosion::Burst(double xpValue, int _goldPerXP, float scale) {
    if (xpValue <= 0.0) {
        engine::Destroy(&sceneObject());
        return;
    }
    // At least 1, so every arrival credits something and the total can be reached.
    const int share = std::max(1, _goldPerXP);
    _xpTextLabelValue = share;
    _xpToBeAdded = xpValue;
    _xpLabel = "+ " + std::to_string(share) + " XP";
    if (!_xpPrefab) {
        engine::Log::Error("XPExplosion: no pickup template on " + sceneObject().name(), this);
        return;
    }

    const float ringCount = RewardBurstMotion::RingCount(xpValue, share, MAX_XPS);
    _xpCount = RewardBurstMotion::PickupCount(xpValue, share, MAX_XPS);
    _xpArrived = 0;
    const engine::Vector3 centre = transform().position();
    for (int i = 0; i < _xpCount; ++i) {
        // For draws between 0 and 1, r lies between -1 and 1 and is mostly near 0, so the jump
        // factor r + 1 below lies between 0 and 2 and is mostly near 1.
        const float r = engine::Random::value() + engine::Random::value() - 1.0f;
        // Pickups halfway round the ring land farthest.
        const float distance =
            _distance * (1.0f + 1.618f * std::sin(static_cast<float>(i) / ringCount * std::numbers::pi_v<float>)) * scale;
        engine::SceneObject* pickup = RewardBurstMotion::ThrowOutPickup(*_xpPrefab, centre, i, ringCount, distance,
                                                                        (r + 1.0f) * _jumpPower, _bounces,
                                                                        _duration * 0.5f);
        if (pickup == nullptr) continue;
        if (auto* label = pickup->GetComponentInChildren<engine::TextLabel>()) label->text(_xpLabel);
        StartCoroutine(UIReceiveXP(pickup, i));
    }
    StartCoroutine(AddXPFeedback());
}

// Returns what the current arrival is worth. The count goes by order of arrival, not by pickup
// index, so it must be called exactly once per arriving pickup.
int XPExplosion::NextCredit() {
    ++_xpArrived;
    int credit = _xpTextLabelValue;
    // Past the clamp the pickups are worth less than the value: the last one brings the rest.
    if (_xpArrived == _xpCount) {
        // With 500 pickups of 10 for a value of 6000, the rest is 1000 and the last one credits
        // 1010. Rounding up matters for fractions: 25.5 over two pickups of 10 leaves 6, for a
        // total of 26; rounding down would stop at 25 and AddXPFeedback would wait on.
        const int rest = static_cast<int>(std::ceil(_xpToBeAdded)) - _xpTextLabelValue * _xpCount;
        // Shares may already exceed the value: three of 10 for 25 give a rest of -5, which must
        // not reduce the last credit.
        credit += std::max(0, rest);
    }
    return credit;
}

engine::Routine XPExplosion::UIReceiveXP(engine::Ref<engine::SceneObject> xpObj, int xpIndex) {
    auto wait = engine::WaitForSeconds(_duration * kIconWaitFrac);
    co_await wait;

    std::optional<engine::Vector3> start;
    // Read before the pickup is destroyed below, so the icon starts where the pickup was.
    if (xpObj) start = RewardBurstMotion::WorldToIconPlane(xpObj->transform().position());
    ScreenLayerCurrency* hud = ScreenLayerCurrency::_pInstance();
    engine::Transform* xpTarget = hud != nullptr ? hud->GetXPTransform() : nullptr;
    std::optional<engine::Vector3> end;
    if (xpTarget != nullptr) end = RewardBurstMotion::HudToIconPlane(*xpTarget);
    if (xpObj) engine::Destroy(xpObj.get());

    // Without a pickup or a HUD target the flight is skipped, but the credit after this block is
    // still paid.
    if (start && end) {
        engine::Ref<engine::SceneObject> icon = RewardBurstMotion::MakeIcon(_xpSprite, kIconScale, *start);
        engine::Ref<engine::SceneObject> label;
        if (_xpTextPrefab) {
            label = engine::Instantiate(*_xpTextPrefab, RewardBurstMotion::IconParent());
            if (label) {
                if (auto* text = label->GetComponentInChildren<engine::TextLabel>()) text->text(_xpLabel);
                label->transform().localScale(label->transform().localScale() * kLabelScale);
                label->transform().position(*start);
            }
        }
        float t = static_cast<float>(xpIndex) * kFlightStagger + kFlightStart;
        // The icon is checked each frame because it may be destroyed while the routine is
        // suspended.
        while (t > 0.0f && icon) {
            t = std::max(0.0f, t - engine::Time::deltaTime());
            const float w = RewardBurstMotion::FlightWeight(t);
            // A weight of 1 is the start and 0 the HUD target; a weight of 0.25 puts the icon
            // three quarters of the way there.
            const engine::Vector3 point = *start * w + *end * (1.0f - w);
            icon->transform().position(point);
            if (label) label->transform().position(point);
            auto endOfFrame = engine::WaitForEndOfFrame();
            co_await endOfFrame;
        }
        if (icon) engine::Destroy(icon.get());
        if (label) engine::Destroy(label.get());
    }
    // Credited only after the flight, so the counter rises as the icon arrives. _XPAdded must grow
    // by the same amount, as AddXPFeedback waits on it.
    const int credit = NextCredit();
    _XPAdded += credit;
    CurrencyController::AddXP(credit);
    if (engine::Random::value() + engine::Random::value() < 1.0f) SoundFacade::TryPlayOneShotSFX("XPFill", &transform());
}

engine::Routine XPExplosion::AddXPFeedback() {
    // Polls once a frame; the sound, the haptic and the completion call therefore come once per
    // burst, not once per pickup.
    while (_xpToBeAdded > _XPAdded) {
        auto endOfFrame = engine::WaitForEndOfFrame();
        co_await endOfFrame;
    }
    CurrencyController::XPAddingComplete();
    SoundFacade::TryPlayOneShotSFX("XPRecieved", &transform());
    TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::MEDIUM_IMPACT);
}

void XPExplosion::DisablePlayerControl() {
    if (ScreenLayerPlayerControl* control = ScreenLayerPlayerControl::_pInstance()) control->_penableMovement = false;
}

void XPExplosion::RestorePlayerControl() {
    if (ScreenLayerPlayerControl* control = ScreenLayerPlayerControl::_pInstance()) control->_penableMovement = true;
    engine::Destroy(&sceneObject());
}

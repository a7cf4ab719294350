// Player: walking into pickups plays a two-phase collect animation on them (a springy rise,
// then a shrink). What happens to the item afterwards is the item's own business.

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "framework/Easing.h"
#include "game/characters/CameraManager.h"
#include "engine/core/Instantiate.h"
#include "game/characters/Player.h"
#include "game/world/GrassTuft.h"
#include "game/world/ParticleManager.h"
#include "presentation/SoundFacade.h"

namespace {

// Both rates count a clock down from 1. The rise runs to 0 in about 1 / 2.382 = 0.42 seconds; the
// shrink stops at kShrinkEnd, after about (1 - 0.382) / 2.375 = 0.26 seconds.
constexpr float kRevealRate = 2.382f;
constexpr float kCollectRate = 2.375f;
constexpr float kRiseHeight = 3.125f;
// A second pickup waits until the first quarter of the shrink has passed.
constexpr float kNextPickupAt = 0.75f;
constexpr float kShrinkEnd = 0.382f;

}  // namespace

engine::SceneObject* Player::GetCollectItemObj() { return _instance ? _instance->_collectItemObj.get() : nullptr; }

void Player::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("SeatTaken")) {
        GrabOnContact(other);
        return;
    }
    if (!other.CompareTag("PickupItem")) return;
    // The trigger reports the same object again while contact lasts, so the item already in
    // _collectItemObj is turned away here; otherwise its animation would start over on each
    // report.
    if (_collectItemAnimTime <= kNextPickupAt && &other.sceneObject() != _collectItemObj.get()) {
        engine::Log::Info("player collect " + other.tag());
        CollectItemFX(&other.sceneObject());
    } else {
        engine::Log::Info("Collect Item, _collectItemAnimTime:" + engine::Format::ToString(_collectItemAnimTime));
    }
}

void Player::CollectItemFX(engine::SceneObject* item) {
    Player* player = _instance.get();
    if (player == nullptr || item == nullptr || item == player->_collectItemObj.get()) return;
    if (auto* trail = item->GetComponent<engine::TrailRenderer>()) trail->enabled(true);
    // A kinematic body is no longer driven by gravity or collisions, which would fight the
    // positions written during the rise.
    if (auto* body = item->GetComponent<engine::Rigidbody>()) body->isKinematic(true);
    if (auto* tuft = item->GetComponent<GrassTuft>()) tuft->ShrinkGrass();
    if (player->IsTransformVisible(item->transform())) {
        TavikEngine::SoundFacade::TryPlayOneShotSFX("Extract", &player->transform());
        if (CameraManager::_instance) CameraManager::ShakeCamera(1.0f, 0.125f, 5.0f);
    }
    player->_revealItemAnimTime = 1.0f;
    player->_collectItemObj = item;
    player->_collectItemBasePos = item->transform().position();
    player->_collectItemBaseScale = item->transform().localScale();
}

// Advances two clocks in turn: when _revealItemAnimTime runs out it sets _collectItemAnimTime to
// 1, so the shrink takes its first step in the same call. Both clocks keep running when the item
// is gone, so the burst still plays.
void Player::UpdateCollectItemAnim(float deltaTime) {
    Player* player = _instance.get();
    if (player == nullptr) return;
    engine::SceneObject* item = player->_collectItemObj.get();
    if (player->_revealItemAnimTime > 0.0f) {
        player->_revealItemAnimTime -= deltaTime * kRevealRate;
        if (item != nullptr) {
            // The height is worked out from the stored base position, so steps do not add up. The
            // elastic curve swings past its end value before settling, which briefly lifts the
            // item above kRiseHeight.
            const float rise = Easing::Ease(Easing::EaseType::EaseOutElastic, 1.0f - player->_revealItemAnimTime, 1.0f, 0.0f, 1.0f);
            item->transform().position(player->_collectItemBasePos + engine::Vector3::up() * (rise * kRiseHeight));
        }
        if (player->_revealItemAnimTime < 0.0f) {
            player->_revealItemAnimTime = 0.0f;
            if (item != nullptr) player->_collectItemBasePos = item->transform().position();
            player->_collectItemAnimTime = 1.0f;
            const engine::Vector3 punch = engine::Vector3::up() * (0.382f * 0.75f);
            // The flag holds until the player's punch completes, so a pickup in that time does not
            // stack a second punch on a scale still in motion.
            if (!TWEENING) {
                TWEENING = true;
                engine::DOPunchScale(player->transform(), punch, 0.0925f, 2, 1.382f).OnComplete([] { TWEENING = false; });
                if (item != nullptr) engine::DOPunchScale(item->transform(), punch, 0.07585f, 2, 1.382f);
            }
        }
    }
    if (player->_collectItemAnimTime > 0.0f) {
        player->_collectItemAnimTime -= deltaTime * kCollectRate;
        if (item != nullptr) {
            // With the clock near 1 the factor is about 2.18 * 0.618 = 1.35, and at 0.382 it is
            // 1.562 * 0.618 = 0.97, so the item jumps larger and then shrinks to roughly its own
            // size.
            item->transform().localScale(player->_collectItemBaseScale * ((player->_collectItemAnimTime + 1.18f) * 0.618f));
        }
        if (player->_collectItemAnimTime < kShrinkEnd) {
            // Zeroing the clock closes this block, so the burst spawns once per shrink.
            player->_collectItemAnimTime = 0.0f;
            player->SpawnCollectEffect();
        }
    }
}

// A burst in front of the character at chest height, facing back at it.
void Player::SpawnCollectEffect() {
    engine::Template* effect = ParticleManager::Get_CollectItemFX();
    if (effect == nullptr) return;
    const engine::Vector3 forward = transform().forward();
    const float height = _characterController ? _characterController->height() : 2.0f;
    const engine::Vector3 at = transform().position() + forward + engine::Vector3::up() * (0.618f * height);
    const engine::Vector3 back{-forward.x, 0.0f, -forward.z};
    // A character facing straight up or down leaves no horizontal direction, and a look rotation
    // needs a nonzero one.
    const engine::Quaternion facing = back.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(back) : engine::Quaternion::identity();
    if (engine::SceneObject* instance = engine::Instantiate(*effect, at, facing)) engine::Destroy(instance, 1.5f);
}

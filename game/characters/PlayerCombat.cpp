// The character's health, melee attack on animals, hit flash, death, footstep dust and arrow.

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/Arrow.h"
#include "game/characters/CameraShake.h"
#include "game/characters/CharacterHitAnim.h"
#include "game/characters/Player.h"
#include "game/world/ParticleManager.h"
#include "presentation/HealthBar.h"
#include "presentation/SoundFacade.h"

namespace {
constexpr float kHideHealthBarDelay = 2.5f;
}  // namespace

Arrow* Player::GetArrow() {
    Player* player = _instance.get();
    return player != nullptr ? player->sceneObject().GetComponentInChildren<Arrow>(true) : nullptr;
}

void Player::BounceStep(float stepInterval) {
    engine::Log::Info("BounceStep:" + engine::Format::ToString(stepInterval));
    Player* player = _instance.get();
    engine::Template* dust = ParticleManager::Get_FootstepDustFX();
    if (player == nullptr || dust == nullptr) return;
    // Our dust has no self-removal, so it goes after its puff.
    if (engine::SceneObject* instance = engine::Instantiate(*dust, player->transform().position(), engine::Quaternion::identity())) {
        engine::Destroy(instance, 2.0f);
    }
}

// Returns whether the hit counted. A character already at zero health refuses it, so the death
// sequence is not started a second time by later hits.
bool Player::TakeDamage(int amount) {
    if (_health <= 0) return false;
    if (auto* hit = GetComponent<CharacterHitAnim>()) hit->OnImpact();
    // Clamping keeps the health bar's fraction between 0 and 1: 3 health minus 5 damage gives 0,
    // not -2.
    _health = std::clamp(_health - amount, 0, _MaxHealth);
    // The casts matter, because 3 / 4 in integers would show an empty bar instead of 0.75. The
    // check on the maximum avoids dividing by zero.
    if (_healthBarUI && _MaxHealth > 0) _healthBarUI->SetHealthFrac(static_cast<float>(_health) / static_cast<float>(_MaxHealth));
    TavikEngine::SoundFacade::TryPlayOneShotSFX("HitGenericHigh", &transform());
    if (_health <= 0) {
        if (_animator) {
            _animator->Play("Death");
            _animator->speed = 1.0f;
        }
        StartCoroutine(DeathSequence());
    } else {
        // Scheduled after a hit the character survives; on a fatal one DeathSequence hides the bar
        // itself.
        Invoke("HideHealthBar", kHideHealthBarDelay);
    }
    return true;
}

void Player::HideHealthBar() {
    if (_healthBarUI) _healthBarUI->Hide();
}

engine::Routine Player::DeathSequence() {
    if (_isInDeathSequence) co_await engine::WaitForEndOfFrame();
    _isInDeathSequence = true;
    if (_healthBarUI) {
        _healthBarUI->SetHealthFrac(0.0f);
        _healthBarUI->Hide();
    }
    co_await engine::WaitForSeconds(0.625f);
    CameraShake::Shake(0.375f, 2.0f, 2.0f);
    co_await engine::WaitForSeconds(0.507f);
    // The statics must not hand out a destroyed character: let go of it before it goes.
    _isDead = true;
    // Drops the delayed calls queued by name, such as HideHealthBar and SlapFX, before their
    // object goes away.
    CancelInvoke();
    _attackAnimal.reset();
    // The shared state is cleared only if it still refers to this character, so a successor that
    // has already registered keeps its place.
    if (_instance.get() == this) {
        _instance.reset();
        _moveDirection = {};
    }
    engine::Destroy(&sceneObject());
}

void Player::UpdateHitFlash(float deltaTime) {
    if (_hitTime <= 0.0f) return;
    // At _hitTime 1 the ease gives 1 and a is 0, which is full red; as the timer falls towards 0
    // the colour returns to the base.
    const float a = 1.0f - engine::EaseEvaluate(engine::Ease::InOutBack, _hitTime);
    if (_mainMaterial) _mainMaterial->color(engine::Color::Lerp(engine::Color::red(), _baseMainMaterialColor, a));
    _hitTime -= deltaTime;
    if (_hitTime < 0.0f) {
        // The last blend rarely ends exactly on the base colour, so it is written outright.
        if (_mainMaterial) _mainMaterial->color(_baseMainMaterialColor);
        _hitTime = 0.0f;
    }
}

// Advances one attack per call: it drives the animation speed and the rise, then on landing
// restores the state and deals the damage. _attackTime counts down, and the formulas below treat 1
// as the start.
void Player::UpdateAttack(float deltaTime) {
    if (_attackTime <= 0.0f) return;
    _attackTime -= deltaTime;
    const float n = _animator ? _animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
    // Up to 18 % of the clip the speed is 0.382 * 2.618, about 1; from there it climbs, reaching
    // about 5.5 at 75 %.
    if (_animator) _animator->speed = (std::fabs(std::max(0.0f, n - 0.18f)) * 3.0f + 0.382f) * 2.618f;
    engine::Vector3 p = transform().position();
    if (_attackType == AttackType::RisingSlam) {
        // A second deduction in the same step, so the slam's timer runs out twice as fast as a
        // punch's.
        _attackTime -= deltaTime;
        const float e = engine::EaseEvaluate(engine::Ease::OutCirc, 1.0f - _attackTime);
        // The rise speed grows from 5 to 10 units per second over the attack, scaled by the ease.
        p.y += e * deltaTime * ((1.0f - _attackTime) * 5.0f + 5.0f);
    } else if (_attackType == AttackType::Punch) {
        const float e = engine::EaseEvaluate(engine::Ease::InCirc, 1.0f - _attackTime);
        p.y += e * deltaTime * 5.0f;
    } else if (_animator) {
        _animator->speed = 1.0f;
    }
    transform().position(p);

    // Lands when the timer runs out, or earlier once the clip is 75 % played and less than half
    // the timer is left: n 0.8 lands at 0.4 but not at 0.6.
    const bool landed = _attackTime < 0.0f || (_attackTime > 0.0f && n >= 0.75f && _attackTime < 0.5f);
    if (!landed) return;
    if (_attackSwingTrail) {
        _attackSwingTrail->Clear();
        _attackSwingTrail->enabled(false);
    }
    if (_attackType == AttackType::RisingSlam) {
        // The slam has lifted the character by writing its position directly, so it is brought
        // back to the height it started from.
        engine::DOMoveY(transform(), _lastAttackStartPos.y, 0.125f);
        if (_animator) _animator->Play("LandOnFeet");
    }
    if (AnimalAI* target = _attackAnimal.get(); target != nullptr && _attackType != AttackType::Unknown) {
        const bool slam = _attackType == AttackType::RisingSlam;
        engine::Template* effect = slam ? ParticleManager::Get_FinalBlowHitFX() : ParticleManager::Get_RandomHitFX();
        const float d = slam ? 9.0f : 8.0f;
        // Two random values minus 1 give an offset from -1 to 1 that favours 0, so ordinary hits
        // appear 7 to 9 units up and slams 8 to 10.
        const engine::Vector3 at = target->transform().position() - engine::Vector3::forward() * 6.0f +
                                   engine::Vector3::up() * (engine::Random::value() + engine::Random::value() - 1.0f + d);
        if (effect != nullptr) {
            if (engine::SceneObject* instance = engine::Instantiate(*effect, at, engine::Quaternion::identity())) engine::Destroy(instance, 2.0f);
        }
    }
    if (_animator) _animator->speed = 1.0f;
    if (_characterController) _characterController->enabled(true);
    _attackTime = 0.0f;
    // Clearing the type together with the timer makes each attack deal its damage once, at landing
    // and not at the start of the swing.
    if (_attackType != AttackType::Unknown) {
        if (AnimalAI* target = _attackAnimal.get()) target->TakeDamage(ATTACK_DAMAGE);
        _attackType = AttackType::Unknown;
    }
}

void Player::UpdateFootStepBounceAnim() {
    if (_bounceStepCountdown <= 0.0f) return;
    _bounceStepCountdown -= engine::Time::deltaTime();
    const float speed = _characterController ? _characterController->velocity().magnitude() : 0.0f;
    // The absolute value keeps the hop above the ground, and the factor of speed flattens it to
    // nothing when the character stands still.
    const float a = std::fabs(std::sin(_bounceStepCountdown * engine::Mathf::PI * _bounceStepInterval)) * speed * 10.0f;
    // Offset from the stored base position, not the current one, so hops do not add up; the final
    // step puts that base back exactly.
    transform().localPosition(_bounceAnimPos + engine::Vector3::up() * a);
    if (_bounceStepCountdown < 0.0f) {
        _bounceStepCountdown = 0.0f;
        transform().localPosition(_bounceAnimPos);
    }
}

/*
 * Plays a hit out over several frames: OnImpact records the start position, raises the animator
 * flag and starts one of two timers, and LateUpdate runs the timer down while it writes the
 * transform's position itself. The character controller is off in the meantime; Release turns it
 * back on and warps the agent to where the character ended up. Parts are looked for only in OnGUI,
 * so a hit before the first such pass has no animator or controller to work with. Both timers
 * start at 1 and fall to 0, so their value is also the fraction of the move that is left.
 */
#include "game/characters/CharacterHitAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Ease.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Quaternion.h"
#include "game/characters/CameraManager.h"
#include "game/world/LevelController.h"
#include "game/world/ParticleManager.h"

using engine::Vector3;

ISLE_REGISTER_TYPE(CharacterHitAnim, "CharacterHitAnim") {
    type.Base<engine::Behaviour>()
        .Field("_coloredDust", &CharacterHitAnim::_coloredDust)
        .Field("_hitType", &CharacterHitAnim::_hitType)
        .Field("_movementScale", &CharacterHitAnim::_movementScale)
        .Field("_selectedIndex", &CharacterHitAnim::_selectedIndex)
        .Field("_impactAnimName", &CharacterHitAnim::_impactAnimName)
        .Method("OnImpact", &CharacterHitAnim::OnImpact);
}

namespace {
// A repeated search walks the animator's parameters again. Skipping known names keeps the lists
// from growing and _selectedIndex pointing at the same name.
void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}
}  // namespace

// One bit for each part, so a mask of 3 means animator and controller but no agent. The result is
// never -1, so the starting value of _lastSearchFound cannot pass for an earlier search.
int CharacterHitAnim::FoundMask() const {
    return (_hasFoundAnimator ? 1 : 0) | (_hasFoundCharacterController ? 2 : 0) | (_hasFoundNavMeshAgent ? 4 : 0);
}

void CharacterHitAnim::FindParts() {
    if (_hasFoundAnimator && _hasFoundCharacterController && _hasFoundNavMeshAgent) return;
    // An animal has no controller and no agent, so the search below walked every component of
    // the animal in every pass. A part it did not find cannot be found while the children stay
    // as they were; a found flag cleared since (a GUI change) asks for a search all the same.
    const bool childrenChanged = _partsStamp.Update(sceneObject());
    // An animal with only an animator leaves mask 1 behind and returns here while its children
    // stay the same. Once its flag is cleared the mask is 0, which differs from 1, and the search
    // runs.
    if (!childrenChanged && FoundMask() == _lastSearchFound) return;
    if (!_hasFoundAnimator) {
        _animator = sceneObject().GetComponentInChildren<engine::Animator>();
        _hasFoundAnimator = static_cast<bool>(_animator);
        if (_animator) {
            for (const engine::AnimatorControllerParameter& p : _animator->parameters()) {
                switch (p.type) {
                    case engine::AnimatorControllerParameterType::Bool: AddOnce(_paramsBool, p.name); break;
                    case engine::AnimatorControllerParameterType::Float: AddOnce(_paramsFloat, p.name); break;
                    case engine::AnimatorControllerParameterType::Int: AddOnce(_paramsInt, p.name); break;
                    default: break;
                }
            }
        }
    }
    if (!_hasFoundCharacterController) {
        _characterController = sceneObject().GetComponentInChildren<engine::CharacterController>();
        _hasFoundCharacterController = static_cast<bool>(_characterController);
    }
    if (!_hasFoundNavMeshAgent) {
        _navAgent = sceneObject().GetComponentInChildren<engine::NavMeshAgent>();
        _hasFoundNavMeshAgent = static_cast<bool>(_navAgent);
    }
    _lastSearchFound = FoundMask();
}

void CharacterHitAnim::OnGUI() {
    FindParts();
    if (engine::GUI::changed()) {
        engine::Log::Info("GUI CHANGED");
        // Only the flags are cleared; the references stay as they are until the next pass looks
        // the parts up again.
        _hasFoundAnimator = _hasFoundCharacterController = _hasFoundNavMeshAgent = false;
    }
}

void CharacterHitAnim::OnImpact() {
    if (_hasFoundCharacterController && _characterController) {
        // LateUpdate places the transform directly from here on, so the controller stays off until
        // Release.
        _characterController->enabled(false);
        if (_animator) {
            _animator->Play("Idle");
            _animator->SetBool("RUN", false);
        }
    }
    // A name set in the data wins over the index. Once picked, the name is kept, so later hits use
    // it even if _selectedIndex changes.
    if (_impactAnimName.empty() && !_paramsBool.empty()) {
        // An index the data set out of range picks nothing rather than failing the hit.
        if (_selectedIndex >= 0 && _selectedIndex < static_cast<int>(_paramsBool.size())) {
            _impactAnimName = _paramsBool[static_cast<std::size_t>(_selectedIndex)];
        } else {
            engine::Log::Warning("CharacterHitAnim: impact flag index " + std::to_string(_selectedIndex) + " is outside the " +
                                 std::to_string(_paramsBool.size()) + " boolean parameters of " + sceneObject().name());
        }
    }
    engine::Log::Info("HIT ON IMPACT:" + _impactAnimName);
    if (!_impactAnimName.empty() && _animator) _animator->SetBool(_impactAnimName, true);
    CameraManager::SetCameraPlayerTakeHit();
    CameraManager::ShakeCamera(0.382f, 0.75f, 5.0f);
    _baseImpactPos = transform().position();
    if (_hitType == HitType::PUSH_BACK) {
        _pushBackAnimTime = 1.0f;
        Vector3 f = transform().forward();
        // Flattened so that the slide stays level. The vector is not normalised again, so a tilted
        // character slides less far.
        f.y = 0.0f;
        _impactDir = f;
        // With draws between 0 and 1 the two add 0 to 0.5, most often near 0.25. A scale of 1 thus
        // slides a level character back 1 to 1.5 units.
        _endImpactPos = _baseImpactPos - f * (_movementScale + (engine::Random::value() + engine::Random::value()) * 0.25f);
        if (engine::Template* dust = ParticleManager::Get_PushedBackDustFX()) {
            const Vector3 at = (transform().position() + _endImpactPos) * 0.5f + Vector3::up() * 1.382f;
            if (engine::SceneObject* instance = engine::Instantiate(*dust, at, engine::Quaternion::identity())) engine::Destroy(instance, 1.25f);
        }
    } else {
        _takeDamageAnimTime = 1.0f;
    }
}

// Called on each early frame of the slide, so the trail is a row of short-lived puffs. Their
// height is taken from the level floor, not from the character: 1.5 plus 0.95 to 1.2, so 2.45 to
// 2.7 above it.
void CharacterHitAnim::SpawnDustTrail() {
    engine::Template* trail = ParticleManager::Get_DustTrailFX();
    if (trail == nullptr) return;
    const Vector3 p = transform().position();
    const float s = 0.95f + (engine::Random::value() + engine::Random::value()) * 0.125f;
    const Vector3 at = Vector3{p.x, LevelController::LEVEL_FLOOR_HEIGHT + 1.5f, p.z} + Vector3::up() * s;
    engine::SceneObject* instance = engine::Instantiate(*trail, at, engine::Quaternion::LookRotation(Vector3::up()));
    if (instance == nullptr) return;
    // Puffs shrink as the timer falls: with 0.9 left the template's scale is multiplied by about
    // 0.56.
    instance->transform().localScale(instance->transform().localScale() * (_pushBackAnimTime * 0.618f));
    engine::Destroy(instance, 0.382f);
}

void CharacterHitAnim::Release() {
    if (_hasFoundCharacterController && _characterController) _characterController->enabled(true);
    // The hop and the slide moved the transform without the agent, so the agent is brought to the
    // position reached.
    if (_hasFoundNavMeshAgent && _navAgent) _navAgent->Warp(transform().position());
}

void CharacterHitAnim::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (_hasFoundAnimator && _animator && !_impactAnimName.empty() && _animator->GetBool(_impactAnimName)) {
        for (int layer = 0; layer < _animator->layerCount(); ++layer) {
            // A normalised time of 1 means the current state has played through once. The first
            // layer to get there lowers the flag for the whole animator.
            if (_animator->GetCurrentAnimatorStateInfo(layer).normalizedTime >= 1.0f) {
                _animator->SetBool(_impactAnimName, false);
                break;
            }
        }
    }
    if (_takeDamageAnimTime > 0.0f) {
        // Falls by 2 a second, so the hop lasts half a second.
        _takeDamageAnimTime -= dt * 2.0f;
        if (_takeDamageAnimTime <= 0.0f) {
            _takeDamageAnimTime = 0.0f;
            CameraManager::ResetZoomToDefault(false);
            Release();
        } else {
            // The plain hop uses the time left as its height: it is near the full _movementScale
            // on the first frame and sinks evenly, so half the time left at scale 1 is 0.5 above
            // the start.
            float h = _takeDamageAnimTime;
            if (_hitType == HitType::JUMP_UP_RECOIL) {
                // Bounce from 1 down to 0 over the hop.
                const float b = 1.0f - engine::EaseEvaluate(engine::Ease::OutBounce, 1.0f - _takeDamageAnimTime);
                // Squaring keeps the later bounces low: the peak is 2.618, while b at 0.25 gives
                // only about 0.16.
                h = 2.618f * b * b;
            }
            Vector3 p = transform().position();
            // Only the height is worked out from the start position; x and z keep their current
            // values.
            p.y = _baseImpactPos.y + h * _movementScale;
            transform().position(p);
        }
    }
    if (_pushBackAnimTime > 0.0f) {
        const float t = _pushBackAnimTime;
        // The animation runs at 2.09 times its speed at the start of the slide and nears 1.91 at
        // its end, where the speed goes back to 1.
        if (_animator) _animator->speed = t * t * 0.18f + 1.91f;
        _pushBackAnimTime -= dt;
        // OutQuint covers most of the way early: with half the time left the character is already
        // about 97% along the path.
        const float q = engine::EaseEvaluate(engine::Ease::OutQuint, 1.0f - _pushBackAnimTime);
        transform().position(_baseImpactPos * (1.0f - q) + _endImpactPos * q);
        // True for roughly the first 0.18 s, while the slide is fastest.
        if (_pushBackAnimTime > 0.82f) SpawnDustTrail();
        if (_pushBackAnimTime < 0.0f) {
            _pushBackAnimTime = 0.0f;
            Release();
            _baseImpactPos = transform().position();
            if (_animator) _animator->speed = 1.0f;
        }
    }
}

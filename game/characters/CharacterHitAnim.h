#pragma once
// A character's reaction to a hit: a hop, a bouncing recoil or a push-back slide, an impact
// flag on its animator, a camera zoom and a shake. Finds its animator, controller and agent
// among its children in the immediate-mode pass; a part still missing is looked for again once
// something among the children has changed.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/characters/SubtreeStamp.h"

namespace engine {
class Animator;
class CharacterController;
class NavMeshAgent;
class SceneObject;
}  // namespace engine

class CharacterHitAnim : public engine::Behaviour {
public:
    enum class HitType { JUMP_UP = 0, JUMP_UP_RECOIL = 1, PUSH_BACK = 2 };

    engine::Ref<engine::CharacterController> _characterController;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _navAgent;
    bool _hasFoundAnimator = false;
    bool _hasFoundCharacterController = false;
    bool _hasFoundNavMeshAgent = false;
    engine::Ref<engine::SceneObject> _coloredDust;
    std::vector<std::string> _paramsBool;
    std::vector<std::string> _paramsFloat;
    std::vector<std::string> _paramsInt;
    HitType _hitType = HitType::JUMP_UP;
    float _movementScale = 1.0f;
    /// Picks the impact flag out of _paramsBool.
    int _selectedIndex = 0;
    std::string _impactAnimName;
    float _takeDamageAnimTime = 0.0f;
    engine::Vector3 _baseImpactPos;
    float _pushBackAnimTime = 0.0f;
    engine::Vector3 _impactDir;
    engine::Vector3 _endImpactPos;

    void OnImpact();
    /// Looks for the animator, controller and agent that are not found yet.
    void FindParts();

protected:
    void OnGUI() override;
    void LateUpdate() override;

private:
    void Release();
    void SpawnDustTrail();
    [[nodiscard]] int FoundMask() const;

    /// The children as the last search saw them, and what it had found then (-1: none yet).
    SubtreeStamp _partsStamp;
    int _lastSearchFound = -1;
};

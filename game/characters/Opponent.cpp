#include "game/characters/Opponent.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/TextLabel.h"

ISLE_REGISTER_TYPE(Opponent, "Opponent") {
    type.Base<Player>().Field("_pvpNameText", &Opponent::_pvpNameText);
}

void Opponent::Start() { _isAIControlled = true; }

void Opponent::FixedUpdate() { Player::FixedUpdate(); }

void Opponent::Update() { Player::Update(); }

void Opponent::SetPVPName(const std::string& pvpName) {
    if (_pvpNameText) _pvpNameText->text(pvpName);
}

void Opponent::StartMatch() {
    _aiActive = true;
    _cutSceneActive = false;
}

void Opponent::StopMatch() {
    _aiActive = false;
    _cutSceneActive = true;
    if (_animator) _animator->SetBool("RUN", false);
}

void Opponent::HidePVPName() {
    if (_pvpNameText) _pvpNameText->sceneObject().SetActive(false);
}

void Opponent::Hide() {
    if (skinnedMeshRend) skinnedMeshRend->enabled(false);
    HidePVPName();
    SetCollidersEnabled(false);
}

void Opponent::Show() {
    if (skinnedMeshRend) skinnedMeshRend->enabled(true);
    if (_pvpNameText) _pvpNameText->sceneObject().SetActive(true);
    SetCollidersEnabled(true);
}

// A hidden rival is parked at the world origin, in the middle of the club: it must not stand
// there as an invisible wall, nor set off the tiles' and seats' triggers.
void Opponent::SetCollidersEnabled(bool enabled) {
    for (engine::Collider* collider : sceneObject().GetComponents<engine::Collider>()) collider->enabled(enabled);
}

/*
 * Steers the character by drag: the pointer handlers keep the offset from the touch-down point,
 * and Update passes it to Player each frame.
 */
#include "game/world/ScreenPlayerControl.h"

#include "engine/core/Reflection.h"
#include "engine/ui/EventTrigger.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"

ISLE_REGISTER_TYPE(ScreenPlayerControl, "ScreenPlayerControl") {
    type.Base<TavikEngine::ScreenBase<>>()
        .Method("OnPointerDown", &ScreenPlayerControl::OnPointerDown)
        .Method("OnPointerUp", &ScreenPlayerControl::OnPointerUp)
        .Method("OnPointerDrag", &ScreenPlayerControl::OnPointerDrag);
}

void ScreenPlayerControl::OnPointerDown(engine::PointerEventData* eventData) {
    if (eventData != nullptr) _pointerStart = eventData->position;
}

void ScreenPlayerControl::OnPointerUp(engine::PointerEventData* /*eventData*/) { _pointerVector = {}; }

void ScreenPlayerControl::OnPointerDrag(engine::PointerEventData* eventData) {
    if (eventData != nullptr) _pointerVector = eventData->position - _pointerStart;
}

void ScreenPlayerControl::Update() {
    ScreenBase::Update();
    // The stored offset is not cleared during the countdown, so a drag held through it steers from
    // the first frame afterwards.
    if (OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS) {
        Player::UpdateMoveDirection({});
    } else {
        Player::UpdateMoveDirection({_pointerVector.x, _pointerVector.y, 0.0f});
    }
}

void ScreenPlayerControl::OnExitScreen() {
    ScreenBase::OnExitScreen();
    // A last zero, so the final drag is not left standing as the character's direction.
    Player::UpdateMoveDirection({});
}

/*
 * Turns a drag on the touch area into a move direction for the character. Awake joins the pointer
 * events to the handlers: down sets the centre, drag stores the offset from it, and Update hands
 * that offset to Player. SetControllerState decides whether the offset steers or is held back from
 * the character and offered, scaled, through GetControlVector.
 */
#include "game/world/ScreenLayerPlayerControl.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/EventTrigger.h"
#include "game/characters/Player.h"

ISLE_REGISTER_TYPE(ScreenLayerPlayerControl, "ScreenLayerPlayerControl") {
    type.Base<TavikEngine::ScreenBase<>>()
        .Field("_penableMovement", &ScreenLayerPlayerControl::_penableMovement)
        .Method("OnPointerDown", &ScreenLayerPlayerControl::OnPointerDown)
        .Method("OnPointerUp", &ScreenLayerPlayerControl::OnPointerUp)
        .Method("OnPointerDrag", &ScreenLayerPlayerControl::OnPointerDrag);
}

void ScreenLayerPlayerControl::Awake() {
    ScreenBase::Awake();
    // The touch area is this layer's own event trigger; scene files cannot yet list trigger
    // entries, so the three pointer events are joined here.
    engine::EventTrigger* area = GetComponent<engine::EventTrigger>();
    if (area == nullptr) return;
    const engine::Ref<ScreenLayerPlayerControl> self(this);
    // Capturing area by reference holds because bind is used only inside Awake; the stored
    // listeners take self and the handler by value.
    const auto bind = [&area, self](engine::EventTriggerType type, void (ScreenLayerPlayerControl::*handler)(engine::PointerEventData*)) {
        area->EntryFor(type).callback.AddListener([self, handler](engine::PointerEventData* data) {
            if (ScreenLayerPlayerControl* layer = self.get()) (layer->*handler)(data);
        });
    };
    bind(engine::EventTriggerType::PointerDown, &ScreenLayerPlayerControl::OnPointerDown);
    bind(engine::EventTriggerType::Drag, &ScreenLayerPlayerControl::OnPointerDrag);
    bind(engine::EventTriggerType::PointerUp, &ScreenLayerPlayerControl::OnPointerUp);
}

void ScreenLayerPlayerControl::OnPointerDown(engine::PointerEventData* eventData) {
    // Only the centre changes here. In Casting the old aim therefore stays until the first drag
    // event of the new touch.
    if (eventData != nullptr) _pointerStart = eventData->position;
}

void ScreenLayerPlayerControl::OnPointerUp(engine::PointerEventData* /*eventData*/) {
    // A caster keeps aiming after the finger lifts.
    if (_playerControlType == ControlStateType::Movement) _pointerVector = {};
}

void ScreenLayerPlayerControl::OnPointerDrag(engine::PointerEventData* eventData) {
    if (eventData == nullptr) return;
    _pointerVector = eventData->position - _pointerStart;
    if (_pointerVector.magnitude() < 1e-5f) _pointerVector = {};
}

void ScreenLayerPlayerControl::Update() {
    ScreenBase::Update();
    engine::Vector3 direction;
    if (_penableMovement) {
        // Runs down only while steering is on, and stops at zero: 0.01 s left in a 0.02 s frame
        // gives 0, not -0.01.
        if (_backPeddleTime > 0.0f) _backPeddleTime = std::max(0.0f, _backPeddleTime - engine::Time::deltaTime());
        // Not normalised: a drag of (30, 40) reaches Player with length 50.
        direction = {_pointerVector.x, _pointerVector.y, 0.0f};
    }
    // Every frame, zero included, so a held drag resumes as soon as steering is back on.
    Player::UpdateMoveDirection(direction);
}

void ScreenLayerPlayerControl::OnExitScreen() {
    ScreenBase::OnExitScreen();
    Player::UpdateMoveDirection({});
}

void ScreenLayerPlayerControl::SetControllerState(ControlStateType state) {
    _playerControlType = state;
    _penableMovement = state == ControlStateType::Movement;
    // Clears a leftover aim so it can't turn into steering. Going to Casting keeps the vector, so
    // a drag in progress becomes the first aim.
    if (state == ControlStateType::Movement) _pointerVector = {};
}

engine::Vector2 ScreenLayerPlayerControl::GetControlVector() const {
    // A drag of (130, -260) gives (-0.5, 0.5).
    if (_playerControlType == ControlStateType::Casting) return {_pointerVector.x / -260.0f, _pointerVector.y / -520.0f};
    return _pointerVector;
}

void ScreenLayerPlayerControl::BackPeddleSeconds(float seconds, const engine::Vector3& backPeddleDir) {
    // Replaces the time still left rather than adding to it.
    _backPeddleTime = seconds;
    _backPeddleDir = {backPeddleDir.x, 0.0f, backPeddleDir.z};
}

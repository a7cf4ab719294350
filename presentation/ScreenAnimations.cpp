/*
 * Plays one named clip per screen direction: the Begin methods record the direction and start the
 * clip, and the tweening queries join that direction with the player's playing flag.
 */
#include "presentation/ScreenAnimations.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenAnimations, "TavikEngine.ScreenAnimations") {
    type.Base<engine::Behaviour>()
        .Field("_showScreenAnimID", &ScreenAnimations::_showScreenAnimID)
        .Field("_exitScreenAnimID", &ScreenAnimations::_exitScreenAnimID)
        .Field("_isExitScreenAnimBlocking", &ScreenAnimations::_isExitScreenAnimBlocking)
        .Interface("TavikEngine.IScreenTweener");
}

void ScreenAnimations::Awake() { _animation = sceneObject().GetComponent<engine::Animation>(); }

bool ScreenAnimations::IsPlaying() const { return _animation && _animation->isPlaying(); }

// A clip that runs out ends the tween by itself, as IsPlaying turns false while _animState stays
// SHOW until the next begin or forced end.
bool ScreenAnimations::_pIsTweeningIn() const { return _animState == EAnimState::SHOW && IsPlaying(); }

bool ScreenAnimations::_pIsTweeningOut() const { return _animState == EAnimState::EXIT && IsPlaying(); }

// A screen shown for the first time starts its parts before their own objects woke.
void ScreenAnimations::BeginAutoTweenIn() {
    if (!_animation) _animation = sceneObject().GetComponent<engine::Animation>();
    // The direction is set even with no clip player; the queries then report false, so a screen
    // polling them isn't held up.
    _animState = EAnimState::SHOW;
    if (_animation) _animation->Play(_showScreenAnimID);
}

void ScreenAnimations::BeginAutoTweenOut() {
    if (!_animation) _animation = sceneObject().GetComponent<engine::Animation>();
    _animState = EAnimState::EXIT;
    if (_animation) _animation->Play(_exitScreenAnimID);
}

void ScreenAnimations::ForceEndTween() {
    _animState = EAnimState::NULL_;
    if (_animation) _animation->Stop();
}

}  // namespace TavikEngine

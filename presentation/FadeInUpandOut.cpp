/*
 * Runs three phases in turn, each with its own time counting from 1 down: fade in, hold, fade out.
 * Update starts a phase when the one before it drops below zero, in the same frame, since the
 * blocks follow in that order. Start must run first, as it sets the rates and the starting height.
 * Movement and alpha go to the label if one is set, otherwise to the object and its image.
 */
#include "presentation/FadeInUpandOut.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeInUpandOut, "TavikEngine.FadeInUpandOut") {
    type.Base<engine::Behaviour>()
        .Field("_fadeInLength", &FadeInUpandOut::_fadeInLength)
        .Field("_fadeOutLength", &FadeInUpandOut::_fadeOutLength)
        .Field("_textHoldLength", &FadeInUpandOut::_textHoldLength)
        .Field("_repeat", &FadeInUpandOut::_repeat)
        .Field("_fadeInDistance", &FadeInUpandOut::_fadeInDistance)
        .Field("_fadeOutDistance", &FadeInUpandOut::_fadeOutDistance)
        .Field("_textWorldSpace", &FadeInUpandOut::_textWorldSpace);
}

engine::Transform* FadeInUpandOut::Mover() const {
    return _textWorldSpace ? &_textWorldSpace->transform() : &transform();
}

void FadeInUpandOut::SetHeight(float y) {
    engine::Transform* mover = Mover();
    engine::Vector3 position = mover->position();
    // Only the height is replaced, so x and z stay wherever they are now.
    position.y = y;
    mover->position(position);
}

void FadeInUpandOut::SetAlpha(float alpha) {
    // The cast gives both branches a common pointer type.
    engine::Graphic* graphic = _textWorldSpace ? static_cast<engine::Graphic*>(_textWorldSpace.get()) : _image.get();
    if (graphic == nullptr) return;
    engine::Color color = graphic->color();
    color.a = alpha;
    graphic->color(color);
}

void FadeInUpandOut::Start() {
    _image = GetComponent<engine::Image>();
    _fadeInTimeFrac = 1.0f / _fadeInLength;
    _fadeOutTimeFrac = 1.0f / _fadeOutLength;
    _textHoldTimeFrac = 1.0f / _textHoldLength;
    engine::Transform* mover = Mover();
    // The placed position is where the fade-in ends: an object at height 5 with a distance of 2
    // starts from 3.
    _startPos = mover->position() - engine::Vector3(0.0f, _fadeInDistance, 0.0f);
    mover->position(_startPos);
}

void FadeInUpandOut::Repeat() {
    _textHoldAnimTime = 0.0f;
    // The start position is kept, so each round rises from the same height.
    _fadeInAnimTime = 1.0f;
    _fadeOutAnimTime = 0.0f;
}

void FadeInUpandOut::Update() {
    const float dt = engine::Time::deltaTime();
    if (_fadeInAnimTime > 0.0f) {
        _fadeInAnimTime -= dt * _fadeInTimeFrac;
        if (_fadeInAnimTime < 0.0f) {
            // Clamping before the easing makes the last step land on the full height and alpha 1.
            _fadeInAnimTime = 0.0f;
            _textHoldAnimTime = 1.0f;
        }
        // The eased value is the share still to go: with a start of 3, a distance of 2 and b =
        // 0.25, the height is 4.5 and the alpha 0.5625.
        const float b = engine::EaseEvaluate(engine::Ease::OutBounce, _fadeInAnimTime);
        SetHeight(b * _startPos.y + (1.0f - b) * (_startPos.y + _fadeInDistance));
        SetAlpha((1.0f - b) * (1.0f - b));
    }
    if (_textHoldAnimTime > 0.0f) {
        _textHoldAnimTime -= dt * _textHoldTimeFrac;
        if (_textHoldAnimTime < 0.0f) {
            _fadeOutAnimTime = 1.0f;
            _textHoldAnimTime = 0.0f;
            // The fade-out rises from wherever the mover stands now.
            _holdPos = Mover()->position();
        }
    }
    if (_fadeOutAnimTime > 0.0f) {
        _fadeOutAnimTime -= dt * _fadeOutTimeFrac;
        const float u = _fadeOutAnimTime;
        // From a hold height of 5 with a distance of 2, half the time left gives height 6 and
        // alpha 0.25.
        SetHeight(_holdPos.y * u + (1.0f - u) * (_holdPos.y + _fadeOutDistance));
        SetAlpha(u * u);
        if (u < 0.0f) {
            _fadeOutAnimTime = 0.0f;
            if (_repeat) {
                Repeat();
            } else {
                // This component's own object is destroyed, even when a separate label was moving.
                engine::Destroy(&sceneObject());
            }
        }
    }
}

}  // namespace TavikEngine

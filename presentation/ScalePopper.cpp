/*
 * Grows an object's scale and lets it shrink back, one step per frame. TriggerPop sets a flag and
 * a clock, Update turns the clock into a factor on _baseScale, and EndPop runs the waiting
 * callbacks once the factor is back at 1. Pop builds on this by adding a component whose end
 * callback destroys it.
 */
#include "presentation/ScalePopper.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScalePopper, "TavikEngine.ScalePopper") {
    type.Base<engine::Behaviour>()
        .Field("_popScale", &ScalePopper::_popScale)
        .Field("_popTime", &ScalePopper::_popTime)
        .Field("_unpopTime", &ScalePopper::_unpopTime)
        .Field("_popEasing", &ScalePopper::_popEasing)
        .Field("_unpopEasing", &ScalePopper::_unpopEasing);
}

void ScalePopper::Awake() { _baseScale = transform().localScale(); }

void ScalePopper::TriggerPop(std::function<void()> onEnd) {
    // A restart mid-pop rewinds the clock but keeps the callbacks already queued, so they run when
    // the restarted pop ends.
    _isPopping = true;
    _popClock = 0.0f;
    if (onEnd) _onNextPopEnd.push_back(std::move(onEnd));
}

ScalePopper* ScalePopper::Pop(engine::SceneObject& obj, float popScale, float popTime, float unpopTime, Easing::EaseType popEasing,
                              Easing::EaseType unpopEasing, std::function<void()> onEndPop) {
    // Another popper on the object holds the true resting scale; the current one may be
    // mid-pop, and taking it would leave the object grown for good.
    const std::vector<ScalePopper*> others = obj.GetComponents<ScalePopper>();
    auto* popper = obj.AddComponent<ScalePopper>();
    if (!others.empty()) popper->_baseScale = others.front()->_baseScale;
    popper->_popScale = popScale;
    popper->_popTime = popTime;
    popper->_unpopTime = unpopTime;
    popper->_popEasing = popEasing;
    popper->_unpopEasing = unpopEasing;
    engine::Ref<ScalePopper> self = popper;
    popper->TriggerPop([self, onEndPop = std::move(onEndPop)] {
        if (self) engine::Destroy(self.get());
        if (onEndPop) onEndPop();
    });
    return popper;
}

void ScalePopper::Update() {
    float factor = 1.0f;
    if (_isPopping) {
        _popClock += engine::Time::deltaTime();
        // With _popTime 0 this is false from the first frame, so the pop starts on the way down.
        if (_popClock < _popTime) {
            factor = Easing::Ease(_popEasing, _popClock, _popTime, 1.0f, _popScale);
        } else {
            factor = Easing::Ease(_unpopEasing, _popClock - _popTime, _unpopTime, _popScale, 1.0f);
            if (factor <= 1.0f) EndPop();
        }
        // std::max keeps the upper bound from falling under the lower, which std::clamp forbids; a
        // _popScale of 0.5 gives bounds 1 and 1, so the scale stays put.
        factor = std::clamp(factor, 1.0f, std::max(1.0f, _popScale));
    }
    _currentScale = factor;
    transform().localScale(_baseScale * factor);
}

void ScalePopper::EndPop() {
    _isPopping = false;
    // Swapped out first, so a callback may call TriggerPop and queue for the next pop.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_onNextPopEnd);
    for (auto& callback : callbacks) callback();
}

}  // namespace TavikEngine

#pragma once
// A timed pop of the local scale: up to _popScale over _popTime, then back to the base over
// _unpopTime, each along its own easing curve. Pop() gives any object a one-off pop that
// removes itself when done.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "framework/Easing.h"

namespace engine {
class SceneObject;
}

namespace TavikEngine {

class ScalePopper : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ScalePopper] ";

    float _popScale = 2.0f;
    float _popTime = 0.0f;
    float _unpopTime = 0.2f;
    Easing::EaseType _popEasing = Easing::EaseType::EaseInSine;
    Easing::EaseType _unpopEasing = Easing::EaseType::EaseInSine;
    /// The local scale the pop is relative to; taken when the component is created.
    engine::Vector3 _baseScale{1.0f, 1.0f, 1.0f};

    /// Starts (or restarts) the pop; `onEnd` joins the callbacks run once when it ends.
    void TriggerPop(std::function<void()> onEnd = nullptr);
    /// A one-off pop of `obj` that removes its component and then runs `onEndPop`.
    static ScalePopper* Pop(engine::SceneObject& obj, float popScale, float popTime, float unpopTime, Easing::EaseType popEasing,
                            Easing::EaseType unpopEasing, std::function<void()> onEndPop = nullptr);

    [[nodiscard]] bool _pIsPopping() const { return _isPopping; }
    [[nodiscard]] float _pCurrentScale() const { return _currentScale; }

protected:
    void Awake() override;
    void Update() override;

private:
    void EndPop();

    float _currentScale = 1.0f;
    float _popClock = 0.0f;
    bool _isPopping = false;
    std::vector<std::function<void()>> _onNextPopEnd;
};

}  // namespace TavikEngine

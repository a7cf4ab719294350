#pragma once
// Drives one camera from a start state to a target state over a duration along an easing
// curve. Its owner calls Update once per frame; the target may follow a moving camera. The
// blend has ended when its clock equals its duration; the completion callback then runs on
// every further Update.

#include <functional>

#include "engine/core/Ref.h"
#include "framework/Easing.h"
#include "presentation/CameraState.h"

namespace engine {
class Camera;
}

namespace TavikEngine {

class CameraBlend {
public:
    static constexpr const char* LOG_TAG = "[CameraBlend] ";

    using DOnComplete = std::function<void()>;

    /// Copies both states and shows the start state on `blendCamera` at once. A duration of 0
    /// or less makes the blend end at its first Update. [Units: seconds]
    CameraBlend(engine::Camera& blendCamera, const CameraState& start, const CameraState& target, float duration,
                Easing::EaseType easeType, DOnComplete onComplete = nullptr);

    /// Advances the blend by `dt` seconds and applies it to the camera.
    void Update(float dt);
    /// Takes the target state from `target` first, so the blend ends on wherever it is now.
    void Update(const engine::Camera& target, float dt);

    /// Seconds blended so far, never above the duration.
    [[nodiscard]] float _pClock() const { return _clock; }
    [[nodiscard]] float _pDuration() const { return _duration; }
    /// The state the camera shows.
    [[nodiscard]] const CameraState& _pBlendState() const { return _blendState; }

private:
    [[nodiscard]] float CurveValue() const;

    engine::Ref<engine::Camera> _blendCamera;
    float _duration = 0.0f;
    Easing::EaseType _easeType = Easing::EaseType::Linear;
    DOnComplete _onComplete;
    CameraState _startState;
    CameraState _targetState;
    CameraState _blendState;
    float _clock = 0.0f;
};

}  // namespace TavikEngine

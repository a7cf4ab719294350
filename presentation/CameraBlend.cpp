/*
 * Each step advances the clock, turns it into a weight on the easing curve, mixes the two states
 * and shows the result on the camera. The callback comes last, so it runs after the final state
 * has been applied.
 */
#include "presentation/CameraBlend.h"

#include "engine/render/Camera.h"

namespace TavikEngine {

CameraBlend::CameraBlend(engine::Camera& blendCamera, const CameraState& start, const CameraState& target, float duration,
                         Easing::EaseType easeType, DOnComplete onComplete)
    : _blendCamera(&blendCamera),
      _duration(duration),
      _easeType(easeType),
      _onComplete(std::move(onComplete)),
      _startState(start),
      _targetState(target),
      _blendState(start) {
    _blendState.CopyTo(blendCamera);
}

// The curve is not defined for a zero duration (time / duration): such a blend is a cut.
float CameraBlend::CurveValue() const {
    if (_duration <= 0.0f) return 1.0f;
    return Easing::Ease(_easeType, _clock, _duration, 0.0f, 1.0f);
}

void CameraBlend::Update(float dt) {
    _clock += dt;
    // With a duration of 2, a clock of 1.9 and a dt of 0.25 stop at 2, not 2.15, so the end test
    // below holds exactly.
    if (_clock > _duration) _clock = _duration;
    _blendState.Lerp(_startState, _targetState, CurveValue());
    // Without a camera the clock and the callback still run.
    if (engine::Camera* camera = _blendCamera.get()) _blendState.CopyTo(*camera);
    if (_clock >= _duration && _onComplete) _onComplete();
}

void CameraBlend::Update(const engine::Camera& target, float dt) {
    _targetState.CopyFrom(target);
    Update(dt);
}

}  // namespace TavikEngine

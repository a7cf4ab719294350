#pragma once
// Tween shortcuts for transforms. Each targets the transform (Tweens::Kill(&transform) stops
// it) and dies with it. Positions and rotations are world space unless the name says Local;
// scales, punches and shakes work on the local values.

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

/// How a rotation tween turns.
enum class RotateMode {
    Fast = 0,           ///< The shortest way to the end rotation.
    FastBeyond360 = 1,  ///< Through the Euler angles as given (a 720 on y spins twice).
};

Tween DOMove(Transform& transform, const Vector3& end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
Tween DOLocalMove(Transform& transform, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);
/// Local scale to `end`, or to (end, end, end).
Tween DOScale(Transform& transform, const Vector3& end, float duration);
Tween DOScale(Transform& transform, float end, float duration);
/// World rotation to the Euler angles `end` (degrees).
Tween DORotate(Transform& transform, const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);
/// Jumps to `end` (world) in `numJumps` hops of `jumpPower` height. Linear unless eased.
Tween DOJump(Transform& transform, const Vector3& end, float jumpPower, int numJumps, float duration);
/// Punches the local scale by `punch` and springs back: `vibrato` swings per second,
/// `elasticity` (0..1) how far each swings back past the start. Ends exactly at the start.
Tween DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
/// As DOPunchScale, on the local position.
Tween DOPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
/// Shakes the local position by up to `strength` per axis, `vibrato` times a second, each shake
/// turned by up to `randomness` degrees from the last; fading out when asked. Ends at the start.
Tween DOShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine

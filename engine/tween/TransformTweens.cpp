/*
 * Turns the transform shortcuts into tween cores. Position, scale and single-axis moves go through
 * Value, rotations through Rotation, punches and shakes through Path, and DOJump builds a core of
 * its own. Each route captures the transform in a Ref, puts the getter, setter and motion data on
 * the core, and then gives the core up to AddTween, whose handle goes back to the caller.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenPlugins.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
// Getter and setter pairs over one transform property; the setter checks the handle, so a
// tween never writes to a destroyed transform.
template <typename T, typename Get, typename Set>
Tween Value(Transform& transform, const T& end, float duration, Get get, Set set) {
    auto core = std::make_unique<detail::ValueTween<T>>();
    Ref<Transform> ref(&transform);
    // Once the transform is gone the getter returns a value-initialised T (0 for float) instead of
    // dereferencing a null handle.
    core->getter = [ref, get] { return ref ? get(*ref) : T{}; };
    core->setter = [ref, set](const T& v) {
        if (Transform* t = ref.get()) set(*t, v);
    };
    core->endInput = end;
    // The core has to be filled in before this line, since the move leaves `core` empty.
    return detail::AddTween(std::move(core), duration, &transform);
}

Tween Position(Transform& t, const Vector3& end, float duration, bool local) {
    // The space is chosen once, while the tween is built, so the accessors need no captures and no
    // test per step.
    if (local) {
        return Value<Vector3>(t, end, duration, [](Transform& x) { return x.localPosition(); },
                              [](Transform& x, const Vector3& v) { x.localPosition(v); });
    }
    return Value<Vector3>(t, end, duration, [](Transform& x) { return x.position(); },
                          [](Transform& x, const Vector3& v) { x.position(v); });
}

// One axis of the position; the other two are left as they are each step.
Tween Axis(Transform& t, int axis, float end, float duration, bool local) {
    return Value<float>(
        t, end, duration, [axis, local](Transform& x) { return (local ? x.localPosition() : x.position())[axis]; },
        [axis, local](Transform& x, const float& v) {
            // The position is read again on every step, not cached, so DOMoveX and DOMoveY can run
            // together on one transform: the x tween writes back whatever y the other has just
            // set. In world space the axis is a world axis, so under a rotated parent one step can
            // change several local components.
            Vector3 p = local ? x.localPosition() : x.position();
            p[axis] = v;
            if (local) {
                x.localPosition(p);
            } else {
                x.position(p);
            }
        });
}

Tween Rotation(Transform& t, const Vector3& end, float duration, RotateMode mode, bool local) {
    auto core = std::make_unique<detail::RotationTween>();
    Ref<Transform> ref(&t);
    core->getter = [ref, local] { return ref ? (local ? ref->localRotation() : ref->rotation()) : Quaternion::identity(); };
    core->setter = [ref, local](const Quaternion& q) {
        if (Transform* x = ref.get()) local ? x->localRotation(q) : x->rotation(q);
    };
    // The end stays in Euler degrees because a quaternion can't tell a turn of 720 degrees from no
    // turn at all. With FastBeyond360 the full angle is thus still there for the core to use.
    core->endEuler = end;
    core->beyond360 = mode == RotateMode::FastBeyond360;
    return detail::AddTween(std::move(core), duration, &t);
}

// Shared by punches and shakes: `scale` picks the local scale, otherwise the local position is
// driven. `fill` runs before this function returns and isn't stored, which is why the callers'
// lambdas may capture their parameters by reference.
Tween Path(Transform& t, float duration, bool scale, const std::function<void(detail::PathTween&)>& fill) {
    auto core = std::make_unique<detail::PathTween>();
    Ref<Transform> ref(&t);
    core->getter = [ref, scale] { return ref ? (scale ? ref->localScale() : ref->localPosition()) : Vector3::zero(); };
    core->setter = [ref, scale](const Vector3& v) {
        if (Transform* x = ref.get()) scale ? x->localScale(v) : x->localPosition(v);
    };
    fill(*core);
    return detail::AddTween(std::move(core), duration, &t);
}
}  // namespace

Tween DOMove(Transform& t, const Vector3& end, float duration) { return Position(t, end, duration, false); }
Tween DOMoveX(Transform& t, float end, float duration) { return Axis(t, 0, end, duration, false); }
Tween DOMoveY(Transform& t, float end, float duration) { return Axis(t, 1, end, duration, false); }
Tween DOMoveZ(Transform& t, float end, float duration) { return Axis(t, 2, end, duration, false); }
Tween DOLocalMove(Transform& t, const Vector3& end, float duration) { return Position(t, end, duration, true); }
Tween DOLocalMoveX(Transform& t, float end, float duration) { return Axis(t, 0, end, duration, true); }
Tween DOLocalMoveY(Transform& t, float end, float duration) { return Axis(t, 1, end, duration, true); }
Tween DOLocalMoveZ(Transform& t, float end, float duration) { return Axis(t, 2, end, duration, true); }

Tween DOScale(Transform& t, const Vector3& end, float duration) {
    return Value<Vector3>(t, end, duration, [](Transform& x) { return x.localScale(); },
                          [](Transform& x, const Vector3& v) { x.localScale(v); });
}
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector3(end, end, end), duration); }

Tween DORotate(Transform& t, const Vector3& end, float duration, RotateMode mode) {
    return Rotation(t, end, duration, mode, false);
}
Tween DOLocalRotate(Transform& t, const Vector3& end, float duration, RotateMode mode) {
    return Rotation(t, end, duration, mode, true);
}

Tween DOJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    auto core = std::make_unique<detail::JumpTween>();
    Ref<Transform> ref(&t);
    core->getter = [ref] { return ref ? ref->position() : Vector3::zero(); };
    core->setter = [ref](const Vector3& v) {
        if (Transform* x = ref.get()) x->position(v);
    };
    core->endInput = end;
    core->power = jumpPower;
    // At least one hop: 0 and -3 both become 1, while 3 stays 3.
    core->jumps = numJumps < 1 ? 1 : numJumps;
    // Set before AddTween so the core carries an explicit curve instead of Unset; a later SetEase
    // on the returned handle still replaces it.
    core->ease = Ease::Linear;
    return detail::AddTween(std::move(core), duration, &t);
}

Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // The duration goes both to MakePunch, for laying out the swings, and to Path, as the length
    // of the tween. `true` selects the local scale.
    return Path(t, duration, true, [&](detail::PathTween& p) { detail::MakePunch(p, punch, duration, vibrato, elasticity); });
}

Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Path(t, duration, false, [&](detail::PathTween& p) { detail::MakePunch(p, punch, duration, vibrato, elasticity); });
}

Tween DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Path(t, duration, false,
                [&](detail::PathTween& p) { detail::MakeShake(p, strength, duration, vibrato, randomness, fadeOut); });
}
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Gives x, y and z the same strength; the vector overload weights the axes separately.
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Path(t, duration, true,
                [&](detail::PathTween& p) { detail::MakeShake(p, strength, duration, vibrato, randomness, fadeOut); });
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

}  // namespace engine

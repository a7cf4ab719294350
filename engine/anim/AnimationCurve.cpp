/*
 * Evaluates and edits a list of keyframes kept in time order. Evaluate folds the asked time into
 * the range of the keys with WrapTime, finds the two keys around it by binary search and hands
 * them to Hermite. The search relies on the order, so the bulk setter sorts and AddKey inserts in
 * place. The static makers only choose keys and tangents, and leave the shape to the same
 * evaluation.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Tangents are slopes per second, so they are scaled by the span to suit s, which runs from 0 to
// 1. With flat tangents from 0 to 1, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float m0 = a.outTangent * span;
    const float m1 = b.inTangent * span;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * m0 + (-2.0f * s3 + 3.0f * s2) * b.value +
           (s3 - s2) * m1;
}

float PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float cycle = std::fmod(std::fabs(t), 2.0f * length);
    return cycle <= length ? cycle : 2.0f * length - cycle;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float r = std::fmod(t, length);
    return r < 0.0f ? r + length : r;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { this->keys(std::move(keys)); }

void AnimationCurve::keys(std::vector<Keyframe> keys) {
    // The stable sort keeps keys of equal time in the order given, unlike AddKey, which refuses a
    // second key at a time.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time) return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= static_cast<int>(_keys.size())) return;
    _keys.erase(_keys.begin() + index);
}

// Needs at least one key. With keys from 1 to 3, time 3.5 becomes 1.5 under Loop and 2.5 under
// PingPong.
float AnimationCurve::WrapTime(float time) const {
    const float first = _keys.front().time;
    const float last = _keys.back().time;
    const float length = last - first;
    const WrapMode mode = time < first ? preWrapMode : (time > last ? postWrapMode : WrapMode::Once);
    switch (mode) {
        case WrapMode::Loop: return first + Repeat(time - first, length);
        case WrapMode::PingPong: return first + PingPong(time - first, length);
        case WrapMode::Default:
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::clamp(time, first, last);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (_keys.size() == 1) return _keys[0].value;
    time = WrapTime(time);
    // Finds the first key later than the time, so a time exactly on a key starts that key's
    // segment and a step takes its new value there.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) return _keys.front().value;
    if (next == _keys.end()) return _keys.back().value;
    return Hermite(*(next - 1), *next, time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Both inner tangents equal the chord's slope, which makes the Hermite segment a straight
    // line; equal times were returned above because they would divide by zero.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

}  // namespace engine

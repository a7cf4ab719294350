#pragma once
// A keyframed curve: Hermite segments between keys shaped by each key's tangents.

#include <limits>
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value per second); an infinite tangent makes the
/// segment a step that holds the earlier key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

/// What a curve or clip does outside its keys (values as in the clip vocabulary).
enum class WrapMode {
    Default = 0,       ///< As the owner decides (a clip: its own mode; a curve: clamp).
    Once = 1,          ///< Clamp: hold the end value (clips stop at the end).
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,  ///< Hold the end value (clips keep playing).
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The value at `time`; 0 without keys, the key's value with one key.
    [[nodiscard]] float Evaluate(float time) const;

    /// Adds a key in time order; returns its index, or -1 when a key already sits at `time`.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return _keys; }
    void keys(std::vector<Keyframe> keys);
    [[nodiscard]] int length() const { return static_cast<int>(_keys.size()); }
    [[nodiscard]] const Keyframe& operator[](int index) const { return _keys.at(static_cast<std::size_t>(index)); }

    /// Outside the keys: before the first and after the last. [Usual: Once (clamp)]
    WrapMode preWrapMode = WrapMode::Once;
    WrapMode postWrapMode = WrapMode::Once;

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-curve with flat ends between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// `value` from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

private:
    [[nodiscard]] float WrapTime(float time) const;
    std::vector<Keyframe> _keys;
};

}  // namespace engine

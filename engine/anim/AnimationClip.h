#pragma once
// A clip: curves that drive properties of an object and its children over time, and events
// that call methods by name when the playhead passes them.
//
// Curves name their target by a path of child names from the animated object ("" is the
// object itself, "Body/Arm" a grandchild) and a property:
//   "localPosition.x|y|z", "localEulerAngles.x|y|z" (also "localRotation.x|y|z", in degrees),
//   "localScale.x|y|z", "active" (on at 0.5 and above),
//   "material.<property>[.<component>]" for the target renderer's material ("material._Color.a"),
//   "<prefix>.<name>.<component>" for properties other modules register (AnimationProperties),
//   and "<ComponentType>.<field>[.<component>]" for registered fields of a component on the
//   target. Components are x y z w or r g b a.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

/// A call by method name at a time of a clip. The method gets the parameter its registered
/// argument type asks for (text, float, int or bool), or none.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

/// One curve and what it drives.
struct CurveBinding {
    std::string path;
    std::string propertyName;
    AnimationCurve curve;
};

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string_view clipName) { name(clipName); }

    /// Seconds: the set length, else the time of the last key or event.
    [[nodiscard]] float length() const;
    void length(float seconds) { _length = seconds; }
    /// How the clip plays past its end. [Usual: Once]
    WrapMode wrapMode = WrapMode::Once;
    [[nodiscard]] bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    /// Sets the curve for `path` and `propertyName`, replacing one already there.
    void SetCurve(std::string path, std::string propertyName, AnimationCurve curve);
    void ClearCurves() { _curves.clear(); }
    [[nodiscard]] const std::vector<CurveBinding>& curves() const { return _curves; }
    void AddEvent(AnimationEvent event);
    [[nodiscard]] const std::vector<AnimationEvent>& events() const { return _events; }

    /// Poses `root` and its children as the clip is at `time` (no events).
    void SampleAnimation(SceneObject& root, float time) const;

    /// Reads a clip from JSON text (see RuntimeAnimatorController.h for the form); null with a
    /// logged error naming `source` when the text is not a valid clip.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json, std::string_view source);
    /// The clip in the JSON text resource at `path`, read once per run and shared; null (with
    /// an error) when it is missing or malformed.
    static std::shared_ptr<AnimationClip> Load(std::string_view path);

    static constexpr const char* LOG_TAG = "[AnimationClip] ";

private:
    float _length = -1.0f;
    std::vector<CurveBinding> _curves;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine

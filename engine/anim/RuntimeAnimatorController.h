#pragma once
// An animator controller asset: parameters, and layers of states with transitions between them.
// Built in code or read from JSON:
//
//   { "name": "Guest",
//     "parameters": [ {"name": "RUN", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1},
//                     {"name": "Hop", "type": "Trigger"} ],
//     "clips": [ {"name": "Walk", "loop": true, "length": 1,
//                 "curves": [ {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 0.1], [1, 0]]} ],
//                 "events": [ {"time": 0.5, "function": "Footstep", "string": "left"} ]} ],
//     "layers": [ {"name": "Base Layer", "defaultState": "Idle",
//                  "states": [ {"name": "Idle", "transitions": [
//                                 {"to": "Walk", "duration": 0.25, "conditions": [ {"mode": "If", "parameter": "RUN"} ]} ]},
//                              {"name": "Walk", "motion": "Walk", "speedParameter": "Speed",
//                               "behaviours": [ {"type": "StepSound", "fields": {"volume": 0.5}} ]} ],
//                  "anyStateTransitions": [ {"to": "Idle", "conditions": [ {"mode": "If", "parameter": "Hop"} ]} ]} ] }
//
// A key is [time, value] (straight lines between keys), [time, value, inTangent, outTangent]
// (a tangent may be "step") or {"time", "value", "inTangent", "outTangent"}. Transitions default
// to no exit time, exit time 0.75, a fixed duration of 0.25 s and offset 0. Conditions: If, IfNot
// (bools and triggers), Greater, Less (floats and ints), Equals, NotEqual (ints), with "threshold".
// A state without a motion lasts one second.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace engine {

/// Kinds of animator parameter (values as in the animation vocabulary).
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string destination;    ///< state name in the same layer
    bool hasExitTime = false;   ///< wait until the source reaches exitTime
    float exitTime = 0.75f;     ///< normalised time of the source; below 1 it applies every loop
    float duration = 0.25f;     ///< blend time
    bool hasFixedDuration = true;  ///< duration in seconds, else in source lengths
    float offset = 0.0f;        ///< normalised start time of the destination
    bool canTransitionToSelf = true;  ///< any-state transitions only
    std::vector<AnimatorCondition> conditions;  ///< all must hold
};

/// A state behaviour by registered type name, with field values to set on each instance.
struct StateBehaviourSpec {
    std::string type;
    std::vector<std::pair<std::string, Variant>> fields;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<AnimationClip> motion;  ///< may be empty
    float speed = 1.0f;
    std::string speedParameter;  ///< a float parameter multiplying the speed, or empty
    std::vector<AnimatorStateTransition> transitions;
    std::vector<StateBehaviourSpec> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;  ///< the first layer always plays at weight 1
    std::string defaultState;    ///< empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class RuntimeAnimatorController : public Object {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    /// Adds a parameter (its hash is filled in).
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    /// Every clip the states use, each once.
    [[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

    /// Reads a controller from JSON text; null with a logged error naming `source` and the
    /// place in the document when it is malformed (unknown states, parameters or clips too).
    static std::shared_ptr<RuntimeAnimatorController> Parse(std::string_view json, std::string_view source);
    /// The controller in the JSON text resource at `path` ("Animators/Guest"), read once per run
    /// and shared by every animator; null (with an error) when it is missing or malformed.
    static std::shared_ptr<RuntimeAnimatorController> Load(std::string_view path);

    static constexpr const char* LOG_TAG = "[RuntimeAnimatorController] ";
};

}  // namespace engine

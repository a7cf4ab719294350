/*
 * Builds controllers from JSON and caches the finished ones by path. Load checks the cache,
 * fetches the text and passes it to Parse, which drives a Reader that fills a new controller in
 * place. Parameters and clips are read before layers, since conditions, speed parameters and
 * motions are looked up by name as each state is read; transition targets wait until their whole
 * layer is in. The first failure records a message with its place in the document, and false
 * returns carry it up to Parse, which logs it and drops the half-filled controller.
 */
#include "engine/anim/RuntimeAnimatorController.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/base/Statics.h"
#include "engine/core/ContentErrors.h"

namespace engine {

ISLE_REGISTER_TYPE(RuntimeAnimatorController, "engine.RuntimeAnimatorController") {}

// The returned reference points into the parameters vector, so a later AddParameter call can
// reallocate and leave it dangling; finish with one parameter before adding the next. Names are
// not compared here: the JSON reader checks for duplicates before it calls this.
AnimatorControllerParameter& RuntimeAnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter parameter;
    // The hash has to be taken before the next line moves the name away.
    parameter.nameHash = Animator::StringToHash(name);
    parameter.name = std::move(name);
    parameter.type = type;
    parameters.push_back(std::move(parameter));
    return parameters.back();
}

// Clips come out in order of first use. Duplicates are told apart by pointer, so two separate clip
// objects with the same name are both listed, and states without a motion are skipped.
std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end()) clips.push_back(state.motion);
        }
    }
    return clips;
}

namespace {
// The function-local static is built on first use, so it does not depend on initialisation order
// between source files. std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<RuntimeAnimatorController>, std::less<>>& LoadedControllers() {
    static std::map<std::string, std::shared_ptr<RuntimeAnimatorController>, std::less<>> controllers;
    return controllers;
}
// Drops the cache's references when the registered callback runs. A controller that someone else
// still holds by shared_ptr stays alive, but the next Load of its path builds a new one.
const bool s_registered = Statics::Register([] { LoadedControllers().clear(); });
}  // namespace

// Successes alone enter the cache, so a missing or malformed controller is read and logged again
// on each call.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Load(std::string_view path) {
    auto& loaded = LoadedControllers();
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error(std::string(LOG_TAG) + "Load: no controller resource '" + std::string(path) + "'");
        return nullptr;
    }
    std::shared_ptr<RuntimeAnimatorController> controller = Parse(*text, path);
    if (controller) loaded.emplace(std::string(path), controller);
    return controller;
}

// [SECTION] JSON -----------------------------------------------------------------------------

namespace {
using nlohmann::json;
using detail::Optional;

// State for one Parse call. It fills the caller's controller by reference, so that object must
// outlive it. The clip map serves name lookup while states are read; states share ownership of
// their clips, and a clip no state refers to dies with the Reader.
struct Reader {
    RuntimeAnimatorController& controller;
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    std::string error;

    // Returns false so that callers can report and leave in one statement. Passing error itself as
    // the text works, because the joined string is complete before it is assigned; callers use
    // this to put the location in front of a helper's message.
    bool Fail(const std::string& where, const std::string& what) {
        error = where + what;
        return false;
    }

    // The pointer goes into the parameters vector and is good until a parameter is added.
    // Conditions and states look parameters up after the whole list has been read, so it holds for
    // as long as they use it.
    const AnimatorControllerParameter* FindParameter(const std::string& name) const {
        for (const auto& p : controller.parameters) {
            if (p.name == name) return &p;
        }
        return nullptr;
    }

    bool Parameters(const json& list) {
        static const std::pair<const char*, AnimatorControllerParameterType> kTypes[] = {
            {"Float", AnimatorControllerParameterType::Float}, {"Int", AnimatorControllerParameterType::Int},
            {"Bool", AnimatorControllerParameterType::Bool}, {"Trigger", AnimatorControllerParameterType::Trigger}};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            const std::string where = "parameters[" + std::to_string(i) + "]: ";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return Fail(where, "needs a \"name\"");
            // A parameter without a type becomes a Bool. A type that is not text makes value()
            // throw, which Parse catches.
            const std::string type = p.value("type", std::string("Bool"));
            auto kind = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& k) { return type == k.first; });
            if (kind == std::end(kTypes)) return Fail(where, "unknown type '" + type + "'");
            // Conditions and speed parameters refer to parameters by name, and FindParameter stops
            // at the first match, so a second entry could not be reached.
            if (FindParameter(p["name"].get<std::string>()) != nullptr) return Fail(where, "duplicate name");
            AnimatorControllerParameter& parameter = controller.AddParameter(p["name"].get<std::string>(), kind->second);
            if (p.contains("default")) {
                const json& d = p["default"];
                if (!d.is_number() && !d.is_boolean()) return Fail(where, "'default' must be a number or true/false");
                // One number fills all three default fields whatever the parameter's type. A
                // default of 0.5 gives float 0.5, int 0 (truncated) and bool true; a default of
                // true gives 1.0, 1 and true.
                const float value = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
                parameter.defaultFloat = value;
                parameter.defaultInt = static_cast<int>(value);
                parameter.defaultBool = value != 0.0f;
            }
        }
        return true;
    }

    // Needs the parameter list to be complete, because the mode is checked against the type of the
    // parameter it names.
    bool Condition(const json& c, const std::string& where, AnimatorCondition& condition) {
        static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
        if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) return Fail(where, "needs a \"parameter\"");
        const std::string mode = c.value("mode", std::string("If"));
        auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](const auto& m) { return mode == m.first; });
        if (found == std::end(kModes)) return Fail(where, "unknown mode '" + mode + "'");
        condition.mode = found->second;
        condition.parameter = c["parameter"].get<std::string>();
        if (!Optional<float>(c, "threshold", condition.threshold, 0.0f, error)) return Fail(where, error);
        const AnimatorControllerParameter* parameter = FindParameter(condition.parameter);
        if (parameter == nullptr) return Fail(where, "unknown parameter '" + condition.parameter + "'");
        const bool flag = parameter->type == AnimatorControllerParameterType::Bool ||
                          parameter->type == AnimatorControllerParameterType::Trigger;
        const bool ordered = condition.mode == AnimatorConditionMode::Greater || condition.mode == AnimatorConditionMode::Less;
        const bool equality = condition.mode == AnimatorConditionMode::Equals || condition.mode == AnimatorConditionMode::NotEqual;
        // Bool and Trigger accept If and IfNot, Float accepts Greater and Less, and Int accepts
        // those two plus Equals and NotEqual. Equals on a Float passes the first two tests and is
        // caught by the third; If on an Int is caught by the second. As a missing mode means If, a
        // condition on a number has to spell its mode out.
        if ((flag && (ordered || equality)) || (!flag && !ordered && !equality) ||
            (equality && parameter->type != AnimatorControllerParameterType::Int)) {
            return Fail(where, "mode '" + mode + "' does not suit parameter '" + condition.parameter + "'");
        }
        return true;
    }

    // Stores the target as a bare name without checking it, since the state may stand later in the
    // same layer; Destinations resolves it afterwards.
    bool Transition(const json& t, const std::string& where, AnimatorStateTransition& transition) {
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) return Fail(where, "needs a \"to\" state");
        transition.destination = t["to"].get<std::string>();
        // The chain stops at the first value that fails to read, so the message reported belongs
        // to that field.
        if (!Optional<bool>(t, "hasExitTime", transition.hasExitTime, false, error) ||
            !Optional<float>(t, "exitTime", transition.exitTime, 0.75f, error) ||
            !Optional<float>(t, "duration", transition.duration, 0.25f, error) ||
            !Optional<bool>(t, "fixedDuration", transition.hasFixedDuration, true, error) ||
            !Optional<float>(t, "offset", transition.offset, 0.0f, error) ||
            !Optional<bool>(t, "canTransitionToSelf", transition.canTransitionToSelf, true, error)) {
            return Fail(where, error);
        }
        const json conditions = t.value("conditions", json::array());
        // Sized up front so each condition is filled in place and its reference stays good through
        // the loop. An empty list is accepted.
        transition.conditions.resize(conditions.size());
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            // The location grows at each level, as in "layers[0]: states[2]: transitions[1]:
            // conditions[0]: ". The inner call has already stored the full message, so this
            // returns plain false; another Fail would repeat the prefix.
            if (!Condition(conditions[i], where + "conditions[" + std::to_string(i) + "]: ", transition.conditions[i])) return false;
        }
        return true;
    }

    // The type name is stored as written and is not looked up here. Fields are kept in key order
    // rather than document order, because nlohmann::json sorts object keys.
    bool Behaviour(const json& b, const std::string& where, StateBehaviourSpec& spec) {
        if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) return Fail(where, "needs a \"type\"");
        spec.type = b["type"].get<std::string>();
        const json fields = b.value("fields", json::object());
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const json& v = it.value();
            Variant value;
            // The integer test must precede the general number test, which is also true for
            // integers. So 2 is stored as an int and 2.0 as a double, while null, arrays and
            // objects are refused.
            if (v.is_boolean()) value = v.get<bool>();
            else if (v.is_number_integer()) value = v.get<int>();
            else if (v.is_number()) value = v.get<double>();
            else if (v.is_string()) value = v.get<std::string>();
            else return Fail(where, "field '" + it.key() + "' must be a number, text or true/false");
            spec.fields.emplace_back(it.key(), std::move(value));
        }
        return true;
    }

    // Relies on the parameters and clips already being loaded, as it resolves both by name.
    bool State(const json& s, const std::string& where, AnimatorState& state) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return Fail(where, "needs a \"name\"");
        state.name = s["name"].get<std::string>();
        std::string motion;
        if (!Optional<std::string>(s, "motion", motion, "", error) || !Optional<std::string>(s, "tag", state.tag, "", error) ||
            !Optional<float>(s, "speed", state.speed, 1.0f, error) ||
            !Optional<std::string>(s, "speedParameter", state.speedParameter, "", error)) {
            return Fail(where, error);
        }
        // An empty motion is the same as none and leaves the pointer null. A name that matches no
        // clip is an error, so a misspelling does not pass for a state without motion.
        if (!motion.empty()) {
            auto clip = clips.find(motion);
            if (clip == clips.end()) return Fail(where, "unknown motion '" + motion + "'");
            state.motion = clip->second;
        }
        if (!state.speedParameter.empty()) {
            const AnimatorControllerParameter* p = FindParameter(state.speedParameter);
            // An Int parameter is refused too, although it is numeric.
            if (p == nullptr || p->type != AnimatorControllerParameterType::Float) {
                return Fail(where, "speedParameter '" + state.speedParameter + "' is not a float parameter");
            }
        }
        const json transitions = s.value("transitions", json::array());
        state.transitions.resize(transitions.size());
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            if (!Transition(transitions[i], where + "transitions[" + std::to_string(i) + "]: ", state.transitions[i])) return false;
        }
        const json behaviours = s.value("behaviours", json::array());
        state.behaviours.resize(behaviours.size());
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            if (!Behaviour(behaviours[i], where + "behaviours[" + std::to_string(i) + "]: ", state.behaviours[i])) return false;
        }
        return true;
    }

    // Reads the states, then the any-state transitions, and checks names last.
    bool Layer(const json& l, const std::string& where, AnimatorControllerLayer& layer) {
        if (!l.is_object()) return Fail(where, "a layer must be an object");
        if (!Optional<std::string>(l, "name", layer.name, "Base Layer", error) ||
            !Optional<float>(l, "weight", layer.defaultWeight, 1.0f, error) ||
            !Optional<std::string>(l, "defaultState", layer.defaultState, "", error)) {
            return Fail(where, error);
        }
        const json states = l.value("states", json::array());
        // An empty defaultState stands for the first state, so there has to be one.
        if (states.empty()) return Fail(where, "a layer needs at least one state");
        layer.states.resize(states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (!State(states[i], where + "states[" + std::to_string(i) + "]: ", layer.states[i])) return false;
        }
        const json any = l.value("anyStateTransitions", json::array());
        layer.anyStateTransitions.resize(any.size());
        for (std::size_t i = 0; i < any.size(); ++i) {
            if (!Transition(any[i], where + "anyStateTransitions[" + std::to_string(i) + "]: ", layer.anyStateTransitions[i])) return false;
        }
        return Destinations(layer, where);
    }

    // Runs once the layer is complete, so a transition may point forwards, backwards or to its own
    // state. Names are looked up within this layer alone; a state in another layer does not count.
    bool Destinations(const AnimatorControllerLayer& layer, const std::string& where) {
        auto known = [&](const std::string& name) {
            return std::any_of(layer.states.begin(), layer.states.end(), [&](const AnimatorState& s) { return s.name == name; });
        };
        if (!layer.defaultState.empty() && !known(layer.defaultState)) return Fail(where, "unknown defaultState '" + layer.defaultState + "'");
        for (const auto& state : layer.states) {
            // Each state matches itself once, so a count above 1 means a second state shares the
            // name and a transition to it would be ambiguous.
            if (std::count_if(layer.states.begin(), layer.states.end(), [&](const AnimatorState& s) { return s.name == state.name; }) > 1) {
                return Fail(where, "duplicate state '" + state.name + "'");
            }
            for (const auto& t : state.transitions) {
                if (!known(t.destination)) return Fail(where, "state '" + state.name + "' goes to unknown state '" + t.destination + "'");
            }
        }
        for (const auto& t : layer.anyStateTransitions) {
            if (!known(t.destination)) return Fail(where, "any state goes to unknown state '" + t.destination + "'");
        }
        return true;
    }

    // The order matters: parameters, then clips, then layers. With layers first, each motion and
    // condition would fail as unknown.
    bool Read(const json& root) {
        if (!root.is_object()) return Fail("", "a controller must be an object");
        std::string name;
        if (!Optional<std::string>(root, "name", name, "", error)) return Fail("", error);
        controller.name(name);
        if (!Parameters(root.value("parameters", json::array()))) return false;
        const json clipList = root.value("clips", json::array());
        for (std::size_t i = 0; i < clipList.size(); ++i) {
            const std::string where = "clips[" + std::to_string(i) + "]: ";
            std::shared_ptr<AnimationClip> clip = detail::ClipFromJson(clipList[i], error);
            if (!clip) return Fail(where, error);
            // States find clips by name, so an unnamed one could not be used.
            if (clip->name().empty()) return Fail(where, "a clip needs a \"name\"");
            // A repeated name replaces the earlier clip. Layers are read after this loop, so
            // states get the last one.
            clips[clip->name()] = clip;
        }
        const json layers = root.value("layers", json::array());
        if (layers.empty()) return Fail("", "a controller needs at least one layer");
        // The layers get their final size before any is read, because Layer fills each through a
        // reference.
        controller.layers.resize(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (!Layer(layers[i], "layers[" + std::to_string(i) + "]: ", controller.layers[i])) return false;
        }
        return true;
    }
};
}  // namespace

// The source text serves the log message alone. The controller is returned after a complete read
// and is otherwise released on the way out.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Parse(std::string_view text, std::string_view source) {
    auto controller = std::make_shared<RuntimeAnimatorController>();
    Reader reader{*controller, {}, {}};
    const auto fault = CheckJsonText(text);
    // The last argument turns off parse exceptions, so bad syntax yields a discarded value. When
    // CheckJsonText has already found a fault, parsing is skipped and the null root is not read.
    const json root = fault ? json(nullptr) : json::parse(text, nullptr, false);
    if (fault) {
        reader.error = "not valid JSON (" + *fault + ")";
    } else if (root.is_discarded()) {
        reader.error = "not valid JSON";
    } else {
        // The Reader does not test the shape of each value itself. Where text stands in for a
        // number, or a list is a scalar, the library's accessors throw; for example "parameters":
        // 5 has size 1, and indexing it raises a type error that is reported here.
        try {
            if (reader.Read(root)) return controller;
        } catch (const nlohmann::json::exception& e) {
            reader.error = std::string("malformed document (") + e.what() + ")";
        }
    }
    Log::Error(std::string(LOG_TAG) + "Parse: " + std::string(source) + ": " + reader.error);
    return nullptr;
}

}  // namespace engine

/*
 * Runs a controller's layered state machines on an object and writes the blended pose.
 * BuildRuntime turns the controller's names into indices and bound clips; parameter setters and
 * Play or CrossFade then only leave values and requests for the next Advance. Advance steps each
 * layer through a LayerStepper, then samples and blends the layers from the bottom up. Behaviours
 * and events called during a step may destroy the animator or set another controller, so steps
 * report whether it still lives and a controller change waits until stepping ends. The runtime
 * points into the controller's states and transitions, so those lists must stay put while it
 * exists.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

// Writing "controller" goes through the normal setter, so it binds at once on an active animator
// and waits when an update is running.
ISLE_REGISTER_TYPE(Animator, "engine.Animator") {
    // Scene data names the controller by its resource path; reading gives the controller's name.
    type.Base<Behaviour>().Field("speed", &Animator::speed).Property<std::string>(
        "controller", [](const Animator& a) { return a.runtimeAnimatorController() ? a.runtimeAnimatorController()->name() : std::string(); },
        [](Animator& a, const std::string& path) { a.runtimeAnimatorController(RuntimeAnimatorController::Load(path)); });
}

// [SECTION] Run-time data ------------------------------------------------------------------

namespace {
// What every frame's transition check reads is copied out of the controller when the
// animator binds it (as the destinations and parameters are resolved then), and the
// conditions of a layer's transitions lie in one list, so the check does not chase pointers
// into the controller or into a list of its own for every transition of every animator.
struct ConditionRun {
    int parameter;  // index into the parameters
    AnimatorConditionMode mode;
    // Equals and NotEqual cut this to an int before comparing; Greater and Less use it as it is.
    float threshold;
};

// The conditions are the range of conditionCount entries from firstCondition. Offsets are kept
// rather than pointers because the list still grows, and may move, while later transitions are
// bound.
struct TransitionRun {
    const AnimatorStateTransition* spec;
    int destination;
    bool hasExitTime;
    bool canTransitionToSelf;
    float exitTime;
    std::uint32_t firstCondition;  // into LayerRun::conditions
    std::uint32_t conditionCount;
};

// States stand in the same order as in the controller's layer, so a destination index found there
// also works here.
struct StateRun {
    const AnimatorState* spec = nullptr;
    detail::BoundClip clip;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    std::vector<TransitionRun> transitions;
    bool timed = false;  // a transition waits for an exit time
    int shortHash = 0, fullHash = 0, tagHash = 0;
    // Index into the parameters, or -1 when the state's speed has no multiplier.
    int speedParameter = -1;
    // In seconds, and above 0 at all times because times are divided by it: a state without a
    // motion, or with one of no length, counts as 1 second long.
    double length = 1.0;
};

// A layer plays `current`, fades towards `next` and holds one request in `pending`; -1 in any of
// them means none. Times are in seconds and are not wrapped at the clip's end.
struct LayerRun {
    std::string name;
    std::vector<StateRun> states;
    std::vector<TransitionRun> any;
    bool anyTimed = false;                 // an any-state transition waits for an exit time
    std::vector<ConditionRun> conditions;  // of every transition of the layer
    // Whether a transition can start depends on the current state, the parameters and, for
    // transitions with an exit time, the state's time. The last check that found none, in a
    // state without timed transitions, is remembered with the parameters' version then: until
    // either changes, checking again would find none again.
    int quietState = -1;
    std::uint64_t quietVersion = 0;
    // Stays 0, the first state, when no state has the controller's default name.
    int defaultState = 0;
    float weight = 1.0f;
    detail::ChannelMask mask;
    // Stays -1 until the first step enters the default or a requested state.
    int current = -1;
    double time = 0.0;
    bool fresh = false;  // entered since the last advance: events at 0 still due
    int next = -1;
    double nextTime = 0.0;
    bool nextFresh = false;
    double fadeElapsed = 0.0, fadeDuration = 0.0;
    // There is a single slot, so a later request made before the layer's next step replaces the
    // earlier one.
    int pending = -1;
    float pendingTime = Animator::kKeepTime;
    // Negative asks for an immediate switch; otherwise it is the fade's length as a fraction of
    // the source state's length.
    float pendingFade = -1.0f;
};

// Table-driven CRC-32 with the reflected polynomial. The table is filled on the first call and
// shared afterwards. The result depends on the text alone, so callers can compute an id once and
// keep it.
std::uint32_t Crc32(std::string_view text) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : text) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}
}  // namespace

namespace detail {
// Small and side by side: every frame's transition checks read them. Names live in the
// controller (Animator::parameters()); look-ups go by hash.
struct AnimatorParameter {
    // Look-ups compare this alone and never the name.
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float f = 0.0f;
    int i = 0;
    // Holds both a Bool's value and whether a Trigger is raised.
    bool b = false;
};

// The parameters keep the controller's order, so an index found in its list, such as a condition's
// or a speed multiplier's, is valid here too.
struct AnimatorRuntime {
    std::vector<AnimatorParameter> parameters;
    // A layer that found no transition compares this with its remembered value, so a change made
    // without raising it could go unnoticed.
    std::uint64_t parameterVersion = 0;  // counts changes of any parameter's value
    std::vector<LayerRun> layers;
    std::unique_ptr<detail::ChannelSet> channels;
    // `pose` gathers the result over the layers, `a` takes a layer's current state and `b` the
    // state it fades to. They live here so that their storage can be reused from frame to frame.
    detail::Pose defaults, pose, a, b;
    std::vector<bool> euler;  // channels blended as angles
    // Set while layers are being stepped; the controller setter then parks the new controller
    // instead of freeing the data the stepper refers to.
    bool updating = false;
    bool replaced = false;  // the controller changed during an update
    std::shared_ptr<RuntimeAnimatorController> replacement;
};
}  // namespace detail

// [SECTION] Setup ----------------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) { return static_cast<int>(Crc32(name)); }

// Accepts the bare state name as well as the layer-qualified one: "Run" and "Base.Run" both match
// state Run of layer Base.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

Animator::Animator() = default;
// Removal is repeated here so that an animator destroyed without being disabled first still leaves
// the system.
Animator::~Animator() { AnimatorSystem::Remove(*this); }

namespace {
// Creates a behaviour by its registered type name and sets its fields. The caller owns the result;
// an unknown or unsuitable type gives null and a logged error.
std::unique_ptr<StateMachineBehaviour> MakeBehaviour(const StateBehaviourSpec& spec, const std::string& state) {
    const TypeInfo* type = TypeRegistry::Find(spec.type);
    Object* object = type != nullptr && type->CanCreate() ? type->CreateObject() : nullptr;
    auto* behaviour = dynamic_cast<StateMachineBehaviour*>(object);
    if (behaviour == nullptr) {
        // The type may have created an object that is not a StateMachineBehaviour. Nothing else
        // owns it, and deleting null does nothing.
        delete object;
        Log::Error(std::string(Animator::LOG_TAG) + "Bind: state '" + state + "' names unknown behaviour type '" + spec.type + "'");
        return nullptr;
    }
    for (const auto& [field, value] : spec.fields) {
        // An unknown field is only warned about; the behaviour is still used with its other fields
        // set.
        if (!TypeRegistry::SetField(*behaviour, field, value)) {
            Log::Warning(std::string(Animator::LOG_TAG) + "Bind: behaviour '" + spec.type + "' has no field '" + field + "'");
        }
    }
    return std::unique_ptr<StateMachineBehaviour>(behaviour);
}

int ParameterIndex(const std::vector<AnimatorControllerParameter>& parameters, const std::string& name) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The transitions of `specs`, their conditions added to `conditions`.
std::vector<TransitionRun> ResolveTransitions(const std::vector<AnimatorStateTransition>& specs, const AnimatorControllerLayer& layer,
                                              const std::vector<AnimatorControllerParameter>& parameters,
                                              std::vector<ConditionRun>& conditions) {
    std::vector<TransitionRun> runs;
    for (const AnimatorStateTransition& spec : specs) {
        // Remembers where this transition's conditions begin, both for the run and for taking them
        // off again if it proves invalid.
        const auto first = static_cast<std::uint32_t>(conditions.size());
        TransitionRun run{&spec, -1, spec.hasExitTime, spec.canTransitionToSelf, spec.exitTime, first, 0};
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            if (layer.states[s].name == spec.destination) run.destination = static_cast<int>(s);
        }
        bool valid = run.destination >= 0;
        for (const AnimatorCondition& condition : spec.conditions) {
            const int parameter = ParameterIndex(parameters, condition.parameter);
            valid = valid && parameter >= 0;
            // Pushed even when the parameter was not found; the check below then removes the whole
            // group.
            conditions.push_back({parameter, condition.mode, condition.threshold});
        }
        if (!valid) {
            Log::Warning(std::string(Animator::LOG_TAG) + "Bind: a transition to '" + spec.destination +
                         "' names a state or parameter the controller lacks; it is ignored");
            // Takes back this transition's conditions so that no index of -1 stays in the list.
            // With `first` at 4 and two conditions added, the size returns from 6 to 4.
            conditions.resize(first);
            continue;
        }
        run.conditionCount = static_cast<std::uint32_t>(conditions.size()) - first;
        runs.push_back(run);
    }
    return runs;
}
}  // namespace

static std::unique_ptr<detail::AnimatorRuntime> BuildRuntime(Animator& animator, const RuntimeAnimatorController& controller);

// Replaces the controller and starts its state machines afresh. During an update the change is
// only noted, and of several the last one counts; Advance applies it once stepping ends. On an
// inactive animator no runtime is built until OnEnable.
void Animator::runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    if (_run && _run->updating) {
        _run->replaced = true;
        _run->replacement = std::move(controller);
        return;
    }
    _controller = std::move(controller);
    _run.reset();
    if (_controller && isActiveAndEnabled()) _run = BuildRuntime(*this, *_controller);
}

// Builds a new runtime at each enable, so parameters return to their defaults and each layer
// starts again from its default state.
void Animator::OnEnable() {
    if (_controller) _run = BuildRuntime(*this, *_controller);
    AnimatorSystem::Add(*this);
}

// Stops the updates but keeps the runtime, so parameters and states can still be read while
// disabled.
void Animator::OnDisable() { AnimatorSystem::Remove(*this); }

// Builds the channels, states and parameters for `controller`.
static std::unique_ptr<detail::AnimatorRuntime> BuildRuntime(Animator& animator, const RuntimeAnimatorController& controller) {
    auto run = std::make_unique<detail::AnimatorRuntime>();
    for (const AnimatorControllerParameter& spec : controller.parameters) {
        detail::AnimatorParameter& p = run->parameters.emplace_back();
        // A stored hash of 0 counts as not given, and the name is hashed instead.
        p.hash = spec.nameHash != 0 ? spec.nameHash : Animator::StringToHash(spec.name);
        p.type = spec.type;
        p.f = spec.defaultFloat;
        p.i = spec.defaultInt;
        // A trigger starts lowered whatever its default says, so no transition fires on it before
        // SetTrigger.
        p.b = spec.type != AnimatorControllerParameterType::Trigger && spec.defaultBool;
    }
    run->channels = std::make_unique<detail::ChannelSet>(animator.sceneObject());
    for (std::size_t l = 0; l < controller.layers.size(); ++l) {
        const AnimatorControllerLayer& spec = controller.layers[l];
        LayerRun& layer = run->layers.emplace_back();
        layer.name = spec.name;
        // The bottom layer has nothing to blend over, so its weight is fixed at 1 and the
        // controller's value is not used.
        layer.weight = l == 0 ? 1.0f : Mathf::Clamp01(spec.defaultWeight);
        for (std::size_t s = 0; s < spec.states.size(); ++s) {
            const AnimatorState& stateSpec = spec.states[s];
            StateRun& state = layer.states.emplace_back();
            state.spec = &stateSpec;
            state.clip = run->channels->Bind(stateSpec.motion, Animator::LOG_TAG);
            // The mask gathers what any state of the layer drives, so the layer later covers those
            // components even while the current state does not drive them all.
            detail::MarkAnimated(state.clip, layer.mask);
            state.shortHash = Animator::StringToHash(stateSpec.name);
            // The layer name and a dot are put in front, so states of one name in different layers
            // can be told apart.
            state.fullHash = Animator::StringToHash(spec.name + "." + stateSpec.name);
            state.tagHash = Animator::StringToHash(stateSpec.tag);
            state.speedParameter = stateSpec.speedParameter.empty() ? -1 : ParameterIndex(controller.parameters, stateSpec.speedParameter);
            const float length = stateSpec.motion ? stateSpec.motion->length() : 0.0f;
            state.length = length > 0.0f ? length : 1.0;
            for (const StateBehaviourSpec& b : stateSpec.behaviours) {
                // A behaviour that could not be made is left out, which keeps null out of the list
                // that Call walks.
                if (auto behaviour = MakeBehaviour(b, stateSpec.name)) state.behaviours.push_back(std::move(behaviour));
            }
            state.transitions = ResolveTransitions(stateSpec.transitions, spec, controller.parameters, layer.conditions);
            // A timed state must be checked at every step, because the passing of time alone can
            // make its transition ready.
            state.timed = std::any_of(state.transitions.begin(), state.transitions.end(), [](const TransitionRun& t) { return t.hasExitTime; });
            if (stateSpec.name == spec.defaultState) layer.defaultState = static_cast<int>(s);
        }
        layer.any = ResolveTransitions(spec.anyStateTransitions, spec, controller.parameters, layer.conditions);
        layer.anyTimed = std::any_of(layer.any.begin(), layer.any.end(), [](const TransitionRun& t) { return t.hasExitTime; });
    }
    // Read after every state of every layer is bound, since each binding may add channels.
    run->defaults = run->channels->Defaults();
    const std::size_t channels = run->defaults.size();
    // A mask made while earlier layers were bound can be shorter than the final channel list. The
    // added zeros mean that the layer leaves those channels alone, and BlendInto can index every
    // mask by channel.
    for (LayerRun& layer : run->layers) layer.mask.resize(channels, 0);
    for (const detail::Channel& channel : run->channels->channels()) run->euler.push_back(channel.kind == detail::ChannelKind::LocalEuler);
    return run;
}

// [SECTION] Parameters -----------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return _controller ? _controller->parameters : none;
}

// Finds a parameter by hash and checks its kind, giving null with a warning when either fails.
// Before a runtime exists no parameter is found.
const detail::AnimatorParameter* Animator::FindParameter(int hash, AnimatorControllerParameterType type, const char* operation,
                                                   std::string_view name) const {
    // The last parameter of the hash (the controller may repeat a name).
    const detail::AnimatorParameter* found = nullptr;
    if (_run) {
        for (auto p = _run->parameters.rbegin(); p != _run->parameters.rend(); ++p) {
            if (p->hash == hash) {
                found = &*p;
                break;
            }
        }
    }
    auto label = [&] { return name.empty() ? std::to_string(hash) : std::string(name); };
    if (found == nullptr) {
        Log::Warning(std::string(LOG_TAG) + operation + ": parameter '" + label() + "' does not exist");
        return nullptr;
    }
    // Bool and Trigger share one flag, so each may be used through the other's calls. Float and
    // Int are not converted: SetInteger on a Float parameter is refused.
    const bool flags = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
    const bool foundFlag = found->type == AnimatorControllerParameterType::Bool || found->type == AnimatorControllerParameterType::Trigger;
    if (found->type != type && !(flags && foundFlag)) {
        Log::Warning(std::string(LOG_TAG) + operation + ": parameter '" + label() + "' is a " + TypeName(found->type));
        return nullptr;
    }
    return found;
}

detail::AnimatorParameter* Animator::FindParameter(int hash, AnimatorControllerParameterType type, const char* operation,
                                             std::string_view name) {
    // Casting const away is allowed because this overload runs on a non-const animator, whose
    // runtime may be changed.
    return const_cast<detail::AnimatorParameter*>(static_cast<const Animator*>(this)->FindParameter(hash, type, operation, name));
}

// Every change of a parameter's value goes through here: the layers' remembered transition
// checks hold only while the version stays.
namespace {
// Stores the value and raises the version only if its bits differ, so setting the same value every
// frame does not make idle layers check again. Comparing bits also lets a repeated NaN count as
// unchanged, which == would not.
template <typename T>
void Assign(detail::AnimatorRuntime& run, T& parameter, T value) {
    if (std::memcmp(&parameter, &value, sizeof(T)) == 0) return;
    parameter = value;
    ++run.parameterVersion;
}
}  // namespace

// A parameter that was found implies a runtime, so `_run` can be used without another check here
// and in the other setters.
void Animator::SetBool(std::string_view name, bool value) {
    if (detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, "SetBool", name)) Assign(*_run, p->b, value);
}
void Animator::SetBool(int id, bool value) {
    if (detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Bool, "SetBool", {})) Assign(*_run, p->b, value);
}
// A missing parameter or one of another kind reads as false, after a warning. On a trigger this
// tells whether it is still raised.
bool Animator::GetBool(std::string_view name) const {
    const detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, "GetBool", name);
    return p != nullptr && p->b;
}
bool Animator::GetBool(int id) const {
    const detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Bool, "GetBool", {});
    return p != nullptr && p->b;
}
// Besides feeding conditions, a Float can be a state's speed multiplier; that is read at each
// advance, so the change takes effect at the next step.
void Animator::SetFloat(std::string_view name, float value) {
    if (detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, "SetFloat", name)) Assign(*_run, p->f, value);
}
void Animator::SetFloat(int id, float value) {
    if (detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Float, "SetFloat", {})) Assign(*_run, p->f, value);
}
float Animator::GetFloat(std::string_view name) const {
    const detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, "GetFloat", name);
    return p != nullptr ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Float, "GetFloat", {});
    return p != nullptr ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, "SetInteger", name)) Assign(*_run, p->i, value);
}
void Animator::SetInteger(int id, int value) {
    if (detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Int, "SetInteger", {})) Assign(*_run, p->i, value);
}
int Animator::GetInteger(std::string_view name) const {
    const detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, "GetInteger", name);
    return p != nullptr ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Int, "GetInteger", {});
    return p != nullptr ? p->i : 0;
}
// The trigger stays raised over frames until a transition that has it as a condition fires or
// ResetTrigger lowers it. Raising it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, "SetTrigger", name)) Assign(*_run, p->b, true);
}
void Animator::SetTrigger(int id) {
    if (detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "SetTrigger", {})) Assign(*_run, p->b, true);
}
// Withdraws a trigger that no transition has used yet.
void Animator::ResetTrigger(std::string_view name) {
    if (detail::AnimatorParameter* p = FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, "ResetTrigger", name)) Assign(*_run, p->b, false);
}
void Animator::ResetTrigger(int id) {
    if (detail::AnimatorParameter* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "ResetTrigger", {})) Assign(*_run, p->b, false);
}

// [SECTION] Layers and states ----------------------------------------------------------------

namespace {
AnimatorStateInfo InfoOf(const LayerRun& layer, int state, double time, const std::vector<detail::AnimatorParameter>* parameters);
}

// Without a runtime this is 0, so loops and range checks built on it touch no layer.
int Animator::layerCount() const { return _run ? static_cast<int>(_run->layers.size()) : 0; }

std::string Animator::GetLayerName(int layerIndex) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return {};
    return _run->layers[static_cast<std::size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (_run->layers[static_cast<std::size_t>(i)].name == layerName) return i;
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
    return _run->layers[static_cast<std::size_t>(layerIndex)].weight;
}

// Index 0 is refused along with those out of range, as the bottom layer's weight is fixed. Others
// are clamped to 0 to 1 and used at the next blend.
void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (!_run || layerIndex <= 0 || layerIndex >= layerCount()) return;
    _run->layers[static_cast<std::size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
}

// The hash may be of the bare name or of the layer-qualified one.
bool Animator::HasState(int layerIndex, int stateHash) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return false;
    for (const StateRun& state : _run->layers[static_cast<std::size_t>(layerIndex)].states) {
        if (state.shortHash == stateHash || state.fullHash == stateHash) return true;
    }
    return false;
}

bool Animator::IsInTransition(int layerIndex) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return false;
    return _run->layers[static_cast<std::size_t>(layerIndex)].next >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return {};
    const LayerRun& layer = _run->layers[static_cast<std::size_t>(layerIndex)];
    // Before the first step the layer has not entered a state, so the default state is reported at
    // time 0.
    const int state = layer.current >= 0 ? layer.current : layer.defaultState;
    return InfoOf(layer, state, layer.current >= 0 ? layer.time : 0.0, &_run->parameters);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    if (!_run || layerIndex < 0 || layerIndex >= layerCount()) return {};
    const LayerRun& layer = _run->layers[static_cast<std::size_t>(layerIndex)];
    // Without a fade in progress the result is an empty info, with no hash of a real state.
    if (layer.next < 0) return {};
    return InfoOf(layer, layer.next, layer.nextTime, &_run->parameters);
}

// The fade of -1 marks an immediate switch. It happens at the layer's next step, so a state query
// right after this call still gives the old state.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Request(stateName, layer, normalizedTime, -1.0f, "Play");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    // A negative duration is raised to 0, since below 0 would mean Play to ApplyPending.
    Request(stateName, layer, normalizedTimeOffset, std::max(0.0f, normalizedTransitionDuration), "CrossFade");
}

// Leaves a request with the first layer that has the state; a negative `layer` searches them all.
// Nothing switches here, so a call from a behaviour does not change a layer in the middle of its
// step. Layers stepped later in the same Advance still take up their request in that frame.
void Animator::Request(std::string_view stateName, int layer, float time, float fade, const char* operation) {
    const int hash = StringToHash(stateName);
    for (int l = 0; _run && l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        LayerRun& run = _run->layers[static_cast<std::size_t>(l)];
        for (std::size_t s = 0; s < run.states.size(); ++s) {
            if (run.states[s].shortHash != hash && run.states[s].fullHash != hash) continue;
            run.pending = static_cast<int>(s);
            run.pendingTime = time;
            run.pendingFade = fade;
            return;
        }
    }
    Log::Warning(std::string(LOG_TAG) + operation + ": state '" + std::string(stateName) + "' could not be found");
}

// [SECTION] Advancing ------------------------------------------------------------------------

namespace {
// The normalized time keeps counting past the end: 2.5 seconds into a state of 2 seconds gives
// 1.25, the whole part being the loops played.
AnimatorStateInfo InfoOf(const LayerRun& layer, int state, double time, const std::vector<detail::AnimatorParameter>* parameters) {
    const StateRun& s = layer.states[static_cast<std::size_t>(state)];
    AnimatorStateInfo info;
    info.length = static_cast<float>(s.length);
    info.normalizedTime = static_cast<float>(time / s.length);
    info.speed = s.spec->speed;
    info.speedMultiplier = s.speedParameter >= 0 && parameters ? (*parameters)[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    info.shortNameHash = s.shortHash;
    info.fullPathHash = s.fullHash;
    info.tagHash = s.tagHash;
    info.loop = s.spec->motion && s.spec->motion->isLooping();
    return info;
}

// One layer's step, with the owner checked after every call out to game code.
class LayerStepper {
public:
    // Holds references into the runtime, so it must not outlive one layer's step, and the runtime
    // must not be replaced meanwhile.
    LayerStepper(Animator& animator, detail::AnimatorRuntime& run, LayerRun& layer, int index)
        : _animator(animator), _self(&animator), _parameters(run.parameters), _version(run.parameterVersion), _layer(layer), _index(index) {}

    // Moves the layer on by `dt` seconds: requests first, then time and events, then the end of a
    // fade or a new transition, and updates last. False means that the animator is gone and that
    // neither the layer nor the runtime may be touched again.
    bool Step(double dt) {
        if (_layer.pending >= 0 && !ApplyPending()) return false;
        // On the first step without a request the layer enters its default state.
        if (_layer.current < 0 && !Switch(_layer.defaultState, 0.0)) return false;
        // Taken after any switch above, so the exit-time check measures only this step's advance
        // within the state now playing.
        const double before = _layer.time;
        if (!AdvanceState(_layer.current, _layer.time, _layer.fresh, dt)) return false;
        // During a fade both states advance and no transition is checked; only a request can
        // interrupt it.
        if (_layer.next >= 0) {
            if (!AdvanceState(_layer.next, _layer.nextTime, _layer.nextFresh, dt)) return false;
            _layer.fadeElapsed += dt;
            if (_layer.fadeElapsed >= _layer.fadeDuration) {
                const int from = _layer.current;
                // The target takes over with the time it has already played. The fields change
                // before OnStateExit is called, so a behaviour asking the animator finds the fade
                // finished.
                _layer.current = _layer.next;
                _layer.time = _layer.nextTime;
                _layer.next = -1;
                if (!Call(&StateMachineBehaviour::OnStateExit, from, before)) return false;
            }
        } else if (!CheckTransitions(before)) {
            return false;
        }
        // A transition started in this step has already changed the layer, so the updates go to
        // the states that play now, the source before the target.
        if (!Call(&StateMachineBehaviour::OnStateUpdate, _layer.current, _layer.time)) return false;
        return _layer.next < 0 || Call(&StateMachineBehaviour::OnStateUpdate, _layer.next, _layer.nextTime);
    }

private:
    using Hook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);

    // The reference turns false once the animator is destroyed, which also destroys the layer and
    // the parameters.
    bool Alive() const { return static_cast<bool>(_self); }

    bool Call(Hook hook, int state, double time) {
        StateRun& s = _layer.states[static_cast<std::size_t>(state)];
        for (const auto& behaviour : s.behaviours) {
            (behaviour.get()->*hook)(_animator, InfoOf(_layer, state, time, &_parameters), _index);
            // Checked after each behaviour, because the list being walked belongs to the animator
            // and goes with it.
            if (!Alive()) return false;
        }
        return true;
    }

    double Speed(int state) const {
        const StateRun& s = _layer.states[static_cast<std::size_t>(state)];
        const float multiplier = s.speedParameter >= 0 ? _parameters[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
        // The parameter is read at each advance. A state speed of 2 with a multiplier of 0.5 plays
        // at normal rate, and a negative product plays backwards.
        return static_cast<double>(s.spec->speed) * multiplier;
    }

    bool AdvanceState(int state, double& time, bool& fresh, double dt) {
        const double from = fresh ? -1e-6 : time;  // a state just entered still owes its events at 0
        // Time is stored before events fire, so a method called by an event sees the state at its
        // new time.
        time += dt * Speed(state);
        fresh = false;
        const StateRun& s = _layer.states[static_cast<std::size_t>(state)];
        if (!s.spec->motion || s.spec->motion->events().empty()) return true;  // nothing called out, nothing destroyed
        detail::FireEvents(_animator.sceneObject(), *s.spec->motion, static_cast<float>(from), static_cast<float>(time));
        return Alive();
    }

    // Replaces whatever plays with `state` at `time` seconds.
    bool Switch(int state, double time) {
        const int next = _layer.next, current = _layer.current;
        const double nextTime = _layer.nextTime, currentTime = _layer.time;
        // The layer is changed before any hook runs, so hooks that query the animator see the new
        // state. The old states and times were copied above for their exit calls.
        _layer.next = -1;
        _layer.current = state;
        _layer.time = time;
        _layer.fresh = true;
        // A switch in the middle of a fade leaves two states: the target exits first, then the
        // source, and only then is the new state entered.
        if (next >= 0 && !Call(&StateMachineBehaviour::OnStateExit, next, nextTime)) return false;
        if (current >= 0 && !Call(&StateMachineBehaviour::OnStateExit, current, currentTime)) return false;
        return Call(&StateMachineBehaviour::OnStateEnter, state, time);
    }

    // Starts a fade over `duration` seconds with the target beginning at `offset` seconds. The
    // target is entered now, while the source exits when Step ends the fade. Without a duration it
    // is a plain switch, where the source exits first.
    bool StartTransition(int destination, double duration, double offset) {
        if (duration <= 0.0) return Switch(destination, offset);
        _layer.next = destination;
        _layer.nextTime = offset;
        _layer.nextFresh = true;
        _layer.fadeElapsed = 0.0;
        _layer.fadeDuration = duration;
        return Call(&StateMachineBehaviour::OnStateEnter, destination, offset);
    }

    bool ApplyPending() {
        const int state = _layer.pending;
        const float time = _layer.pendingTime;
        const float fade = _layer.pendingFade;
        // Cleared before any hook can run, so a request made by one of them is kept for the next
        // step.
        _layer.pending = -1;
        const double length = _layer.states[static_cast<std::size_t>(state)].length;
        // The requested time is a fraction of the state's length: 0.5 in a state of 2 seconds
        // starts at 1 second. Without a time a newly entered state starts at 0.
        const double start = time == Animator::kKeepTime ? 0.0 : static_cast<double>(time) * length;
        // With nothing playing yet there is no source to fade from, so a cross-fade becomes a
        // switch.
        if (fade < 0.0f || _layer.current < 0) {
            if (time == Animator::kKeepTime && state == _layer.current && _layer.next < 0) return true;  // keeps playing
            return Switch(state, start);
        }
        if (_layer.next >= 0) {  // a blend in progress gives way: its target becomes the source
            const int from = _layer.current;
            const double fromTime = _layer.time;
            _layer.current = _layer.next;
            _layer.time = _layer.nextTime;
            _layer.next = -1;
            if (!Call(&StateMachineBehaviour::OnStateExit, from, fromTime)) return false;
        }
        // Read after the hand-over above, so an interrupted fade measures by its former target. A
        // fade of 0.25 from a state of 2 seconds lasts 0.5 seconds.
        const double sourceLength = _layer.states[static_cast<std::size_t>(_layer.current)].length;
        return StartTransition(state, fade * sourceLength, start);
    }

    // The conditions of `t`, in its layer's list.
    std::span<const ConditionRun> ConditionsOf(const TransitionRun& t) const {
        // The list no longer changes after binding, so the view stays valid.
        return {_layer.conditions.data() + t.firstCondition, t.conditionCount};
    }

    // All conditions must hold. An empty list holds too, which is why `usable` asks for an exit
    // time or at least one condition.
    bool ConditionsHold(const TransitionRun& t) const {
        for (const ConditionRun& c : ConditionsOf(t)) {
            const detail::AnimatorParameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
            const float value = p.type == AnimatorControllerParameterType::Float ? p.f : static_cast<float>(p.i);
            bool holds = false;
            switch (c.mode) {
                case AnimatorConditionMode::If: holds = p.b; break;
                case AnimatorConditionMode::IfNot: holds = !p.b; break;
                case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
                case AnimatorConditionMode::Less: holds = value < c.threshold; break;
                // The threshold is cut to a whole number, so 2.9 compares as 2.
                case AnimatorConditionMode::Equals: holds = p.i == static_cast<int>(c.threshold); break;
                case AnimatorConditionMode::NotEqual: holds = p.i != static_cast<int>(c.threshold); break;
            }
            if (!holds) return false;
        }
        return true;
    }

    // Exit times below 1 apply on every loop; from 1 up, once the time is reached.
    bool ExitTimeReached(const TransitionRun& t, double before) const {
        if (!t.hasExitTime) return true;
        const double length = _layer.states[static_cast<std::size_t>(_layer.current)].length;
        const double from = before / length;
        const double to = _layer.time / length;
        const double exit = t.exitTime;
        // Stays true on later steps, so a condition that comes to hold after the exit time can
        // still start the transition.
        if (exit >= 1.0) return to >= exit;
        // Subtracting the exit time moves each loop's exit point to a whole number, and a higher
        // floor means that one was passed. With exit 0.75, going from 1.7 to 1.8 gives floors 0
        // and 1, so it fires; from 1.8 to 1.9 both are 1. The last test refuses points crossed
        // below the first exit, such as -0.25.
        return std::floor(from - exit) < std::floor(to - exit) && to >= exit;
    }

    // Starts at most one transition: any-state ones come first, then the current state's own, each
    // in list order. `before` is the state's time ahead of this step's advance.
    bool CheckTransitions(double before) {
        const bool timed = _layer.anyTimed || _layer.states[static_cast<std::size_t>(_layer.current)].timed;
        // Neither the state nor any parameter has changed since a check that found nothing, and no
        // exit time is involved, so the answer would be the same.
        if (!timed && _layer.quietState == _layer.current && _layer.quietVersion == _version) return true;
        auto fire = [&](const TransitionRun& t) {
            for (const ConditionRun& c : ConditionsOf(t)) {
                detail::AnimatorParameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
                if (p.type == AnimatorControllerParameterType::Trigger && p.b) {
                    // A trigger is used up by the transition it starts. It is lowered before the
                    // hooks run, so one raised again in OnStateEnter is kept. The version goes up
                    // because layers stepped later may depend on it.
                    p.b = false;
                    ++_version;
                }
            }
            const double sourceLength = _layer.states[static_cast<std::size_t>(_layer.current)].length;
            // A fixed duration is in seconds, otherwise it is a fraction of the source's length:
            // 0.25 of 2 seconds is 0.5 seconds. The offset below is a fraction of the
            // destination's length instead.
            const double duration = t.spec->hasFixedDuration ? t.spec->duration : t.spec->duration * sourceLength;
            const double offset = t.spec->offset * _layer.states[static_cast<std::size_t>(t.destination)].length;
            return StartTransition(t.destination, duration, offset);
        };
        auto usable = [&](const TransitionRun& t) {
            // A transition with neither conditions nor an exit time is never taken.
            return (t.hasExitTime || t.conditionCount != 0) && ConditionsHold(t) && ExitTimeReached(t, before);
        };
        for (const TransitionRun& t : _layer.any) {
            // Without this an any-state transition whose bool stays set would restart its own
            // target at every check.
            if (t.destination == _layer.current && !t.canTransitionToSelf) continue;
            if (usable(t)) return fire(t);
        }
        for (const TransitionRun& t : _layer.states[static_cast<std::size_t>(_layer.current)].transitions) {
            if (usable(t)) return fire(t);
        }
        // Reached only when nothing fired. A state with timed transitions is not remembered, since
        // its answer can change with time alone.
        if (!timed) {
            _layer.quietState = _layer.current;
            _layer.quietVersion = _version;
        }
        return true;
    }

    Animator& _animator;
    // Follows the animator's lifetime, which the plain reference above cannot show.
    Ref<Animator> _self;
    std::vector<detail::AnimatorParameter>& _parameters;
    std::uint64_t& _version;  // of the parameters' values
    LayerRun& _layer;
    int _index;
};

// Angles need their own blend because they wrap: a plain mix of 350 and 10 degrees at half weight
// would give 180, facing the opposite way.
float Blend(float a, float b, float w, bool angle) { return angle ? Mathf::LerpAngle(a, b, w) : a + (b - a) * w; }

// Mixes `from` into `into` by `w`, component by component. Bit k of a channel's mask stands for
// component k, so 0x05 touches only the first and third; without a mask all four are mixed. Both
// poses, the mask and `euler` must cover the same channels.
void BlendInto(detail::Pose& into, const detail::Pose& from, float w, const detail::ChannelMask* mask,
               const std::vector<bool>& euler) {
    for (std::size_t c = 0; c < into.size(); ++c) {
        const std::uint8_t bits = mask != nullptr ? (*mask)[c] : 0x0F;
        for (int k = 0; k < 4; ++k) {
            if ((bits & (1u << k)) != 0) into[c][k] = Blend(into[c][k], from[c][k], w, euler[c]);
        }
    }
}
}  // namespace

// Steps all layers by `deltaTime` and then writes one blended pose. Without a controller or a
// runtime it does nothing.
void Animator::Advance(float deltaTime) {
    if (!_controller || !_run) return;
    // Outlives the calls below and tells whether this object still exists after them.
    Ref<Animator> self(this);
    detail::AnimatorRuntime& run = *_run;
    run.updating = true;
    // The animator's own speed scales every layer. At 0 the states stand still, but transitions on
    // conditions and update hooks still run.
    const double dt = static_cast<double>(deltaTime) * speed;
    for (std::size_t l = 0; l < run.layers.size(); ++l) {
        LayerStepper stepper(*this, run, run.layers[l], static_cast<int>(l));
        if (!stepper.Step(dt)) {
            // `run` belonged to this object, so not even the `updating` flag may be reset.
            if (!self) return;  // destroyed by a state behaviour or an event
            break;
        }
        // The remaining layers belong to a controller that is about to go, so they are not
        // stepped.
        if (run.replaced) break;
    }
    // Must come before the setter call below, which would otherwise only park the controller
    // again.
    run.updating = false;
    if (run.replaced) {
        // The replacement is moved out before the setter frees the runtime that holds it. `run`
        // dangles afterwards, hence the return; no pose is written in this frame.
        runtimeAnimatorController(std::move(run.replacement));
        return;
    }
    // Blend each layer over the ones below and write the result.
    run.pose = run.defaults;
    for (std::size_t l = 0; l < run.layers.size(); ++l) {
        const LayerRun& layer = run.layers[l];
        if (layer.current < 0) continue;
        // Sampling starts from the pose of the layers below, so channels that the clip does not
        // drive keep their values.
        run.a = run.pose;
        detail::Sample(layer.states[static_cast<std::size_t>(layer.current)].clip, static_cast<float>(layer.time), run.a);
        if (layer.next >= 0) {
            // The target also starts from the pose below and not from `a`, so channels that only
            // the source drives fade back to what lies beneath.
            run.b = run.pose;
            detail::Sample(layer.states[static_cast<std::size_t>(layer.next)].clip, static_cast<float>(layer.nextTime), run.b);
            // The fade's progress from 0 to 1: 0.1 of 0.4 seconds gives the target a weight of
            // 0.25.
            const float w = layer.fadeDuration > 0.0 ? static_cast<float>(std::min(1.0, layer.fadeElapsed / layer.fadeDuration)) : 1.0f;
            BlendInto(run.a, run.b, w, nullptr, run.euler);
        }
        // The mask keeps the layer off components that none of its states drive. Where lower
        // layers give 2 and this one 4, a weight of 0.5 yields 3.
        BlendInto(run.pose, run.a, l == 0 ? 1.0f : layer.weight, &layer.mask, run.euler);
    }
    // Written once after all layers, so the object gets only the final mix and not the steps
    // between.
    run.channels->Write(run.pose);
}

}  // namespace engine

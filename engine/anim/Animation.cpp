/*
 * Plays named clips on an object tree. AddClip keeps one state per name; Play enables one state,
 * rewinds it and shows its start pose; Advance moves the enabled states on, samples each over the
 * bound defaults, writes the pose and then fires events. The states share one ChannelSet, made by
 * the first Bind, so Bind has to run before a pose is taken from it. OnEnable and OnDisable join
 * and leave AnimatorSystem without changing which states are enabled, except that OnEnable may
 * start the default clip.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(Animation, "engine.Animation") {
    // Scene data lists clips by resource path; each plays under its own name.
    type.Base<Behaviour>()
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property<std::vector<std::string>>(
            "clips", [](const Animation&) { return std::vector<std::string>(); },
            [](Animation& a, const std::vector<std::string>& paths) {
                for (const std::string& path : paths) {
                    if (auto clip = AnimationClip::Load(path)) a.AddClip(clip, clip->name());
                }
            });
}

float AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? time / l : 0.0f;
}

void AnimationState::normalizedTime(float value) { time = value * length(); }

// Constructor and destructor are defined here because the unique_ptr members point to types the
// header only declares.
Animation::Animation() = default;
Animation::~Animation() { AnimatorSystem::Remove(*this); }

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string_view name) {
    if (!clip) return;
    AnimationState* state = Find(name);
    if (state == nullptr) {
        _states.push_back(std::make_unique<AnimationState>());
        state = _states.back().get();
        state->_name = std::string(name);
    }
    state->_clip = std::move(clip);
    // The old binding points at the replaced clip's curves, so Bind has to build a new one on next
    // use. Time, speed and enabled carry over.
    state->_bound.reset();
    if (!_default) _default = state->_clip;
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_states, [&](const std::unique_ptr<AnimationState>& s) { return s->_name == name; });
}

AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& state : _states) {
        if (state->_name == name) return state.get();
    }
    return nullptr;
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

bool Animation::Play(std::string_view name) {
    AnimationState* state = Find(name);
    if (state == nullptr) {
        Log::Warning(std::string(LOG_TAG) + "Play: '" + this->name() + "' has no clip named '" + std::string(name) + "'");
        return false;
    }
    for (const auto& other : _states) other->enabled = false;
    state->enabled = true;
    state->time = 0.0f;
    Bind(*state);
    // The first frame shows the start pose at once and owes the events at 0.
    detail::Pose pose = _channels->Defaults();
    detail::Sample(*state->_bound, 0.0f, pose);
    _channels->Write(pose);
    // FireEvents covers (from, to], so 0 to 0 would fire nothing. Starting just below 0 lets in
    // events at 0, and the next Advance starts from 0 and does not repeat them.
    detail::FireEvents(sceneObject(), *state->_clip, -1e-6f, 0.0f);
    return true;
}

bool Animation::Play() {
    for (const auto& state : _states) {
        // The default is matched by clip, not by name; if no state holds it, nothing plays and the
        // result is false.
        if (state->_clip == _default) return Play(state->_name);
    }
    return false;
}

void Animation::Stop() {
    for (const auto& state : _states) state->enabled = false;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = Find(name)) state->enabled = false;
}

bool Animation::isPlaying() const {
    for (const auto& state : _states) {
        if (state->enabled) return true;
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = Find(name);
    return state != nullptr && state->enabled;
}

void Animation::Bind(AnimationState& state) {
    if (!_channels) _channels = std::make_unique<detail::ChannelSet>(sceneObject());
    if (!state._bound) state._bound = std::make_unique<detail::BoundClip>(_channels->Bind(state._clip, LOG_TAG));
}

void Animation::OnEnable() {
    AnimatorSystem::Add(*this);
    // A state left enabled when the component was disabled goes on from its old time instead of
    // restarting.
    if (playAutomatically && _default && !isPlaying()) Play();
}

void Animation::OnDisable() { AnimatorSystem::Remove(*this); }

void Animation::Advance(float deltaTime) {
    Ref<Animation> self(this);
    for (std::size_t i = 0; i < _states.size(); ++i) {
        AnimationState& state = *_states[i];
        if (!state.enabled || !state._clip) continue;
        Bind(state);
        const AnimationClip& clip = *state._clip;
        // The state's mode wins, then the clip's; Default in both plays as Once.
        const WrapMode mode = state.wrapMode == WrapMode::Default ? clip.wrapMode : state.wrapMode;
        const float from = state.time;
        state.time += deltaTime * state.speed;
        const bool once = mode == WrapMode::Once || mode == WrapMode::Default;
        const float length = clip.length();
        // With length 2, a step from 1.9 to 2.15 stops at 2, so the last pose is sampled and
        // events at 2 fire.
        if (once && state.time >= length) state.time = length;
        const WrapMode sampling = mode == WrapMode::Default ? WrapMode::Once : mode;
        detail::Pose pose = _channels->Defaults();
        detail::Sample(*state._bound, state.time, pose, sampling);
        _channels->Write(pose);
        detail::FireEvents(sceneObject(), clip, from, state.time, sampling);
        // An event may have destroyed this component, in which case its states are gone too.
        if (!self) return;
        // Time is read again after the events: if one of them restarted this clip with Play, time
        // is back at 0 and the state stays enabled.
        if (once && state.time >= length) state.enabled = false;
    }
}

}  // namespace engine

#pragma once
// The clip player: plays named clips on its object and children, one at a time. Clips advance
// in the Animation phase and call their events; a clip that plays Once stops on its last pose.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

namespace detail {
class ChannelSet;
struct BoundClip;
}  // namespace detail

/// One clip of an Animation and how it is playing.
class AnimationState {
public:
    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    /// Playback rate; negative plays backwards. [Usual: 1]
    float speed = 1.0f;
    /// Seconds into the clip (grows past the length when looping).
    float time = 0.0f;
    /// How the clip plays past its end; Default uses the clip's own mode.
    WrapMode wrapMode = WrapMode::Default;
    /// True while it plays.
    bool enabled = false;
    [[nodiscard]] float length() const { return _clip ? _clip->length() : 0.0f; }
    /// time / length.
    [[nodiscard]] float normalizedTime() const;
    void normalizedTime(float value);

private:
    friend class Animation;
    std::string _name;
    std::shared_ptr<AnimationClip> _clip;
    std::unique_ptr<detail::BoundClip> _bound;
};

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    /// Adds `clip` under `name` (replacing a clip of that name).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string_view name);
    void RemoveClip(std::string_view name);
    [[nodiscard]] int GetClipCount() const { return static_cast<int>(_states.size()); }
    /// The clip Play() plays and playAutomatically starts; the first added by default.
    [[nodiscard]] std::shared_ptr<AnimationClip> clip() const { return _default; }
    void clip(std::shared_ptr<AnimationClip> value) { _default = std::move(value); }
    /// Plays the default clip when the component is enabled. [Usual: true]
    bool playAutomatically = true;

    /// Plays the named clip from its start, stopping the others; false when there is none.
    bool Play(std::string_view name);
    bool Play();
    void Stop();
    void Stop(std::string_view name);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    /// The state of a clip by name; null when there is none.
    [[nodiscard]] AnimationState* operator[](std::string_view name);

    /// Advances by `deltaTime` seconds now (the engine does this every frame).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* LOG_TAG = "[Animation] ";

private:
    AnimationState* Find(std::string_view name) const;
    void Bind(AnimationState& state);
    std::vector<std::unique_ptr<AnimationState>> _states;
    std::shared_ptr<AnimationClip> _default;
    std::unique_ptr<detail::ChannelSet> _channels;
    std::size_t _listIndex = static_cast<std::size_t>(-1);
    friend class AnimatorSystem;
};

}  // namespace engine

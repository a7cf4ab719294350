#pragma once
// Engine-internal: what clips write to. A channel set holds the animated properties of one
// object tree, each as up to four floats with the value it had when it was bound; clips are
// bound to a channel set once and then sampled into poses (one Vector4 per channel).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine::detail {

enum class ChannelKind : std::uint8_t { LocalPosition, LocalEuler, LocalScale, Active, Custom };

struct Channel {
    ChannelKind kind = ChannelKind::Custom;
    Ref<SceneObject> object;
    AnimationProperties::Accessor accessor;  ///< Custom only
    Vector4 defaults;
    // LocalEuler: the angles last turned into a rotation and that rotation. Most parts hold an
    // angle for many frames (the defaults, or a clip's flat stretch).
    Vector4 convertedEuler;
    Quaternion convertedRotation;
    bool converted = false;
};

/// Per channel, the components (bits 0..3) a clip or layer animates.
using ChannelMask = std::vector<std::uint8_t>;
using Pose = std::vector<Vector4>;

struct BoundCurve {
    const AnimationCurve* curve;
    int channel;
    int component;
};

struct BoundClip {
    std::shared_ptr<AnimationClip> clip;
    std::vector<BoundCurve> curves;
};

class ChannelSet {
public:
    explicit ChannelSet(SceneObject& root) : _root(&root) {}

    /// Binds every curve of `clip`; curves whose target can't be found are skipped with a
    /// warning naming `owner`.
    BoundClip Bind(const std::shared_ptr<AnimationClip>& clip, std::string_view owner);
    [[nodiscard]] const std::vector<Channel>& channels() const { return _channels; }
    /// A pose of every channel's bound value.
    [[nodiscard]] Pose Defaults() const;
    /// Writes `pose` to the targets (channels whose object is gone are skipped).
    void Write(const Pose& pose);

private:
    int ChannelFor(const std::string& path, std::string_view property, int& component);
    Ref<SceneObject> _root;
    std::vector<Channel> _channels;
    std::unordered_map<std::string, int> _byKey;
};

/// Overwrites the components `clip` animates with its values at `time`, wrapping the time by
/// `mode` (Default: the clip's own).
void Sample(const BoundClip& clip, float time, Pose& pose, WrapMode mode = WrapMode::Default);
/// Marks the components `clip` animates.
void MarkAnimated(const BoundClip& clip, ChannelMask& mask);
/// Clip time for a playhead at `time` seconds, wrapped by `mode` (Default: the clip's own).
[[nodiscard]] float ClipTime(const AnimationClip& clip, float time, WrapMode mode = WrapMode::Default);
/// Calls the events of `clip` whose times lie in (from, to] on an unwrapped timeline (looping
/// and ping-pong clips repeat their events every length); `from` below 0 includes events at 0.
void FireEvents(SceneObject& target, const AnimationClip& clip, float from, float to, WrapMode mode = WrapMode::Default);
/// Calls `event` on every behaviour of `target` that registered a method of its name; logs an
/// error when none did.
void SendAnimationEvent(SceneObject& target, const AnimationEvent& event, const std::string& clipName);

}  // namespace engine::detail

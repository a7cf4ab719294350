#pragma once
// Our mixer: a tree of groups (Master at the root, e.g. Master -> Music, SFX -> GUI, Game),
// each with a volume in decibels, and parameters exposed by name that set a group's volume.
// A source sent to a group is heard at the product of the gains of the group and all its
// ancestors. -80 dB and below is silence.
//
// A mixer description (assets/sounds/<name>.mixer.json):
//     {"groups": {"name": "Master", "volume": 0, "children": [{"name": "SFX", "children": [...]}]},
//      "exposed": {"MasterVolume": "Master", "SFXGUIVolume": "Master/SFX/GUI"}}
//
// Scene data names a mixer as {"asset": "Main"} and a group as {"asset": "Main:SFX/Game"}.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup() = default;

    [[nodiscard]] AudioMixer* audioMixer() const { return _mixer; }
    [[nodiscard]] AudioMixerGroup* parent() const { return _parent; }
    [[nodiscard]] const std::vector<AudioMixerGroup*>& children() const { return _children; }
    /// "Master/SFX/GUI".
    [[nodiscard]] std::string path() const;
    /// The group's own volume now: its exposed parameter's value when set, else the authored one. [Units: dB]
    [[nodiscard]] float volume() const { return _volume; }
    /// Linear gain of this group times that of every ancestor.
    [[nodiscard]] float gain() const;

private:
    friend class AudioMixer;
    AudioMixer* _mixer = nullptr;
    AudioMixerGroup* _parent = nullptr;
    std::vector<AudioMixerGroup*> _children;
    float _authored = 0.0f;
    float _volume = 0.0f;
};

class AudioMixer : public Object {
public:
    static constexpr const char* LOG_TAG = "[AudioMixer] ";
    /// Silence. [Units: dB]
    static constexpr float kMinDb = -80.0f;
    /// Loudest setting. [Units: dB]
    static constexpr float kMaxDb = 20.0f;

    AudioMixer() = default;

    /// A new mixer with a single "Master" group; kept by the audio module until the statics reset.
    static AudioMixer* Create(std::string_view name);
    /// The mixer described at assets/sounds/<path>.mixer.json, loaded once per path; null
    /// when missing (quietly) or malformed (with an error naming the file).
    static AudioMixer* Load(std::string_view path);
    /// The one group matching `groupPath` in the mixer at `mixerPath`, written
    /// "<mixerPath>:<groupPath>" ("Main:SFX/Game"); null when the mixer is missing or the
    /// group path matches no group or several. Scene data names groups this way.
    static AudioMixerGroup* LoadGroup(std::string_view path);
    /// A mixer from a description (see the top of this file); null with an error naming `source`.
    static AudioMixer* FromJson(std::string_view name, std::string_view json, std::string_view source);

    [[nodiscard]] AudioMixerGroup* master() const { return _groups.front().get(); }
    /// Adds a group under `parent` with its authored volume in dB.
    AudioMixerGroup* AddGroup(std::string_view name, AudioMixerGroup& parent, float volumeDb = 0.0f);
    /// Groups whose path is `subPath` or ends with "/" + `subPath` ("SFX/GUI", "Master").
    [[nodiscard]] std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    /// Exposes the volume of `group` as parameter `name` (replacing an earlier use of the name).
    void ExposeVolume(std::string_view name, AudioMixerGroup& group);

    /// Sets exposed parameter `name` to `valueDb` (clamped to -80..20); false when not exposed.
    bool SetFloat(std::string_view name, float valueDb);
    /// The current value of `name` into `valueDb`; false (value untouched) when not exposed.
    bool GetFloat(std::string_view name, float& valueDb) const;
    /// Returns `name` to the group's authored volume; false when not exposed.
    bool ClearFloat(std::string_view name);

    /// 10^(dB / 20), and 0 at or below -80 dB.
    static float DecibelsToGain(float decibels);

private:
    AudioMixerGroup* Exposed(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> _exposed;
};

}  // namespace engine

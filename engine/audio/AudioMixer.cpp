/*
 * Builds trees of volume groups from JSON or from calls, and answers lookups by path and by
 * exposed name. Load reads a description once per path and hands it to FromJson, which creates the
 * mixer, adds groups from the root down and then resolves the exposed names, which need the
 * finished tree. The mixer owns its groups in one flat list, while parent, child and exposed links
 * are plain pointers into it. Volumes stay in decibels and become linear only when gain() is asked
 * for.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/ContentErrors.h"

namespace engine {

ISLE_REGISTER_TYPE(AudioMixer, "engine.AudioMixer") {}
ISLE_REGISTER_TYPE(AudioMixerGroup, "engine.AudioMixerGroup") {}

// Resources::Load and {"asset": ...} in scene data: "Main" for a mixer, "Main:SFX/Game" for a group.
[[maybe_unused]] static const bool s_mixerLoader =
    Resources::RegisterLoader(typeid(AudioMixer), [](std::string_view path) -> Object* { return AudioMixer::Load(path); });
[[maybe_unused]] static const bool s_groupLoader = Resources::RegisterLoader(
    typeid(AudioMixerGroup), [](std::string_view path) -> Object* { return AudioMixer::LoadGroup(path); });

namespace {
using Json = nlohmann::json;

struct Failure {
    std::string what;
};

// Adds the groups depth first, each parent before its children, since AddGroup needs a live
// parent. A node without "children" is a leaf. Faults are thrown as Failure and turned into a log
// line by FromJson.
void AddChildren(AudioMixer& mixer, AudioMixerGroup& parent, const Json& node) {
    if (!node.contains("children")) return;
    if (!node["children"].is_array()) throw Failure{"\"children\" of " + parent.path() + " is not a list"};
    for (const Json& child : node["children"]) {
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string())
            throw Failure{"a group under " + parent.path() + " has no name"};
        // A missing volume means 0 dB, which is unchanged loudness. A volume that is not a number
        // makes the JSON library throw, and FromJson catches that too.
        const float volume = child.value("volume", 0.0f);
        AddChildren(mixer, *mixer.AddGroup(child["name"].get<std::string>(), parent, volume), child);
    }
}
}  // namespace

// Recurses up to the root, so the result follows the current names and nothing is cached.
std::string AudioMixerGroup::path() const { return _parent ? _parent->path() + "/" + name() : name(); }

// Multiplies linear gains up the tree, which equals adding decibels, except that one group at or
// below kMinDb silences everything beneath it. A group at -20 dB under a Master at -20 dB gives
// 0.1 * 0.1 = 0.01.
float AudioMixerGroup::gain() const {
    float gain = AudioMixer::DecibelsToGain(_volume);
    for (const AudioMixerGroup* g = _parent; g != nullptr; g = g->_parent) gain *= AudioMixer::DecibelsToGain(g->_volume);
    return gain;
}

AudioMixer* AudioMixer::Create(std::string_view name) {
    auto mixer = std::make_unique<AudioMixer>();
    mixer->name(name);
    auto master = std::make_unique<AudioMixerGroup>();
    master->name("Master");
    master->_mixer = mixer.get();
    // Master must be the first entry, because master() returns the front of this list.
    mixer->_groups.push_back(std::move(master));
    // The pointer is taken before the move, which leaves the local unique_ptr empty.
    AudioMixer* raw = mixer.get();
    audio_internal::System().mixers.push_back(std::move(mixer));
    return raw;
}

AudioMixer* AudioMixer::FromJson(std::string_view name, std::string_view json, std::string_view source) {
    if (const auto fault = CheckJsonText(json)) {
        Log::Error(std::string(LOG_TAG) + "FromJson: " + std::string(source) + ": invalid JSON: " + *fault);
        return nullptr;
    }
    try {
        const Json root = Json::parse(json);
        if (!root.is_object() || !root.contains("groups") || !root["groups"].is_object()) throw Failure{"no \"groups\" object"};
        const Json& master = root["groups"];
        if (master.value("name", std::string("Master")) != "Master") throw Failure{"the root group must be \"Master\""};
        AudioMixer* mixer = Create(name);
        mixer->master()->_authored = mixer->master()->_volume = master.value("volume", 0.0f);
        AddChildren(*mixer, *mixer->master(), master);
        if (root.contains("exposed")) {
            if (!root["exposed"].is_object()) throw Failure{"\"exposed\" is not an object"};
            for (const auto& [parameter, path] : root["exposed"].items()) {
                // A path that is not a string yields an empty list, so it fails the same test as a
                // path matching no group or several.
                const auto groups = path.is_string() ? mixer->FindMatchingGroups(path.get<std::string>()) : std::vector<AudioMixerGroup*>{};
                if (groups.size() != 1) throw Failure{"exposed parameter " + parameter + " names no single group"};
                mixer->ExposeVolume(parameter, *groups.front());
            }
        }
        return mixer;
    } catch (const Json::exception& e) {
        Log::Error(std::string(LOG_TAG) + "FromJson: " + std::string(source) + ": invalid JSON: " + e.what());
    } catch (const Failure& f) {
        Log::Error(std::string(LOG_TAG) + "FromJson: " + std::string(source) + ": " + f.what);
    }
    return nullptr;
}

AudioMixer* AudioMixer::Load(std::string_view path) {
    auto& system = audio_internal::System();
    // Later loads of a path share one mixer, so a volume set through one user is heard by all of
    // them.
    if (auto it = system.mixersByPath.find(path); it != system.mixersByPath.end()) return it->second;
    const std::filesystem::path file = std::filesystem::path(Application::dataPath()) / "sounds" / (std::string(path) + ".mixer.json");
    std::ifstream in(file);
    // A missing file is not remembered, so a later call looks for it again.
    if (!in) return nullptr;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two stems are needed to strip both extensions: "Main.mixer.json" becomes "Main.mixer", then
    // "Main".
    AudioMixer* mixer = FromJson(file.stem().stem().string(), text, file.string());
    if (mixer) system.mixersByPath.emplace(std::string(path), mixer);
    return mixer;
}

// Splits at the first colon: "Main:SFX/Game" loads "Main" and searches it for "SFX/Game". Text
// without a colon cannot name a group and gives null.
AudioMixerGroup* AudioMixer::LoadGroup(std::string_view path) {
    const std::size_t colon = path.find(':');
    if (colon == std::string_view::npos) return nullptr;
    AudioMixer* mixer = Load(path.substr(0, colon));
    if (mixer == nullptr) return nullptr;
    const auto groups = mixer->FindMatchingGroups(path.substr(colon + 1));
    return groups.size() == 1 ? groups.front() : nullptr;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view name, AudioMixerGroup& parent, float volumeDb) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->name(name);
    group->_mixer = this;
    group->_parent = &parent;
    group->_authored = group->_volume = std::clamp(volumeDb, kMinDb, kMaxDb);
    parent._children.push_back(group.get());
    _groups.push_back(std::move(group));
    // The returned pointer stays valid as more groups are added, because growing the vector moves
    // the unique_ptrs and not the groups they own.
    return _groups.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (const auto& group : _groups) {
        const std::string path = group->path();
        const bool whole = path == subPath;
        // The character before the tail must be a slash, so only whole path segments match: "GUI"
        // finds "Master/SFX/GUI" but "UI" does not. The size test comes first to keep the
        // subtraction from wrapping below zero.
        const bool tail = path.size() > subPath.size() && path.compare(path.size() - subPath.size(), subPath.size(), subPath) == 0 &&
                          path[path.size() - subPath.size() - 1] == '/';
        if (whole || tail) found.push_back(group.get());
    }
    return found;
}

void AudioMixer::ExposeVolume(std::string_view name, AudioMixerGroup& group) { _exposed[std::string(name)] = &group; }

AudioMixerGroup* AudioMixer::Exposed(std::string_view name) const {
    auto it = _exposed.find(name);
    return it == _exposed.end() ? nullptr : it->second;
}

bool AudioMixer::SetFloat(std::string_view name, float valueDb) {
    AudioMixerGroup* group = Exposed(name);
    if (!group) return false;
    // NaN leaves the volume as it was, yet the call still returns true because the parameter
    // exists. _authored is untouched, which is what lets ClearFloat go back to it.
    group->_volume = std::isnan(valueDb) ? group->_volume : std::clamp(valueDb, kMinDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& valueDb) const {
    const AudioMixerGroup* group = Exposed(name);
    if (!group) return false;
    valueDb = group->_volume;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    AudioMixerGroup* group = Exposed(name);
    if (!group) return false;
    group->_volume = group->_authored;
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula alone would give 0.0001 at -80 dB, so the floor is cut to true silence. Above
    // it, -20 dB gives 0.1, 0 dB gives 1 and 20 dB gives 10.
    if (decibels <= kMinDb) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine

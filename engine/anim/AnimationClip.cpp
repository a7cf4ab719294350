/*
 * Holds a clip's curves and events and builds clips from JSON. Load looks in a cache by path; on a
 * miss it reads the text and passes it to Parse, which checks it and has ClipFromJson build the
 * clip through the Read helpers. These report failure by their return value and an error string,
 * which gains its position on the way up and is logged once by Parse. Failed loads are not cached,
 * so the next call tries again. SetCurve keeps one curve per path and property, and AddEvent keeps
 * events in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimationJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/base/Statics.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ContentErrors.h"

namespace engine {

float AnimationClip::length() const {
    // A stored length of 0 or more wins, even when keys run past it; a negative one, such as the
    // -1 ClipFromJson starts with, means it is worked out. Keys ending at 1.5 and an event at 2
    // give 2.
    if (_length >= 0.0f) return _length;
    float last = 0.0f;
    for (const CurveBinding& binding : _curves) {
        // back() is the latest key only when the keys are in time order, as ReadKeys leaves them.
        if (!binding.curve.keys().empty()) last = std::max(last, binding.curve.keys().back().time);
    }
    for (const AnimationEvent& event : _events) last = std::max(last, event.time);
    return last;
}

void AnimationClip::SetCurve(std::string path, std::string propertyName, AnimationCurve curve) {
    for (CurveBinding& binding : _curves) {
        if (binding.path == path && binding.propertyName == propertyName) {
            // A second curve for the same path and property replaces the first in place, so when a
            // document repeats a pair its last entry counts.
            binding.curve = std::move(curve);
            return;
        }
    }
    _curves.push_back({std::move(path), std::move(propertyName), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places the new event after those with an equal time, so events at one time are
    // sent in the order they were added.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    // A throwaway binding: sampling by hand is for tools and tests, not per-frame use.
    std::shared_ptr<AnimationClip> self(std::shared_ptr<AnimationClip>(), const_cast<AnimationClip*>(this));
    detail::ChannelSet channels(root);
    // self owns nothing and only gives Bind the pointer type it takes; that is enough because
    // bound and channels end with this call. The set is new, so its defaults are the object's
    // present values and writing them leaves parts without curves as they were.
    const detail::BoundClip bound = channels.Bind(self, LOG_TAG);
    detail::Pose pose = channels.Defaults();
    detail::Sample(bound, time, pose);
    channels.Write(pose);
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, std::string_view source) {
    const auto fault = CheckJsonText(json);
    // With exceptions turned off, parse returns a discarded value for bad text. Text that
    // CheckJsonText faults never reaches the parser.
    nlohmann::json value = fault ? nlohmann::json(nullptr) : nlohmann::json::parse(json, nullptr, false);
    std::string error;
    std::shared_ptr<AnimationClip> clip;
    if (fault) {
        error = "not valid JSON (" + *fault + ")";
    } else if (value.is_discarded()) {
        error = "not valid JSON";
    } else {
        try {
            // JSON access and conversions can throw on an unexpected type; catching that here
            // turns it into a logged error and a null result.
            clip = detail::ClipFromJson(value, error);
        } catch (const nlohmann::json::exception& e) {
            error = std::string("malformed document (") + e.what() + ")";
        }
    }
    if (!clip) Log::Error(std::string(LOG_TAG) + "Parse: " + std::string(source) + ": " + error);
    return clip;
}

namespace {
std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& LoadedClips() {
    // A function static is built on first use, so it does not depend on the order in which globals
    // start up. std::less<> lets find take a string_view without making a string.
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    return clips;
}
// The callback empties the cache. Clips still held elsewhere live on through their shared_ptr, and
// a later Load of the same path makes a new object.
const bool s_registered = Statics::Register([] { LoadedClips().clear(); });
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path) {
    auto& loaded = LoadedClips();
    // Callers of one path share one clip object while it is cached, so a change made through one
    // of them shows for the others.
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error(std::string(LOG_TAG) + "Load: no clip resource '" + std::string(path) + "'");
        return nullptr;
    }
    std::shared_ptr<AnimationClip> clip = Parse(*text, path);
    if (clip) loaded.emplace(std::string(path), clip);
    return clip;
}

// [SECTION] JSON -----------------------------------------------------------------------------

namespace detail {

namespace {
bool ReadTangent(const nlohmann::json& value, float& out) {
    if (value.is_number()) {
        out = value.get<float>();
        return true;
    }
    if (value.is_string() && value.get<std::string>() == "step") {
        out = AnimationCurve::kStepTangent;
        return true;
    }
    return false;
}

// A key is [time, value], [time, value, in, out] or {"time", "value", "inTangent", "outTangent"};
// keys without tangents get straight lines to their neighbours.
bool ReadKeys(const nlohmann::json& keys, AnimationCurve& curve, std::string& error) {
    if (!keys.is_array()) {
        error = "keys: expected a list";
        return false;
    }
    std::vector<Keyframe> frames;
    std::vector<bool> hasTangents;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const nlohmann::json& key = keys[i];
        Keyframe frame;
        bool tangents = false;
        bool ok = false;
        if (key.is_array() && (key.size() == 2 || key.size() == 4) && key[0].is_number() && key[1].is_number()) {
            frame.time = key[0].get<float>();
            frame.value = key[1].get<float>();
            tangents = key.size() == 4;
            ok = !tangents || (ReadTangent(key[2], frame.inTangent) && ReadTangent(key[3], frame.outTangent));
        } else if (key.is_object() && key.contains("time") && key.contains("value") && key["time"].is_number() &&
                   key["value"].is_number()) {
            frame.time = key["time"].get<float>();
            frame.value = key["value"].get<float>();
            // One tangent is enough to turn off the straight-line fill below; the one left out
            // keeps Keyframe's initial value.
            tangents = key.contains("inTangent") || key.contains("outTangent");
            ok = (!key.contains("inTangent") || ReadTangent(key["inTangent"], frame.inTangent)) &&
                 (!key.contains("outTangent") || ReadTangent(key["outTangent"], frame.outTangent));
        }
        if (!ok) {
            error = "keys[" + std::to_string(i) + "]: expected [time, value] or [time, value, in, out]";
            return false;
        }
        frames.push_back(frame);
        hasTangents.push_back(tangents);
    }
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so keys with the same time keep the order they were written in. Sorting indices
    // rather than frames keeps the link to hasTangents.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frames[a].time < frames[b].time; });
    std::vector<Keyframe> sorted;
    for (std::size_t i : order) sorted.push_back(frames[i]);
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        // hasTangents is in input order, so the sorted place k has to go back through order[k].
        if (hasTangents[order[k]]) continue;
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = sorted[b].time - sorted[a].time;
            // Two keys at the same time would divide by zero and get slope 0 instead. From [0, 1]
            // to [2, 5] the slope is (5 - 1) / 2 = 2.
            return dt > 0.0f ? (sorted[b].value - sorted[a].value) / dt : 0.0f;
        };
        // The first key has no left neighbour and the last no right one, so those outer tangents
        // are 0.
        sorted[k].inTangent = k > 0 ? slope(k - 1, k) : 0.0f;
        sorted[k].outTangent = k + 1 < sorted.size() ? slope(k, k + 1) : 0.0f;
    }
    curve.keys(std::move(sorted));
    return true;
}

bool ReadWrapMode(const nlohmann::json& value, WrapMode& mode, std::string& error) {
    // "loop" is read first, so a "wrapMode" in the same object overrides it. With neither, mode
    // keeps the value it came in with.
    if (value.contains("loop")) {
        if (!value["loop"].is_boolean()) {
            error = "'loop' must be true or false";
            return false;
        }
        mode = value["loop"].get<bool>() ? WrapMode::Loop : WrapMode::Once;
    }
    if (!value.contains("wrapMode")) return true;
    static const std::pair<const char*, WrapMode> kModes[] = {{"Default", WrapMode::Default}, {"Once", WrapMode::Once},
                                                              {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong},
                                                              {"ClampForever", WrapMode::ClampForever}};
    const std::string name = value["wrapMode"].is_string() ? value["wrapMode"].get<std::string>() : std::string();
    for (const auto& [text, m] : kModes) {
        if (name == text) {
            mode = m;
            return true;
        }
    }
    error = "unknown wrapMode '" + name + "'";
    return false;
}
}  // namespace

std::shared_ptr<AnimationClip> ClipFromJson(const nlohmann::json& value, std::string& error) {
    if (!value.is_object()) {
        error = "a clip must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    std::string name;
    float length = -1.0f;
    if (!Optional<std::string>(value, "name", name, "", error) || !Optional<float>(value, "length", length, -1.0f, error) ||
        !ReadWrapMode(value, clip->wrapMode, error)) {
        return nullptr;
    }
    clip->name(name);
    clip->length(length);
    // A missing list counts as empty, and so does null, whose size is 0. A number or a nonempty
    // object throws when indexed by position, which Parse reports as a malformed document.
    const nlohmann::json curves = value.value("curves", nlohmann::json::array());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const nlohmann::json& c = curves[i];
        const std::string where = "curves[" + std::to_string(i) + "]: ";
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
            error = where + "needs a \"property\"";
            return nullptr;
        }
        std::string path;
        AnimationCurve curve;
        if (!Optional<std::string>(c, "path", path, "", error) || !ReadKeys(c.value("keys", nlohmann::json::array()), curve, error)) {
            // The inner text is kept behind the position, as in "curves[2]: keys[0]: expected
            // ...".
            error = where + error;
            return nullptr;
        }
        clip->SetCurve(path, c["property"].get<std::string>(), std::move(curve));
    }
    const nlohmann::json events = value.value("events", nlohmann::json::array());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const nlohmann::json& e = events[i];
        AnimationEvent event;
        const std::string where = "events[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) {
            error = where + "needs a \"function\"";
            return nullptr;
        }
        event.functionName = e["function"].get<std::string>();
        // Only "function" is required; the other values have defaults. The || stops at the first
        // read that fails, so error describes that one.
        if (!Optional<float>(e, "time", event.time, 0.0f, error) ||
            !Optional<std::string>(e, "string", event.stringParameter, "", error) ||
            !Optional<float>(e, "float", event.floatParameter, 0.0f, error) ||
            !Optional<int>(e, "int", event.intParameter, 0, error)) {
            error = where + error;
            return nullptr;
        }
        clip->AddEvent(std::move(event));
    }
    return clip;
}

}  // namespace detail
}  // namespace engine

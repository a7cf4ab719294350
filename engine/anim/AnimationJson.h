#pragma once
// Engine-internal: reading clips from JSON values (shared by AnimationClip::Parse and the
// animator controller reader). Errors name the place inside the document.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine::detail {

/// The clip in `value`, or null with `error` set ("curves[2].keys[0]: ...").
std::shared_ptr<AnimationClip> ClipFromJson(const nlohmann::json& value, std::string& error);

/// Reads `key` of `object` as T, or `fallback` when absent; false (with `error`) when present
/// but of the wrong kind.
template <typename T>
bool Optional(const nlohmann::json& object, const char* key, T& out, const T& fallback, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    try {
        out = it->template get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("'") + key + "' has the wrong kind of value";
        return false;
    }
}

}  // namespace engine::detail

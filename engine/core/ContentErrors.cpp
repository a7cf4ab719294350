/*
 * Forwards file reading, JSON parsing and value naming to SceneFile and SceneValue, keeping both
 * out of the header; Parse passes this object along to collect errors.
 */
#include "engine/core/ContentErrors.h"

#include "engine/core/SceneFile.h"
#include "engine/core/SceneValue.h"

namespace engine {

std::optional<ContentJson> ContentErrors::Parse(std::string_view text) { return SceneFile::ParseJson(text, *this); }

std::optional<std::string> ContentErrors::ReadFile(const std::string& path) { return SceneFile::ReadFile(path); }

std::string ContentErrors::KindOf(const ContentJson& json) { return SceneValue::KindOf(json); }

std::optional<std::string> CheckJsonText(std::string_view text) { return SceneFile::CheckJsonText(text); }

}  // namespace engine

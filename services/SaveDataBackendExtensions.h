#pragma once
// Date-time values on any save-data backend, kept as the same invariant text as the
// preference forms: "MM/dd/yyyy HH:mm:ss", no zone and no fraction of a second.

#include <string_view>

#include "engine/core/DateTime.h"
#include "services/ISaveDataBackend.h"

namespace TavikEngine {

class SaveDataBackendExtensions {
public:
    /// `defaultValue` for an absent or empty text, or one that does not parse.
    [[nodiscard]] static engine::DateTime GetDateTime(ISaveDataBackend& backend, std::string_view key,
                                                      engine::DateTime defaultValue);
    static void SetDateTime(ISaveDataBackend& backend, std::string_view key, const engine::DateTime& value);
    /// The date only, "MM/dd/yyyy".
    static void SetDate(ISaveDataBackend& backend, std::string_view key, const engine::DateTime& value);
};

}  // namespace TavikEngine

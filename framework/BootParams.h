#pragma once
// Boot parameters handed to the application by its host page. The phone and desktop builds
// have none.

#include <optional>
#include <string>

class BootParams {
public:
    static constexpr const char* LOG_TAG = "[BootParams] ";
    static constexpr const char* PREPEND_FILE_PATH = "file:///";

    /// "file:///" followed by the application's data folder.
    [[nodiscard]] static const std::string& FULL_DATA_PATH();

    /// The named parameter; none on this platform.
    [[nodiscard]] static std::optional<std::string> GetBootParam(const std::string& value, bool doValidate = true);

private:
    /// Percent-decodes `url`; keeps it when it begins with "http", else resolves it in the data folder.
    static std::string ValidateURL(const std::string& url);
};

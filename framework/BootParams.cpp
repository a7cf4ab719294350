/*
 * Reports every boot parameter as absent and builds file URLs under the application's data folder.
 */
#include "framework/BootParams.h"

#include "engine/core/Application.h"
#include "engine/net/Url.h"

const std::string& BootParams::FULL_DATA_PATH() {
    // Built on the first call and reused afterwards, so the returned reference stays valid.
    static const std::string path = std::string(PREPEND_FILE_PATH) + engine::Application::dataPath();
    return path;
}

std::optional<std::string> BootParams::GetBootParam(const std::string& /*value*/, bool /*doValidate*/) {
    return std::nullopt;
}

std::string BootParams::ValidateURL(const std::string& url) {
    const std::string decoded = engine::Url::Unescape(url);
    if (decoded.starts_with("http")) return decoded;
    const std::string& path = FULL_DATA_PATH();
    std::string base;
    base.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path.compare(i, 3, "%20") == 0) {
            base += ' ';
            // Together with the loop's ++i this skips all three characters of "%20", so "My%20App"
            // becomes "My App".
            i += 2;
        } else {
            base += path[i];
        }
    }
    return base + "/" + decoded;
}

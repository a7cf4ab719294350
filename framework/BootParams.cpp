#include "framework/BootParams.h"

#include "engine/core/Application.h"
#include "engine/net/Url.h"

const std::string& BootParams::FULL_DATA_PATH() {
    static const std::string path = std::string(PREPEND_FILE_PATH) + engine::Application::dataPath();
    return path;
}

std::optional<std::string> BootParams::GetBootParam(const std::string& /*value*/, bool /*doValidate*/) {
    return std::nullopt;
}

std::string BootParams::ValidateURL(const std::string& url) {
    const std::string decoded = engine::Url::Unescape(url);
    if (decoded.starts_with("http")) return decoded;
    std::string base = FULL_DATA_PATH();
    for (std::size_t at; (at = base.find("%20")) != std::string::npos;) base.replace(at, 3, " ");
    return base + "/" + decoded;
}

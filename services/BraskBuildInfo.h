#pragma once
// The facts of this build, read once from the text resource "BuildInfo" (one KEY=VALUE per
// line, written when the build is configured), each with a default for a build without it.

#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace TavikEngine {

class BraskBuildInfo {
public:
    /// Parses `data`, replacing what was held; the resource is then not loaded any more.
    static void Initialize(const std::string& data);
    /// Loads the resource once (empty text when it is missing). Every getter calls it.
    static void Initialize();
    /// The first value under `key` (compared exactly), or `defaultValue` when none or empty.
    [[nodiscard]] static std::string GetVar(std::string_view key, std::string_view defaultValue);
    /// The first define (of the space-separated DEFINES) containing `partialKey`, less its first
    /// `partialKey`-length characters; `defaultValue` when none contains it.
    [[nodiscard]] static std::string GetDefine(std::string_view partialKey, std::string_view defaultValue);
    /// The text last parsed.
    [[nodiscard]] static const std::string& GetData();
    /// `_pLanguages`, or just `defaultLang` when that is empty.
    [[nodiscard]] static std::vector<std::string> GetLanguages(const std::string& defaultLang);

    [[nodiscard]] static std::string _pAppName() { return GetVar("APP_NAME", "VELMOR"); }
    [[nodiscard]] static std::string _pBambooVersion() { return GetVar("BAMBOO_VERSION", "0"); }
    [[nodiscard]] static std::string _pBuildDate() { return GetVar("BUILD_DATE", "1985-08-26 01:20:00"); }
    [[nodiscard]] static std::string _pBuildId() { return GetVar("BUILD_ID", "Internal"); }
    [[nodiscard]] static std::string _pBundleId() { return GetVar("BUNDLE_ID", ""); }
    [[nodiscard]] static std::string _pBundleVersion() { return GetVar("BUNDLE_VERSION", "0"); }
    [[nodiscard]] static std::string _pCertificate() { return GetVar("CERTIFICATE", ""); }
    [[nodiscard]] static std::string _pDefines() { return GetVar("DEFINES", ""); }
    [[nodiscard]] static std::string _pDeviceCapabilities() { return GetVar("DEVICE_CAPS", ""); }
    [[nodiscard]] static std::string _pOsVersion() { return GetVar("OS_VERSION", ""); }
    [[nodiscard]] static std::string _pPlatform() { return GetVar("PLATFORM", "Web"); }
    [[nodiscard]] static std::string _pProject() { return GetVar("PROJECT", "VELMOR"); }
    [[nodiscard]] static std::string _pProjectCode() { return GetVar("PROJECT_CODE", "VELMOR"); }
    [[nodiscard]] static std::string _pTitle() { return GetVar("TITLE", "Project Title"); }
    [[nodiscard]] static std::string _pVersion() { return GetVar("VERSION", "0"); }
    [[nodiscard]] static std::string _pColour() { return GetVar("COLOR", "#000"); }
    [[nodiscard]] static std::string _pExportFormat() { return GetVar("EXPORT_FORMAT", ""); }
    /// "true" or "false" in any letter case, blanks around allowed; false otherwise.
    [[nodiscard]] static bool _pSplitApk();
    /// "WIDTH" as a number, else the screen width; cached.
    [[nodiscard]] static int _pWidth();
    [[nodiscard]] static int _pHeight();
    /// "LANGS" split at "|"; empty when the value is.
    [[nodiscard]] static std::vector<std::string> _pLanguages();
    [[nodiscard]] static bool _pWantAab();
    [[nodiscard]] static bool _pWantBitcode();
};

/// The application's version, from the bundle version of the build.
class AppVersionFacade {
public:
    static constexpr const char* LOG_TAG = "[AppVersionFacade] ";

    /// Two to four dot-separated numbers; absent parts are -1.
    struct Version {
        int major = 0, minor = 0, build = -1, revision = -1;
        bool operator==(const Version&) const = default;
    };

    [[nodiscard]] static std::string _pAppVersionString();
    /// The bundle version as a version; the default "0" reads as 0.0. Other text that is no
    /// version logs an error and gives nothing.
    [[nodiscard]] static std::optional<Version> _pAppVersion();
    /// Reads "major.minor[.build[.revision]]" of non-negative numbers; nothing for other text.
    [[nodiscard]] static std::optional<Version> ParseVersion(std::string_view text);
};

}  // namespace TavikEngine

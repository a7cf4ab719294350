#pragma once
// Where the game's assets are: the folder asked for on the command line, else the one the
// ISLECLUB_ASSETS_DIR environment variable names, else share/isleclub beside the program's
// own bin/ folder (an installed copy), else the source tree's assets/ the build was made from.

#include <string>

struct AssetsFolder {
    static constexpr const char* kEnvironmentVariable = "ISLECLUB_ASSETS_DIR";
    /// Below the install prefix, beside bin/.
    static constexpr const char* kInstalledFolder = "share/isleclub";

    /// The folder to read assets from. `asked` is --assets-dir (empty when not given),
    /// `environment` the variable's value (empty when unset), `program` the program's own path.
    [[nodiscard]] static std::string Find(const std::string& asked, const std::string& environment, const std::string& program);
    /// The running program's path; empty when the system doesn't say.
    [[nodiscard]] static std::string ProgramPath();
    /// True when `folder` holds a build list (scenes/build.json).
    [[nodiscard]] static bool HoldsAssets(const std::string& folder);
};

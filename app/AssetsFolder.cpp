/*
 * Picks the assets folder by precedence; the two explicit choices are returned unchecked, so a
 * wrong one is not silently replaced by a later candidate.
 */
#include "app/AssetsFolder.h"

#include <filesystem>

#ifndef ISLE_ASSETS_DIR
#define ISLE_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

std::string AssetsFolder::Find(const std::string& asked, const std::string& environment, const std::string& program) {
    if (!asked.empty()) return asked;
    if (!environment.empty()) return environment;
    if (!program.empty()) {
        // Two parents drop the file name and bin/: /opt/isle/bin/isleclub gives
        // /opt/isle/share/isleclub, taken only if it holds a build list.
        const fs::path installed = fs::path(program).parent_path().parent_path() / kInstalledFolder;
        if (HoldsAssets(installed.string())) return installed.lexically_normal().string();
    }
    // A program run from its build folder reads the source tree it was built from.
    return ISLE_ASSETS_DIR;
}

std::string AssetsFolder::ProgramPath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool AssetsFolder::HoldsAssets(const std::string& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / "scenes" / "build.json", error);
}

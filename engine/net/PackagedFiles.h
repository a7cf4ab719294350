#pragma once
// Where the files packaged with the application live on this platform. On a phone they sit
// inside the application package; here the package is the assets folder and its streaming
// files are the plain files under assets/streaming/.

#include <string>

namespace engine {

class PackagedFiles {
public:
    /// Path that stands for the application package in packaged-file URLs (the assets folder).
    [[nodiscard]] static const std::string& PackagePath();
    /// Folder holding the packaged streaming files; "<assets>/streaming" unless overridden.
    [[nodiscard]] static const std::string& StreamingFolder();
    /// Points the packaged streaming files at another folder (tests use a temporary one).
    static void SetStreamingFolder(std::string folder);
};

}  // namespace engine

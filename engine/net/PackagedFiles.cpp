/*
 * Serves two asset paths from function-local statics built on first use, handing out references,
 * so a streaming folder set later shows through references taken before.
 */
#include "engine/net/PackagedFiles.h"

#include "engine/core/Statics.h"

namespace engine {

namespace {
std::string DefaultStreamingFolder() { return std::string(ISLE_ASSETS_DIR) + "/streaming"; }

std::string& StreamingFolderOverride() {
    static std::string folder = DefaultStreamingFolder();
    return folder;
}

// The callback given to Statics puts the default folder back, undoing an override.
const bool s_registered = Statics::Register([] { StreamingFolderOverride() = DefaultStreamingFolder(); });
}  // namespace

const std::string& PackagedFiles::PackagePath() {
    static const std::string path = ISLE_ASSETS_DIR;
    return path;
}

const std::string& PackagedFiles::StreamingFolder() { return StreamingFolderOverride(); }

void PackagedFiles::SetStreamingFolder(std::string folder) { StreamingFolderOverride() = std::move(folder); }

}  // namespace engine

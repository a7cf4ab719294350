#pragma once
// File-system helpers: making sure a file's directory exists, writing text files, walking the
// files and subdirectories of a directory, rewriting a file line by line, copying, moving and
// deleting with a success flag, and turning an absolute path into a local-file URL.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileHelper {
public:
    static constexpr const char* LOG_TAG = "[FileHelper] ";

    using Entry = std::filesystem::directory_entry;
    using EntryAction = std::function<void(const Entry& entry)>;
    using EntryMatch = std::function<bool(const Entry& entry)>;
    /// Handles line `lineIdx` of the mutable `lines` and returns how many further lines it
    /// dealt with (the walk continues after them).
    using DForEachLineAction = std::function<int(std::vector<std::string>& lines, int lineIdx)>;
    /// Decides whether to copy a file; may change the name it is copied under.
    using DDirectoryCopyFilter = std::function<bool(std::string& fileName)>;

    /// Creates the directory part of `filePath` with its parents; logs a warning on failure.
    static void EnsureContainingDirectoryExists(const std::string& filePath);
    /// Writes `fileContents` as UTF-8 (no byte-order mark), replacing the file; logs a warning
    /// on failure. True when the file was written.
    static bool WriteTextFile(const std::string& filePath, std::string_view fileContents);
    /// Writes each line followed by a line feed.
    static bool WriteTextFile(const std::string& filePath, const std::vector<std::string>& fileLines);

    /// Calls `action` for the files directly in `directory` (accepted by `match`, if given),
    /// in the order the file system lists them; nothing when it does not exist.
    static void ForEachFileInDirectory(const std::filesystem::path& directory, const EntryAction& action,
                                       const EntryMatch& match = nullptr);
    static void ForEachFile(const std::vector<Entry>& files, const EntryAction& action,
                            const EntryMatch& match = nullptr);
    /// As ForEachFileInDirectory, for the immediate subdirectories.
    static void ForEachSubDirectory(const std::filesystem::path& directory, const EntryAction& action,
                                    const EntryMatch& match = nullptr);
    static void ForEachDirectory(const std::vector<Entry>& directories, const EntryAction& action,
                                 const EntryMatch& match = nullptr);

    /// "file://" + a path beginning with "/", else "file:///" + the path ("file:///" when empty).
    static std::string AddLocalFileUrlScheme(std::string_view absolutePath);

    /// Reads the lines of `filePath`, lets `lineAction` walk (and change) them, and writes them
    /// to `saveFilePath` when it is not empty. A read failure logs "Failed to read file: " +
    /// the path and throws std::runtime_error.
    static void ForEachLine(const std::string& filePath, const DForEachLineAction& lineAction,
                            const std::string& saveFilePath = "");

    /// Joins the parts left to right; an empty part adds nothing, a rooted part restarts.
    static std::string CombinePaths(const std::vector<std::string>& parts);

    /// Deletes the file; a file that does not exist counts as deleted.
    static bool SafeDeleteFile(const std::string& file);
    /// Deletes the directory (with its contents when `recursive`).
    static bool SafeDeleteDirectory(const std::string& dir, bool recursive);
    /// Creates the target's directory, then copies; an existing target is a failure.
    static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);
    /// Creates the target's directory, then moves; an existing target is a failure.
    static bool SafeMoveFile(const std::string& fromFile, const std::string& toFile);
    /// Moves `fromDir` to `toDir`, replacing an existing `toDir` wholesale. The move is checked
    /// first (the source exists and neither directory contains the other), and the old target
    /// is only removed once the source stands in its place: a move that fails leaves both as
    /// they were.
    static bool SafeMoveDirectory(const std::string& fromDir, const std::string& toDir);
    /// Moves every file, then every subdirectory, of the source into the destination.
    static void SafeMoveDirectoryContents(const std::string& sourceDirName, const std::string& destDirName);
    /// Copies the files (overwriting) and, with `copySubDirs`, the subdirectories of the source
    /// into the destination. Failures throw std::filesystem::filesystem_error.
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs = true, const DDirectoryCopyFilter& filter = nullptr);

private:
    static std::vector<Entry> ListDirectory(const std::filesystem::path& directory, bool wantDirectories);
    static bool CreateParentDirectory(const std::string& path);
};

/*
 * Wraps std::filesystem and file streams so that callers mostly get a flag, a log line or an empty
 * result instead of an exception; ForEachLine on a failed read and DirectoryCopy are the ones that
 * throw on purpose. The walking helpers share ListDirectory, which collects entries before an
 * action runs, and the line walker saves through WriteTextFile. Moves build on each other:
 * SafeMoveDirectoryContents hands files to SafeMoveFile and subdirectories to SafeMoveDirectory.
 * There is no shared state, so calls need no particular order.
 */
#include "framework/FileHelper.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given, so a line feed is not turned into CR LF on Windows.
// Truncation means a shorter text leaves no tail of the old one.
bool WriteAll(const std::string& filePath, std::string_view contents) {
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

// True when `inner` is `outer` or lies somewhere below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Comparing whole path elements rather than text keeps siblings apart: /a/b/c lies within
    // /a/b, but /a/bc does not, because "bc" differs from "b".
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// Brings a path to a form that IsWithin can compare. weakly_canonical resolves links in the part
// that exists and tidies the rest, so a target not yet created works too; on an error the path is
// only tidied as text.
fs::path Normal(const std::string& path) {
    std::error_code error;
    fs::path normal = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path(path).lexically_normal() : normal;
}

// A name next to `path` that nothing uses yet, to park an old directory during a move.
fs::path FreeSiblingName(const fs::path& path) {
    std::error_code error;
    for (int n = 0;; ++n) {
        fs::path candidate = path;
        candidate += ".replaced-" + std::to_string(n);
        if (!fs::exists(candidate, error)) return candidate;
    }
}

}  // namespace

void FileHelper::EnsureContainingDirectoryExists(const std::string& filePath) {
    const fs::path directory = fs::path(filePath).parent_path();
    // A bare file name has no directory part; it is written to the current directory, so there is
    // nothing to create.
    if (directory.empty()) return;
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        engine::Log::Warning(std::string(LOG_TAG) + "EnsureDirectoryExists: Failed to create directory: " +
                             directory.string());
    }
}

bool FileHelper::WriteTextFile(const std::string& filePath, std::string_view fileContents) {
    // A failure here is only logged. The write is still tried, and its result decides what the
    // caller gets.
    EnsureContainingDirectoryExists(filePath);
    if (!WriteAll(filePath, fileContents)) {
        engine::Log::Warning(std::string(LOG_TAG) + "WriteTextFile: Failed to write file:" + filePath);
        return false;
    }
    return true;
}

bool FileHelper::WriteTextFile(const std::string& filePath, const std::vector<std::string>& fileLines) {
    std::string text;
    // The last line gets a line feed too: {"a", "b"} becomes "a\nb\n", and no lines give an empty
    // file.
    for (const std::string& line : fileLines) text += line + '\n';
    return WriteTextFile(filePath, text);
}

// Takes a snapshot of one kind of entry, not descending into subdirectories. Because the list is
// complete before it is returned, callers may create, move or delete entries while they go through
// it. A missing directory gives an empty list.
std::vector<FileHelper::Entry> FileHelper::ListDirectory(const fs::path& directory, bool wantDirectories) {
    std::vector<Entry> entries;
    std::error_code error;
    if (!fs::is_directory(directory, error)) return entries;
    for (const Entry& entry : fs::directory_iterator(directory, error)) {
        std::error_code kindError;
        const bool isDirectory = entry.is_directory(kindError);
        // Entries that are neither directories nor regular files turn up in neither kind of list.
        if (wantDirectories ? isDirectory : entry.is_regular_file(kindError)) entries.push_back(entry);
    }
    return entries;
}

void FileHelper::ForEachFileInDirectory(const fs::path& directory, const EntryAction& action, const EntryMatch& match) {
    ForEachFile(ListDirectory(directory, false), action, match);
}

void FileHelper::ForEachFile(const std::vector<Entry>& files, const EntryAction& action, const EntryMatch& match) {
    if (!action) return;
    for (const Entry& entry : files) {
        if (!match || match(entry)) action(entry);
    }
}

void FileHelper::ForEachSubDirectory(const fs::path& directory, const EntryAction& action, const EntryMatch& match) {
    ForEachDirectory(ListDirectory(directory, true), action, match);
}

void FileHelper::ForEachDirectory(const std::vector<Entry>& directories, const EntryAction& action,
                                  const EntryMatch& match) {
    // The loop does not look at the kind of entry, so directories can share it.
    ForEachFile(directories, action, match);
}

std::string FileHelper::AddLocalFileUrlScheme(std::string_view absolutePath) {
    if (absolutePath.empty()) return "file:///";
    if (absolutePath.front() == '/') return "file://" + std::string(absolutePath);
    return "file:///" + std::string(absolutePath);
}

void FileHelper::ForEachLine(const std::string& filePath, const DForEachLineAction& lineAction,
                             const std::string& saveFilePath) {
    // Binary mode hands over the line breaks untouched, so the splitting below treats them alike
    // on every platform.
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        engine::Log::Error("Failed to read file: " + filePath);
        throw std::runtime_error("Failed to read file: " + filePath);
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Lines end at CR LF, LF or CR; a final line break adds no empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break: "a\r\nb\rc" gives "a", "b", "c". Without this skip an empty
        // line would appear between "a" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    if (lineAction) {
        // The size is read again on each pass because the action may add or remove lines.
        for (int index = 0; index < static_cast<int>(lines.size());) {
            const int ahead = static_cast<int>(lines.size()) - index;
            const int dealt = lineAction(lines, index);
            const int next = index + dealt + 1;
            // A step back (-1 after removing the current line) is fine as long as fewer lines are
            // left ahead than before; otherwise the walk would visit the same line for ever.
            if (dealt < 0 && static_cast<int>(lines.size()) - next >= ahead) {
                engine::Log::Error("ForEachLine: the action for line " + std::to_string(index) + " of " +
                                   filePath + " returned " + std::to_string(dealt) +
                                   " without removing a line; stopped there, nothing saved");
                return;
            }
            // A step back from the top can go below zero, for instance -2 at index 0, so it is
            // held at the first line.
            index = std::max(next, 0);
        }
    }
    // Without a save path the walk only reads. Otherwise the lines are joined with line feeds,
    // whatever breaks the file had.
    if (saveFilePath.empty()) return;
    WriteTextFile(saveFilePath, lines);
}

std::string FileHelper::CombinePaths(const std::vector<std::string>& parts) {
    fs::path combined;
    for (const std::string& part : parts) {
        // Appending an empty path would leave a trailing separator, turning "a" into "a/".
        if (!part.empty()) combined /= part;
    }
    return combined.string();
}

bool FileHelper::SafeDeleteFile(const std::string& file) {
    std::error_code error;
    // fs::remove would also delete an empty directory, so directories are turned away first.
    if (fs::is_directory(file, error)) return false;
    fs::remove(file, error);
    return !error;
}

bool FileHelper::SafeDeleteDirectory(const std::string& dir, bool recursive) {
    std::error_code error;
    // Unlike SafeDeleteFile, a target that does not exist is a failure here.
    if (!fs::is_directory(dir, error)) return false;
    if (recursive) {
        fs::remove_all(dir, error);
    } else {
        // Fails when the directory still has contents, which protects them from a non-recursive
        // call.
        fs::remove(dir, error);
    }
    return !error;
}

bool FileHelper::CreateParentDirectory(const std::string& path) {
    const fs::path directory = fs::path(path).parent_path();
    if (directory.empty()) return false;  // a bare name has no directory that could be made
    std::error_code error;
    fs::create_directories(directory, error);
    return !error;
}

bool FileHelper::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
    if (!CreateParentDirectory(toFile)) return false;
    std::error_code error;
    fs::copy_file(fromFile, toFile, fs::copy_options::none, error);
    return !error;
}

bool FileHelper::SafeMoveFile(const std::string& fromFile, const std::string& toFile) {
    std::error_code error;
    // The target is checked up front because a rename can silently replace an existing file.
    if (!fs::is_regular_file(fromFile, error) || fs::exists(toFile, error)) return false;
    if (!CreateParentDirectory(toFile)) return false;
    fs::rename(fromFile, toFile, error);
    if (!error) return true;
    // Across file systems a move is a copy and a delete.
    error.clear();
    fs::copy_file(fromFile, toFile, fs::copy_options::none, error);
    if (error) return false;
    // If the source cannot be deleted the result is false although the copy is in place, so both
    // files then exist.
    fs::remove(fromFile, error);
    return !error;
}

bool FileHelper::SafeMoveDirectory(const std::string& fromDir, const std::string& toDir) {
    std::error_code error;
    if (!fs::is_directory(fromDir, error)) return false;
    const fs::path from = Normal(fromDir);
    const fs::path to = Normal(toDir);
    // Deleting the target must never take the source with it, nor the source the target.
    if (IsWithin(to, from) || IsWithin(from, to)) return false;
    fs::create_directories(to.parent_path(), error);
    if (error) return false;
    // The old target steps aside first and is dropped only once the source stands in its place.
    fs::path aside;
    if (fs::exists(to, error)) {
        aside = FreeSiblingName(to);
        // With an existing target "b", it becomes "b.replaced-0", the source is renamed to "b",
        // and then "b.replaced-0" is deleted.
        fs::rename(to, aside, error);
        if (error) return false;
    }
    fs::rename(from, to, error);
    if (error) {
        std::error_code restore;
        // Puts the old target back under its name. There is no copying fallback as in
        // SafeMoveFile: a directory that cannot be renamed into place is not moved.
        if (!aside.empty()) fs::rename(aside, to, restore);
        return false;
    }
    // The move has already succeeded, so trouble deleting the old target does not change the
    // result.
    if (!aside.empty()) fs::remove_all(aside, error);
    return true;
}

void FileHelper::SafeMoveDirectoryContents(const std::string& sourceDirName, const std::string& destDirName) {
    std::error_code error;
    if (!fs::is_directory(sourceDirName, error)) return;
    fs::create_directories(destDirName, error);
    // Listed first, so entries moved in below the source are not walked again.
    const std::vector<Entry> files = ListDirectory(sourceDirName, false);
    const std::vector<Entry> directories = ListDirectory(sourceDirName, true);
    for (const Entry& file : files) {
        const std::string name = file.path().filename().string();
        // Results are ignored: a file whose name is taken in the destination stays in the source,
        // and the rest carry on.
        SafeMoveFile(CombinePaths({sourceDirName, name}), CombinePaths({destDirName, name}));
    }
    for (const Entry& directory : directories) {
        const std::string name = directory.path().filename().string();
        // A subdirectory of the same name in the destination is replaced as a whole, not merged.
        // If the destination is itself a subdirectory of the source, it is refused as a move into
        // itself and stays put.
        SafeMoveDirectory(CombinePaths({sourceDirName, name}), CombinePaths({destDirName, name}));
    }
}

void FileHelper::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                               const DDirectoryCopyFilter& filter) {
    if (!fs::is_directory(sourceDirName)) return;
    fs::create_directories(destDirName);
    for (const Entry& file : ListDirectory(sourceDirName, false)) {
        std::string name = file.path().filename().string();
        // The filter works on this copy of the name, so a change it makes becomes the target name
        // below. Subdirectories are not put to it, but the files inside them are.
        if (filter && !filter(name)) continue;
        fs::copy_file(file.path(), fs::path(destDirName) / name, fs::copy_options::overwrite_existing);
    }
    if (!copySubDirs) return;
    for (const Entry& directory : ListDirectory(sourceDirName, true)) {
        const std::string name = directory.path().filename().string();
        DirectoryCopy(directory.path().string(), (fs::path(destDirName) / name).string(), true, filter);
    }
}

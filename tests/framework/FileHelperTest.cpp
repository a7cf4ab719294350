/*
 * Exercises FileHelper against a real file system. The fixture gives each test its own root
 * folder; At turns a relative name into a path below it, Write and Read set up and inspect files
 * without going through FileHelper, and Listing gives a tree as names that can be compared whole.
 * Failures are checked through return flags, the captured log or, for an unreadable input, the
 * exception. The URL and path-joining tests handle strings only, so they use no fixture.
 */
#include "framework/FileHelper.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Each test works in a fresh temporary folder, removed afterwards.
class FileHelperTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "filehelper-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so the string has to be
        // writable, and root is taken from it only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        fs::remove_all(root);
    }

    // Pass names without a leading slash: joining an absolute path would discard root and reach
    // outside the test folder.
    std::string At(const std::string& relative) const { return (root / relative).string(); }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a check for absence has to use
    // Exists.
    std::string Read(const std::string& relative) const {
        std::ifstream in(At(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& relative) const { return fs::exists(At(relative)); }
    // Walks all levels and lists directories as well as files. Directory iteration has no fixed
    // order, hence the sort; a missing folder makes the iterator throw.
    Names Listing(const std::string& relative) const {
        Names names;
        for (const auto& entry : fs::recursive_directory_iterator(At(relative))) {
            names.push_back(fs::relative(entry.path(), At(relative)).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
};

TEST_F(FileHelperTest, WritesTextFilesMakingTheirDirectories) {
    FileHelper::WriteTextFile(At("a/b/c.txt"), "héllo");
    EXPECT_EQ(Read("a/b/c.txt"), "héllo");  // UTF-8, no byte-order mark
    // Replaces the earlier content. A newline follows each line, the last one too.
    FileHelper::WriteTextFile(At("a/b/c.txt"), Names{"x", "y"});
    EXPECT_EQ(Read("a/b/c.txt"), "x\ny\n");
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(FileHelperTest, ReportsWritesThatCannotHappen) {
    // A regular file named plain blocks the creation of plain/inner. The directory step and the
    // write step each leave a warning, and the call returns without throwing.
    Write("plain", "file, not a folder");
    const std::string target = At("plain/inner/x.txt");
    FileHelper::WriteTextFile(target, "x");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[FileHelper] EnsureDirectoryExists: Failed to create directory: " +
                                             At("plain/inner")));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[FileHelper] WriteTextFile: Failed to write file:" + target));
}

TEST_F(FileHelperTest, ABareFileNameIsWrittenInTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before TearDown
    // removes the folder. A bare name has no directory part, and the empty log shows that this
    // does not count as a failure.
    fs::current_path(root);
    FileHelper::EnsureContainingDirectoryExists("bare.txt");
    FileHelper::WriteTextFile("bare.txt", "b");
    fs::current_path(previous);
    EXPECT_EQ(Read("bare.txt"), "b");
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(FileHelperTest, WalksTheFilesAndSubdirectoriesOfOneLevel) {
    Write("d/one.txt", "1");
    Write("d/two.log", "2");
    // deep.txt must not show up below: the walks stay on the first level.
    Write("d/sub/deep.txt", "3");
    fs::create_directories(At("d/empty"));
    Names files, txt, dirs;
    FileHelper::ForEachFileInDirectory(At("d"), [&](const FileHelper::Entry& e) { files.push_back(e.path().filename()); });
    FileHelper::ForEachFileInDirectory(
        At("d"), [&](const FileHelper::Entry& e) { txt.push_back(e.path().filename()); },
        [](const FileHelper::Entry& e) { return e.path().extension() == ".txt"; });
    FileHelper::ForEachSubDirectory(At("d"), [&](const FileHelper::Entry& e) { dirs.push_back(e.path().filename()); });
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(files, (Names{"one.txt", "two.log"}));
    EXPECT_EQ(txt, (Names{"one.txt"}));
    EXPECT_EQ(dirs, (Names{"empty", "sub"}));
    int calls = 0;
    FileHelper::ForEachFileInDirectory(At("missing"), [&](const FileHelper::Entry&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(FileHelper, BuildsLocalFileUrls) {
    // The result has three slashes whether or not the path brings its own leading one: "/data/x"
    // needs two added, "C:/x" three.
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme("/data/x"), "file:///data/x");
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme("C:/x"), "file:///C:/x");
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme(""), "file:///");
}

TEST(FileHelper, CombinesPathPartsLeftToRight) {
    struct Case {
        Names parts;
        std::string path;
    };
    const Case cases[] = {
        {{"a", "b"}, "a/b"},
        {{"a/", "b"}, "a/b"},          // no doubled separator
        {{"a", "", "b"}, "a/b"},        // an empty part adds nothing
        {{"a", "/x", "y"}, "/x/y"},     // a rooted part restarts
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileHelper::CombinePaths(c.parts), c.path);
}

TEST_F(FileHelperTest, RewritesAFileLineByLine) {
    Write("in.txt", "l0\r\nl1\nl2\rl3\nl4\n");
    std::vector<int> visited;
    // The returned number is how many further lines to pass over: the next index is index + result
    // + 1, so returning 1 leads from 0 to 2 to 4.
    FileHelper::ForEachLine(At("in.txt"), [&](Names&, int index) {
        visited.push_back(index);
        return 1;  // this line and the next one are dealt with
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 2, 4}));
    FileHelper::ForEachLine(
        At("in.txt"),
        [](Names& lines, int index) {
            // The edits act on the live list. The line inserted after index 1 is visited next, at
            // 2, and l3 is then met at 4. Erasing it moves l4 into slot 4 while the walk goes on
            // to 5, so l4 is saved but never visited.
            if (lines[index] == "l1") lines.insert(lines.begin() + index + 1, "new");
            if (lines[index] == "l3") lines.erase(lines.begin() + index);
            return 0;
        },
        At("out/saved.txt"));
    // Each line is saved with a plain newline, whatever ending it was read with, and the folder
    // out is created on the way.
    EXPECT_EQ(Read("out/saved.txt"), "l0\nl1\nnew\nl2\nl4\n");
}

TEST_F(FileHelperTest, AnActionThatRemovesItsLineAndStepsBackGoesOnWithTheNextLine) {
    Write("in.txt", "keep\ndrop\nafter\ndrop\nend\n");
    std::vector<std::string> visited;
    FileHelper::ForEachLine(
        At("in.txt"),
        [&](Names& lines, int index) {
            visited.push_back(lines[index]);
            if (lines[index] != "drop") return 0;
            lines.erase(lines.begin() + index);
            return -1;
        },
        At("saved.txt"));
    EXPECT_EQ(visited, (std::vector<std::string>{"keep", "drop", "after", "drop", "end"}));
    EXPECT_EQ(Read("saved.txt"), "keep\nafter\nend\n");
}

TEST_F(FileHelperTest, AnActionThatStepsBackWithoutRemovingALineStopsWithAnError) {
    Write("in.txt", "a\nb\nc\n");
    int calls = 0;
    FileHelper::ForEachLine(
        At("in.txt"),
        [&](Names& lines, int index) {
            ++calls;
            // For "b" at index 1, -1 with nothing removed would lead back to index 1 forever. The
            // walk ends there after two calls, and the output file is not even created.
            return lines[index] == "b" ? -1 : 0;
        },
        At("saved.txt"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "ForEachLine: the action for line 1 of " + At("in.txt") +
                                                                   " returned -1 without removing a line; stopped there, nothing saved"));
    EXPECT_FALSE(std::filesystem::exists(At("saved.txt")));
}

TEST_F(FileHelperTest, AFileThatCannotBeReadIsLoggedAndPassedOn) {
    // The null action is never reached, since reading fails first; the failure is both logged and
    // thrown to the caller.
    EXPECT_THROW(FileHelper::ForEachLine(At("missing.txt"), nullptr), std::runtime_error);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Failed to read file: " + At("missing.txt")));
}

TEST_F(FileHelperTest, DeletesFilesAndDirectoriesWithASuccessFlag) {
    Write("f.txt", "x");
    Write("d/inner.txt", "y");
    EXPECT_TRUE(FileHelper::SafeDeleteFile(At("f.txt")));
    EXPECT_FALSE(Exists("f.txt"));
    // A file that is not there counts as deleted, whereas a missing directory, checked at the end,
    // gives false.
    EXPECT_TRUE(FileHelper::SafeDeleteFile(At("never.txt")));
    EXPECT_FALSE(FileHelper::SafeDeleteFile(At("d")));
    EXPECT_FALSE(FileHelper::SafeDeleteDirectory(At("d"), false));  // not empty
    EXPECT_TRUE(Exists("d/inner.txt"));
    EXPECT_TRUE(FileHelper::SafeDeleteDirectory(At("d"), true));
    EXPECT_FALSE(Exists("d"));
    EXPECT_FALSE(FileHelper::SafeDeleteDirectory(At("d"), true));
}

TEST_F(FileHelperTest, CopiesAndMovesFilesWithoutOverwriting) {
    Write("src.txt", "new");
    Write("taken.txt", "old");
    EXPECT_TRUE(FileHelper::SafeCopyFile(At("src.txt"), At("copies/a/src.txt")));
    EXPECT_EQ(Read("copies/a/src.txt"), "new");
    EXPECT_FALSE(FileHelper::SafeCopyFile(At("src.txt"), At("taken.txt")));
    // The refused move must leave src.txt in place, since later steps still need it. The move that
    // succeeds consumes it, so the attempt at the end fails.
    EXPECT_FALSE(FileHelper::SafeMoveFile(At("src.txt"), At("taken.txt")));
    EXPECT_EQ(Read("taken.txt"), "old");
    EXPECT_FALSE(FileHelper::SafeCopyFile(At("src.txt"), "bare.txt"));  // no directory part to make
    EXPECT_FALSE(FileHelper::SafeMoveFile(At("src.txt"), "bare.txt"));
    EXPECT_TRUE(FileHelper::SafeMoveFile(At("src.txt"), At("moved/src.txt")));
    EXPECT_FALSE(Exists("src.txt"));
    EXPECT_EQ(Read("moved/src.txt"), "new");
    EXPECT_FALSE(FileHelper::SafeMoveFile(At("src.txt"), At("again.txt")));
}

TEST_F(FileHelperTest, MovingADirectoryReplacesTheTargetWholesale) {
    Write("from/a.txt", "a");
    Write("to/old.txt", "old");
    // The target is replaced, not merged, so old.txt has to vanish.
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(At("from"), At("to")));
    EXPECT_FALSE(Exists("from"));
    EXPECT_EQ(Listing("to"), (Names{"a.txt"}));
    EXPECT_EQ(Listing(""), (Names{"to", "to/a.txt"}));  // nothing parked next to it
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(At("to"), At("new/parent/to")));
    EXPECT_EQ(Read("new/parent/to/a.txt"), "a");
}

TEST_F(FileHelperTest, AMoveThatCannotHappenLeavesBothDirectoriesAsTheyWere) {
    Write("keep/k.txt", "k");
    Write("keep/inner/i.txt", "i");
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"absent", "keep"},        // no source
        {"keep", "keep"},          // the same directory
        {"keep/", "keep"},         // the same, spelled differently
        {"keep", "keep/inner"},    // the target lies inside the source
        {"keep/inner", "keep"},    // the source lies inside the target
    };
    // Taken once, because no case may change anything. In the last row, clearing the target first
    // would delete the source along with it, so the refusal must come before any removal.
    const Names before = Listing("keep");
    for (const Case& c : cases) {
        EXPECT_FALSE(FileHelper::SafeMoveDirectory(At(c.from), At(c.to))) << c.from << " -> " << c.to;
        EXPECT_EQ(Listing("keep"), before) << c.from << " -> " << c.to;
    }
}

TEST_F(FileHelperTest, MovesDirectoryContentsReplacingSameNamedSubdirectories) {
    Write("src/f.txt", "f");
    Write("src/sub/new.txt", "n");
    Write("dst/sub/old.txt", "o");
    Write("dst/f.txt", "kept");  // an existing file is not overwritten
    // f.txt already exists in dst, so it stays behind in src; sub replaces the old dst/sub as a
    // whole, so old.txt disappears.
    FileHelper::SafeMoveDirectoryContents(At("src"), At("dst"));
    EXPECT_EQ(Listing("dst"), (Names{"f.txt", "sub", "sub/new.txt"}));
    EXPECT_EQ(Read("dst/f.txt"), "kept");
    EXPECT_EQ(Listing("src"), (Names{"f.txt"}));
    FileHelper::SafeMoveDirectoryContents(At("absent"), At("elsewhere"));
    EXPECT_FALSE(Exists("elsewhere"));
}

TEST_F(FileHelperTest, CopiesDirectoriesThroughAFilterThatMayRename) {
    Write("src/a.txt", "a");
    Write("src/skip.tmp", "s");
    Write("src/sub/b.txt", "b");
    Write("dst/a.txt", "old");
    // The filter gets the name by reference: what it assigns becomes the name in the target, and
    // false leaves the file out. Here a.txt lands as renamed.txt, so the older dst/a.txt is
    // untouched.
    FileHelper::DirectoryCopy(At("src"), At("dst"), true, [](std::string& name) {
        if (name == "a.txt") name = "renamed.txt";
        return name.find(".tmp") == std::string::npos;
    });
    EXPECT_EQ(Listing("dst"), (Names{"a.txt", "renamed.txt", "sub", "sub/b.txt"}));
    EXPECT_EQ(Read("dst/renamed.txt"), "a");
    FileHelper::DirectoryCopy(At("src"), At("flat"), false);
    EXPECT_EQ(Listing("flat"), (Names{"a.txt", "skip.tmp"}));
    Write("flat/a.txt", "changed");
    // Unlike SafeCopyFile, a repeated directory copy replaces files that exist already.
    FileHelper::DirectoryCopy(At("src"), At("flat"), false);
    EXPECT_EQ(Read("flat/a.txt"), "a");  // overwritten
}

}  // namespace

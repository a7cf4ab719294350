/*
 * Checks the preference store from plain memory use to a file that is damaged, locked or
 * read-only. The store is one static object shared by the whole process, so a case closes it or
 * resets the statics and then opens the file again to see what was really written. Close commits
 * what is pending, while a reset or a sudden exit drops it. Each case works in a folder of its
 * own, where a damaged file set aside can be found by its name. The helpers that spoil a file
 * partly build it through the store itself, and so must close it first.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

class PrefsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The process id and the case's name keep runs going on at the same time out of each
        // other's folders.
        _dir = fs::temp_directory_path() / ("isle-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a folder of the same name, as process ids are used again.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        fs::remove_all(_dir);
    }
    std::string File() const { return (_dir / "prefs.db").string(); }
    // Lists the files that Open has set aside. Only the start of the name is matched, so what
    // follows the dash is free. The order is unspecified, so callers check that there is exactly
    // one before taking the first.
    std::vector<fs::path> Damaged() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }
    void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

    fs::path _dir;
};

TEST_F(PrefsTest, StartsEmptyInMemory) {
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 7), 7);
    EXPECT_EQ(Prefs::FilePath(), "");
    Prefs::SetInt("a", 1);
    Prefs::Save();  // nothing to write to, nothing goes wrong
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // With no file, Save still clears the pending mark, though the value lives on in memory alone.
    EXPECT_FALSE(Prefs::HasPendingChanges());
}

TEST_F(PrefsTest, EachKeyKeepsOneTypeAndOtherGettersGiveTheirDefault) {
    Prefs::SetInt("n", 5);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "text");
    EXPECT_EQ(Prefs::GetInt("n"), 5);
    // Types are matched strictly: the stored 5 is not converted to 5.0f, so the caller's default
    // comes back.
    EXPECT_EQ(Prefs::GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("n", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s"), 0.0f);
    Prefs::SetString("n", "now text");  // a write of another type replaces the value
    EXPECT_EQ(Prefs::GetInt("n", -1), -1);
    EXPECT_EQ(Prefs::GetString("n"), "now text");
    Prefs::DeleteKey("n");
    EXPECT_FALSE(Prefs::HasKey("n"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("f"));
    EXPECT_FALSE(Prefs::HasKey("s"));
}

TEST_F(PrefsTest, SaveCommitsEveryTypeAndArbitraryKeys) {
    ASSERT_TRUE(Prefs::Open(File()));
    // A key with UTF-8 bytes, a quote and SQL text. It survives only if keys are handed to SQLite
    // as data and not pasted into a statement.
    const std::string oddKey = "cl\xC3\xA9_'; DROP TABLE prefs; --";
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "a".
    const std::string withNul("a\0b", 3);
    // The lowest int, written as a difference because 2147483648 does not fit an int literal.
    Prefs::SetInt("int", -2147483647 - 1);
    Prefs::SetFloat("float", 0.1f);
    // SQLite turns a NaN bound as a double into NULL, so the store has to take care for it to come
    // back as NaN.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    Prefs::SetString(oddKey, "\xF0\x9F\x8F\x9D island");
    Prefs::SetString(withNul, withNul);
    Prefs::SetString("empty", "");
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Prefs::Save();
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::Close();
    // Close also empties the memory, so the reads after the next Open can only come from the file.
    EXPECT_FALSE(Prefs::HasKey("int"));

    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_EQ(Prefs::GetInt("int"), -2147483647 - 1);
    // Exact equality is right here: a float widened to a double and narrowed again is unchanged.
    EXPECT_EQ(Prefs::GetFloat("float"), 0.1f);
    // NaN is not equal even to itself, so it can't be compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetString(oddKey), "\xF0\x9F\x8F\x9D island");
    EXPECT_EQ(Prefs::GetString(withNul), withNul);
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // An empty string that was stored is a value, not a missing key, so the default must not be
    // returned.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, DeletionsAndDeleteAllAreCommittedToo) {
    ASSERT_TRUE(Prefs::Open(File()));
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::Save();
    Prefs::DeleteKey("drop");
    // No Save after the deletion: Close has to commit it.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_TRUE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("drop"));
    Prefs::DeleteAll();
    Prefs::SetInt("after", 3);  // a write after DeleteAll survives it
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_FALSE(Prefs::HasKey("keep"));
    EXPECT_EQ(Prefs::GetInt("after"), 3);
}

TEST_F(PrefsTest, AnUncleanExitKeepsTheLastCommit) {
    const std::string file = File();
    // The block runs in a child process, so _exit ends only the child and this process's store is
    // still unopened. The parent then reads what the child left on disk.
    EXPECT_EXIT(
        {
            Prefs::Open(file);
            Prefs::SetInt("committed", 1);
            Prefs::Save();
            Prefs::SetInt("committed", 2);
            Prefs::SetInt("lost", 3);
            ::_exit(0);  // no Close, no destructors
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(Prefs::Open(file));
    // The saved 1 is found, not the 2 written after the Save.
    EXPECT_EQ(Prefs::GetInt("committed"), 1);
    EXPECT_FALSE(Prefs::HasKey("lost"));
    EXPECT_TRUE(Damaged().empty());
}

TEST_F(PrefsTest, TickCommitsPendingChangesAfterOneSecond) {
    ASSERT_TRUE(Prefs::Open(File()));
    // Tick is given the running time, not the length of a step. Taken as steps, 0.1 + 0.5 + 0.999
    // would be past a second and the change would no longer be pending at 0.999.
    Prefs::Tick(0.1);
    Prefs::SetInt("a", 1);
    Prefs::Tick(0.5);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Prefs::Tick(0.999);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Prefs::Tick(1.0);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::SetInt("a", 2);
    Prefs::Tick(1.9);  // a second counts from the last commit
    EXPECT_TRUE(Prefs::HasPendingChanges());
    // The last commit was at 1.0, so 1.9 is still too early and 2.0 is just due.
    Prefs::Tick(2.0);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::SetInt("a", 2);  // the same value is no change
    EXPECT_FALSE(Prefs::HasPendingChanges());

    // What Tick committed is what a later run sees.
    engine::Statics::ResetAll();
    // The reset has emptied the memory without a commit, so the 2 read next was put in the file by
    // Tick.
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

// Makes a sound SQLite file whose only table is not the store's, so it is turned down for its
// schema and not for being unreadable.
void ForeignDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE other (x); INSERT INTO other VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void TruncatedDatabase(const std::string& file) {
    ASSERT_TRUE(Prefs::Open(file));
    // 500 values of 100 bytes make over 50,000 bytes, so the file spans many pages and half of it
    // is a real loss.
    for (int i = 0; i < 500; ++i) Prefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
    Prefs::Close();
    // Cut only after Close, when the store no longer writes to the file.
    fs::resize_file(file, fs::file_size(file) / 2);
}

void CorruptPage(const std::string& file) {
    ASSERT_TRUE(Prefs::Open(file));
    for (int i = 0; i < 500; ++i) Prefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
    Prefs::Close();
    // Scribble over the middle of the file, past the header.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // The middle of a file this long is well past its header, so it still looks like a database
    // when opened; the damage is in the pages.
    f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
    f << std::string(3000, '\xAB');
}

// Long enough for a database page, but without the header text that SQLite files begin with.
void NotADatabase(const std::string& file) { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); }

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndPlayStartsFresh) {
    // An empty reason accepts any wording: the expected message then ends at the opening bracket,
    // as SQLite may notice these two kinds of damage in different ways.
    const struct {
        const char* what;
        void (*damage)(const std::string&);
        const char* reason;
    } rows[] = {
        {"not a database", NotADatabase, "unreadable: file is not a database"},
        {"another program's database", ForeignDatabase, "unknown schema"},
        {"cut short", TruncatedDatabase, ""},
        {"scribbled over", CorruptPage, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so that the count of files set aside is for this row alone.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        row.damage(File());
        // Cleared after the damage is done, because two of the helpers use the store themselves
        // and only what Open logs next should count.
        engine::Log::ClearCaptured();
        ASSERT_TRUE(Prefs::Open(File()));
        ASSERT_EQ(Damaged().size(), 1u);
        const std::string start = "[Prefs] Open: Damaged preference file " + File() + " (" + row.reason;
        bool logged = false;
        std::string messages;
        for (const auto& entry : engine::Log::Captured()) {
            messages += entry.message + "\n";
            // The reason and the new place must stand in the same error entry.
            logged |= entry.type == engine::LogType::Error && entry.message.rfind(start, 0) == 0 &&
                      entry.message.find("moved to " + Damaged()[0].string()) != std::string::npos;
        }
        EXPECT_TRUE(logged) << messages;
        // The fresh file works.
        Prefs::SetInt("fresh", 1);
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(File()));
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        // Still one: the fresh file is not taken for damaged when opened again.
        EXPECT_EQ(Damaged().size(), 1u);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, ADamagedFileGivesBackTheRowsThatCanStillBeRead) {
    constexpr int kRows = 600;
    // Each value starts with its own number, so it can be found in the raw bytes and checked
    // against its key later.
    auto valueOf = [](int i) { return std::to_string(i) + std::string(100, 'v'); };
    ASSERT_TRUE(Prefs::Open(File()));
    for (int i = 0; i < kRows; ++i) Prefs::SetString("k" + std::to_string(i), valueOf(i));
    Prefs::Close();
    // Scribble over one table page in the middle: one that holds stored values.
    std::string bytes;
    {
        std::ifstream in(File(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // SQLite keeps the page size in bytes 16 and 17, high byte first: 0x10 and 0x00 give 4096. The
    // casts stop a byte above 127 from turning negative.
    const std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const std::size_t hit = bytes.find(valueOf(kRows / 2));
    ASSERT_NE(hit, std::string::npos);
    // Rounds down to the page that holds the value: at offset 50,000 with pages of 4096 it is page
    // 12, which starts at 49,152.
    const std::size_t page = hit / pageSize;
    // Overwrites exactly one page and keeps the length, so the pages around it stay where they
    // were.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize), pageSize, '\xAB');
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_TRUE(Prefs::Open(File()));
    ASSERT_EQ(Damaged().size(), 1u);
    EXPECT_EQ(fs::file_size(Damaged()[0]), bytes.size());  // set aside whole
    int recovered = 0;
    for (int i = 0; i < kRows; ++i) {
        const std::string key = "k" + std::to_string(i);
        // Lost rows are allowed and counted by their absence, but a row that does come back must
        // hold its own value.
        if (!Prefs::HasKey(key)) continue;
        EXPECT_EQ(Prefs::GetString(key), valueOf(i)) << key;
        ++recovered;
    }
    // One page of about 4 KB holds a few dozen rows; everything else comes back.
    EXPECT_FALSE(Prefs::HasKey("k" + std::to_string(kRows / 2)));
    // A value is 103 bytes at most, so a 4096-byte page holds fewer than 40 of them; allowing 60
    // lost rows leaves some room.
    EXPECT_GT(recovered, kRows - 60);
    // The first and the last key show that reading goes on past the bad page and doesn't stop at
    // it.
    EXPECT_TRUE(Prefs::HasKey("k0"));
    EXPECT_TRUE(Prefs::HasKey("k" + std::to_string(kRows - 1)));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[Prefs] Open: Recovered " + std::to_string(recovered) +
                                             " readable values from the damaged file"));
    // They are in the new file, not only in memory.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_EQ(Prefs::GetString("k0"), valueOf(0));
    EXPECT_EQ(Damaged().size(), 1u);
}

TEST_F(PrefsTest, AReadOnlyFileIsStillReadWithOneWarning) {
    ASSERT_TRUE(Prefs::Open(File()));
    Prefs::SetInt("level", 7);
    Prefs::Close();
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    engine::Log::ClearCaptured();

    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_EQ(Prefs::GetInt("level"), 7);
    Prefs::SetInt("level", 8);
    Prefs::Save();
    // A time far past the one-second wait, so a commit would be due; it must not bring a second
    // warning.
    Prefs::Tick(100.0);
    EXPECT_EQ(Prefs::GetInt("level"), 8);  // kept in memory for this run
    Prefs::Close();
    int warnings = 0;
    for (const auto& entry : engine::Log::Captured()) {
        EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        warnings += entry.type == engine::LogType::Warning ? 1 : 0;
    }
    // One warning for Open, Save, Tick and Close together.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[Prefs] Open: Preference file " + File() +
                                             " is read-only; its values are loaded but changes can't be saved"));
    EXPECT_TRUE(Damaged().empty());

    // Adds the write bit and leaves the read bits alone, so the file can be opened normally again.
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(Prefs::Open(File()));
    // The 8 stayed in memory; the file still has the 7.
    EXPECT_EQ(Prefs::GetInt("level"), 7);
}

// Another program holding the file locked (a second copy of the game mid-commit, a backup
// tool) is no damage: a short lock is waited out, a lasting one leaves the file where it is.
TEST_F(PrefsTest, AFileLockedByAnotherProgramIsNeverMovedAside) {
    ASSERT_TRUE(Prefs::Open(File()));
    Prefs::SetInt("level", 7);
    Prefs::Close();
    // The short lock comes first. Both rounds rely on the file still holding 7, so neither may
    // change or move it.
    for (const bool lasting : {false, true}) {
        SCOPED_TRACE(lasting ? "kept locked" : "locked for a moment");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread release;
        if (!lasting) {
            release = std::thread([other] {
                // The lock is let go while Open is waiting, so Open has to keep trying for at
                // least these 200 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            });
        }
        engine::Log::ClearCaptured();
        const bool opened = Prefs::Open(File());
        // Joined before the connection is used again, since the thread works on the same handle.
        if (release.joinable()) release.join();
        // Ends the lasting lock. After the short one the transaction is already committed, so this
        // merely fails and the result is ignored.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        EXPECT_TRUE(Damaged().empty());
        EXPECT_EQ(opened, !lasting);
        // Under a lasting lock the store is empty and in memory, so GetInt gives its default of 0.
        EXPECT_EQ(Prefs::GetInt("level"), lasting ? 0 : 7);
        EXPECT_EQ(engine::Log::HasCaptured(engine::LogType::Error, "[Prefs] Open: Preference file " + File() +
                                               " is locked by another program (unreadable: database is locked); "
                                               "it is left as it is and preferences are kept in memory only"),
                  lasting);
        Prefs::Close();
        // With the lock gone the same path opens and still holds 7, so the failed Open left the
        // file as it was.
        ASSERT_TRUE(Prefs::Open(File()));
        EXPECT_EQ(Prefs::GetInt("level"), 7);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, AnUnusablePathKeepsTheStoreInMemory) {
    fs::create_directories(_dir / "prefs.db");  // a folder where the file should be
    EXPECT_FALSE(Prefs::Open(File()));
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // An empty path is how the store says that it has no file behind it.
    EXPECT_EQ(Prefs::FilePath(), "");
    bool logged = false;
    for (const auto& entry : engine::Log::Captured()) {
        logged |= entry.type == engine::LogType::Error && entry.message.find(File()) != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(PrefsTest, AResetDropsUncommittedChangesAndEmptiesTheStore) {
    ASSERT_TRUE(Prefs::Open(File()));
    Prefs::SetInt("a", 1);
    // Unlike Close, a reset does not commit: the value is gone from memory and, as the second Open
    // shows, was never in the file.
    engine::Statics::ResetAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::FilePath(), "");
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_FALSE(Prefs::HasKey("a"));
}

}  // namespace

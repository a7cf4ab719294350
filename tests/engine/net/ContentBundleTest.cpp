/*
 * Checks that a bundle of named entries survives writing and reading, and that altered bytes are
 * refused with an exact message. SampleBundle builds the same entries on each call; the tests
 * write them out whole or change one thing first. A failed open returns an empty optional and
 * fills the caller's error string, while a refused entry returns false and logs an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/net/ContentBundle.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/TestRuntime.h"

using engine::ContentBundle;
using Kind = engine::ContentBundle::EntryKind;

namespace {
ContentBundle SampleBundle() {
    ContentBundle bundle;
    bundle.AddText("Island", Kind::Scene, R"({"name":"Island"})");
    bundle.AddText("CSV/xpLevels", Kind::Text, "level,xp\n1,0\n");
    // The zero byte and 255 show that data is kept by length and not handled as text.
    bundle.Add("tile.png", Kind::Image, {0x89, 'P', 'N', 'G', 0, 255});
    // An entry with no data is valid and must come back from the file as well; only an empty name
    // is refused.
    bundle.Add("empty", Kind::Text, {});
    return bundle;
}

std::optional<ContentBundle> OpenBytes(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return ContentBundle::Open(bytes, error);
}
}  // namespace

TEST(ContentBundle, RoundTripsEveryEntryThroughAFile) {
    engine::testing::TempFolder folder;
    const std::string path = folder.File(std::string("Island") + std::string(ContentBundle::FILE_EXTENSION));
    std::string error;
    ASSERT_TRUE(SampleBundle().WriteFile(path, error)) << error;

    auto opened = ContentBundle::OpenFile(path, error);
    ASSERT_TRUE(opened.has_value()) << error;
    // Held in a variable so that expected does not refer into a temporary that is already gone.
    const ContentBundle sample = SampleBundle();
    const auto& expected = sample.entries();
    // The sizes must match before the loop may index both lists.
    ASSERT_EQ(opened->entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(opened->entries()[i].name, expected[i].name);
        EXPECT_EQ(opened->entries()[i].kind, expected[i].kind);
        EXPECT_EQ(opened->entries()[i].data, expected[i].data);
    }
    EXPECT_EQ(opened->FindText("CSV/xpLevels"), "level,xp\n1,0\n");
    EXPECT_EQ(opened->Find("missing"), nullptr);
}

TEST(ContentBundle, RefusesDamagedTruncatedAndForeignFilesWithClearErrors) {
    const auto good = SampleBundle().Serialize();
    auto flipped = good;
    // One bit changes and the length stays right, so only the hash can reveal it.
    flipped[good.size() - 3] ^= 0x40;  // a data byte
    auto cut = good;
    cut.resize(good.size() - 1);
    auto headerOnly = good;
    // 20 bytes is less than a whole header, which is reported differently from missing content.
    headerOnly.resize(20);
    auto foreign = good;
    foreign[0] = 'X';
    auto future = good;
    // Byte 8 belongs to the version number, as the expected message shows.
    future[8] = 2;
    auto trailing = good;
    trailing.push_back(0);

    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    const Row rows[] = {
        {"flipped data byte", flipped, "Content bundle hash mismatch: the content is damaged or was changed"},
        {"last byte cut", cut,
         "Content bundle is truncated: expected " + std::to_string(good.size()) + " bytes, found " +
             std::to_string(good.size() - 1)},
        {"header cut", headerOnly, "Content bundle is truncated: the header is incomplete"},
        {"empty", {}, "Content bundle is truncated: the header is incomplete"},
        {"bad magic", foreign, "Not a content bundle: bad magic"},
        {"newer version", future, "Content bundle version 2 is not supported (expected 1)"},
        {"trailing byte", trailing, "Content bundle has 1 unexpected trailing bytes"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(OpenBytes(row.bytes, error).has_value()) << row.what;
        // The full text is compared, so rewording a message means changing its row here too.
        EXPECT_EQ(error, row.error) << row.what;
    }
}

TEST(ContentBundle, RefusesEmptyAndDuplicateNamesWhenBuilding) {
    engine::testing::TestRuntime runtime;
    ContentBundle bundle;
    EXPECT_TRUE(bundle.AddText("a", Kind::Text, "1"));
    EXPECT_FALSE(bundle.AddText("a", Kind::Text, "2"));
    EXPECT_FALSE(bundle.AddText("", Kind::Text, "3"));
    // Refused entries leave the bundle as it was: only the first "a" remains.
    EXPECT_EQ(bundle.entries().size(), 1u);
    EXPECT_TRUE(engine::Log::HasCaptured(
        engine::LogType::Error, "ContentBundle: cannot add entry [a]: the name is empty, too long or already used"));
}

TEST(ContentBundle, ReportsAMissingFileByName) {
    std::string error;
    // A missing file is an ordinary failure with the path in the message, not an exception.
    EXPECT_FALSE(ContentBundle::OpenFile("/nonexistent/x.assetbundle", error).has_value());
    EXPECT_EQ(error, "Could not open content bundle [/nonexistent/x.assetbundle]");
}

/*
 * Checks a header list that ignores case in names, and the text format in which it is stored
 * beside a cached download. The tests go through Write and Read as a pair, so escaping on one side
 * must match unescaping on the other. Add reports whether the entry was taken, and Read adds to
 * the list it is given instead of replacing it.
 */
#include <gtest/gtest.h>

#include "services/DownloadHeaders.h"

using TavikEngine::DownloadHeaderFile;
using TavikEngine::DownloadHeaders;

TEST(DownloadHeaders, KeepsTheFirstValueOfANameComparedIgnoringCase) {
    DownloadHeaders headers;
    EXPECT_TRUE(headers.Add("Date", "first"));
    EXPECT_FALSE(headers.Add("DATE", "second"));
    ASSERT_NE(headers.Find("date"), nullptr);
    EXPECT_EQ(*headers.Find("date"), "first");
    EXPECT_EQ(headers.size(), 1u);
}

TEST(DownloadHeaderFile, WritesTheCacheLayoutAndReadsItBack) {
    DownloadHeaders headers;
    headers.Add("Date", "Tue, 01 Jul 2025 10:00:00 GMT");
    headers.Add("Cache-Control", "max-age=300");

    const std::string text = DownloadHeaderFile::Write(headers);
    EXPECT_EQ(text,
              "{\r\n\t\"Date\":\"Tue, 01 Jul 2025 10:00:00 GMT\",\r\n\t\"Cache-Control\":\"max-age=300\"\r\n}");

    DownloadHeaders read;
    DownloadHeaderFile::Read(text, read);
    EXPECT_EQ(read.entries(), headers.entries());
    EXPECT_EQ(DownloadHeaderFile::Stripped(text), "\"Date\":\"Tue, 01 Jul 2025 10:00:00 GMT\",\"Cache-Control\":\"max-age=300\"");
}

TEST(DownloadHeaderFile, WritesNoHeadersAsALineBreakAndABrace) {
    EXPECT_EQ(DownloadHeaderFile::Write(DownloadHeaders()), "\r\n}");
    DownloadHeaders read;
    DownloadHeaderFile::Read("\r\n}", read);
    EXPECT_TRUE(read.empty());
}

TEST(DownloadHeaderFile, AValueCannotInjectEntriesOfItsOwn) {
    DownloadHeaders headers;
    // Written unescaped, the quotes in this value would close it early and a max-age=99999 entry
    // would be read before the real no-store, which would then lose as the second of its name.
    headers.Add("X-Note", "a\",\"Cache-Control\":\"max-age=99999");
    headers.Add("X-Lines", "one\r\n\ttwo\\ \x01 {}");
    headers.Add("Cache-Control", "no-store");

    DownloadHeaders read;
    DownloadHeaderFile::Read(DownloadHeaderFile::Write(headers), read);
    EXPECT_EQ(read.entries(), headers.entries());
    EXPECT_EQ(*read.Find("Cache-Control"), "no-store");
}

TEST(DownloadHeaderFile, ReadingKeepsEntriesAlreadyPresentAndSkipsEmptyNames) {
    DownloadHeaders headers;
    headers.Add("Date", "from the response");
    DownloadHeaderFile::Read("{\r\n\t\"\":\"Date\":\"from the file\",\r\n\t\"X-Ok\":\"yes\",\"\\u00e9\\ud83d\\ude00\":\"u\"\r\n}", headers);

    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(*headers.Find("Date"), "from the response");
    EXPECT_EQ(*headers.Find("X-Ok"), "yes");
    EXPECT_EQ(*headers.Find("é😀"), "u");
}

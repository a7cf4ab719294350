/*
 * Checks how URLs are escaped and unescaped, and which ones count as local and map to a file path.
 * Tables hold the input and the expected result; a refused URL must also come with an error text.
 */
#include <gtest/gtest.h>

#include "engine/testing/LoopbackServer.h"
#include "engine/net/Url.h"

using engine::Url;

TEST(Url, EscapesEverythingButUnreservedCharactersAndUnescapesBack) {
    // Rows: unreserved characters untouched, a space, reserved characters, UTF-8 bytes, a percent.
    struct Row {
        std::string plain;
        std::string escaped;
    };
    const Row rows[] = {{"AZaz09-_.~", "AZaz09-_.~"},
                        {"a b", "a%20b"},
                        {"?&=/:+#", "%3F%26%3D%2F%3A%2B%23"},
                        {"é", "%C3%A9"},
                        {"100%", "100%25"}};
    for (const Row& row : rows) {
        // Escaping works on bytes, so é, two bytes in UTF-8, becomes two sequences.
        EXPECT_EQ(Url::Escape(row.plain), row.escaped);
        EXPECT_EQ(Url::Unescape(row.escaped), row.plain);
    }
}

TEST(Url, UnescapesPlusAsSpaceAndKeepsMalformedPercentSequences) {
    // A bare plus reads as a space, though Escape writes a space as %20. Lower-case hex digits are
    // accepted.
    EXPECT_EQ(Url::Unescape("a+b%2bc"), "a b+c");
    EXPECT_EQ(Url::Unescape("%zz%4"), "%zz%4");
    EXPECT_EQ(Url::Unescape("%"), "%");
}

TEST(Url, MapsLocalUrlsToFilesAndRefusesOthers) {
    // Stands in for the package root, so package URLs resolve below /pkg/streaming.
    engine::testing::PackageFolder folder("/pkg");
    const std::string package = engine::testing::PackageFolder::UrlPrefix();
    struct Row {
        std::string url;
        std::string path;  // empty: refused
    };
    // A package URL may not climb out with "..", and a prefix with no file name after it is
    // refused.
    const Row rows[] = {
        {"file:///data/cache/http_host_a", "/data/cache/http_host_a"},
        {"file:///data/a%20b", "/data/a%20b"},  // paths are taken as written
        {package + "Android/Island.assetbundle", "/pkg/streaming/Android/Island.assetbundle"},
        {package + "a/../../b", ""},
        {package, ""},
        {"jar:file:///elsewhere!/assets/x", ""},
        {"file://", ""},
        {"http://host/x", ""},
    };
    for (const Row& row : rows) {
        std::string error;
        auto path = Url::LocalPath(row.url, error);
        if (row.path.empty()) {
            EXPECT_FALSE(path.has_value()) << row.url;
            EXPECT_FALSE(error.empty()) << row.url;
        } else {
            ASSERT_TRUE(path.has_value()) << row.url << ": " << error;
            EXPECT_EQ(*path, row.path);
        }
    }
    // IsLocal looks only at the form of the URL; LocalPath can still refuse it.
    EXPECT_TRUE(Url::IsLocal("jar:file:///x"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Url::IsHttp("HTTPS://host/"));
    EXPECT_FALSE(Url::IsHttp("ftp://host/"));
}

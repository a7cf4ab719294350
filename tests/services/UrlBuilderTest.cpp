/*
 * Checks a builder that extends a URL part by part and remembers the last part added, which
 * decides what may be appended next. When it starts from existing text, it works out that last
 * part by scanning the text.
 */
#include "services/UrlBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using TavikEngine::UrlBuilder;

namespace {

// "api" receives a slash and "/items" keeps its own. The first query starts with a question mark
// and the next with an ampersand; passing false leaves "v&w" unescaped.
TEST(UrlBuilder, BuildsPartsInOrderAddingSlashesOnlyWhereMissing) {
    UrlBuilder url;
    url.AppendScheme("https").AppendAuthority("example.com", "", 8080).AppendPath("api").AppendPath("/items");
    url.AppendQuery("a", "1").AppendQuery("b", "x y");
    EXPECT_EQ(url.ToString(), "https://example.com:8080/api/items?a=1&b=x%20y");
    EXPECT_EQ(UrlBuilder().AppendScheme("ftp").AppendAuthority("host", "me").ToString(), "ftp://me@host");
    EXPECT_EQ(UrlBuilder("https://h/p").AppendQuery("k", "v&w", false).ToString(), "https://h/p?k=v&w");
}

// A lone slash after the host already counts as a path, which is why a query may follow it
// directly. Text without a scheme, such as "host", gives no part at all.
TEST(UrlBuilder, TakesTheLastPartFromAGivenUrl) {
    const struct {
        const char* url;
        UrlBuilder::EPart part;
    } rows[] = {
        {"https://host/path", UrlBuilder::EPart::PATH},
        {"https://host/", UrlBuilder::EPart::PATH},
        {"https://host", UrlBuilder::EPart::AUTH},
        {"https:", UrlBuilder::EPart::SCHEME},
        {"host", UrlBuilder::EPart::NULL_},
        {"https://host/p?a=1", UrlBuilder::EPart::QUERY},
    };
    for (const auto& row : rows) EXPECT_EQ(UrlBuilder(row.url)._pLastPart(), row.part) << row.url;
    EXPECT_NO_THROW(UrlBuilder("https://host/").AppendQuery("a", "1"));
}

// An append in the wrong order throws before the text is touched, so the builder still holds
// "https:". A misplaced slash in the starting text is reported as an invalid argument instead.
TEST(UrlBuilder, PartsOutOfOrderAreProgrammingErrors) {
    UrlBuilder url("https:");
    try {
        url.AppendScheme("http");
        FAIL() << "expected an error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Invalid call. _lastPart = SCHEME");
    }
    EXPECT_EQ(url.ToString(), "https:");  // unchanged
    EXPECT_THROW(UrlBuilder("https://h/p?a=1").AppendPath("more"), std::logic_error);
    EXPECT_THROW(UrlBuilder().AppendQuery("a", "1"), std::logic_error);
    try {
        UrlBuilder("/root");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid slash placement: 0");
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "services/DownloadCacheControl.h"

using TavikEngine::DownloadCacheControl;

TEST(DownloadCacheControl, ReadsTheFreshnessSpanOfEachDirectiveInOrder) {
    struct Row {
        const char* value;
        int seconds;  // 0 or less: stale
    };
    const Row rows[] = {
        {"max-age=300", 300},             // fresh for five minutes
        {"max-age=0", -1},                // zero means stale, not "forever"
        {"no-cache", -1},
        {"no-store", -1},
        {"public", -1},                   // nothing that says how long
        {"max-age=300, no-cache", -1},    // the later directive wins
        {"no-cache, max-age=300", 300},   // ... either way round
        {"public, max-age=60", 60},
        {" max-age = 45 ", 45},           // white space around the number
        {"max-age=soon", -1},             // a number that does not read counts as 0
        {"max-age=1=2", -1},              // not exactly one "=": ignored
        {"max-age=99999999999", -1},      // out of the 32-bit range: does not read
        {"", -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DownloadCacheControl::TimeoutSeconds(row.value), row.seconds) << row.value;
    }
}

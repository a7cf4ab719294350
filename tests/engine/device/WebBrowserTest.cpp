#include "engine/device/WebBrowser.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

using engine::Log;
using engine::LogType;
using engine::WebBrowser;

namespace {

class WebBrowserTest : public engine::testing::RuntimeTest {};

TEST_F(WebBrowserTest, RecordsHttpAndHttpsAddressesWithoutLaunching) {
    EXPECT_TRUE(WebBrowser::OpenURL("https://isleclub.example/help"));
    EXPECT_TRUE(WebBrowser::OpenURL("HTTP://isleclub.example/?a=1&b=2"));
    EXPECT_EQ(WebBrowser::Opened(), (std::vector<std::string>{"https://isleclub.example/help", "HTTP://isleclub.example/?a=1&b=2"}));
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(WebBrowserTest, RefusesEveryOtherAddressWithAnError) {
    const char* refused[] = {
        "file:///etc/passwd",                 // local files
        "javascript:alert(1)",                // script
        "mailto:someone@example.com",         // other handlers
        "xdg-open",                           // a bare word, not an address
        "--help",                             // would read as an option to the opener
        "httpx://example.com",                // a scheme that only starts like http
        "https://",                           // no host
        "https://example.com/a b",            // blanks are not part of an address
        "https://example.com/\n--x",          // control characters
        "",
    };
    for (const char* url : refused) {
        Log::ClearCaptured();
        EXPECT_FALSE(WebBrowser::OpenURL(url)) << url;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, std::string("[WebBrowser] OpenURL: Refused \"") + url +
                                                         "\": only http and https addresses are opened"))
            << url;
    }
    EXPECT_TRUE(WebBrowser::Opened().empty());
}

TEST_F(WebBrowserTest, RecordsAreClearedBetweenRuns) {
    ASSERT_TRUE(WebBrowser::OpenURL("https://isleclub.example"));
    engine::testing::TestRuntime fresh;
    EXPECT_TRUE(WebBrowser::Opened().empty());
    EXPECT_TRUE(WebBrowser::recordOnly());
}

}  // namespace

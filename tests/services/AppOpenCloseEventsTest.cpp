/*
 * Feeds pause, focus, quit and destruction into the app events and checks that they come out as
 * alternating opens and closes with the right time spans. Subscribing creates the one object that
 * listens, and its first frame reports the first open, so tests subscribe, step a frame and then
 * report changes. Time comes from a clock that moves only through Advance, which makes the logged
 * seconds exact.
 */
#include "services/AppOpenCloseEvents.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"

using engine::DateTime;
using engine::LogType;
using engine::Runtime;
using TavikEngine::AppOpenCloseEvents;

namespace {

class AppOpenCloseEventsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // A zero offset keeps the stored closing time the same in every time zone; one test
        // compares it as text.
        DateTime::SetLocalUtcOffset(engine::TimeSpan());
        // The source reads _now at each call, so Advance takes effect at once.
        DateTime::SetNowSource([this] { return _now.Ticks(); });
    }
    void Advance(double seconds) { _now = _now.AddSeconds(seconds); }
    static std::size_t Objects() {
        return engine::FindObjectsOfType<AppOpenCloseEvents>(true).size();
    }
    static bool Logged(const std::string& text) { return engine::Log::HasCaptured(LogType::Log, text); }

    DateTime _now{2030, 1, 1, 12, 0, 0};
    int opens = 0, closes = 0;
    void Listen() {
        AppOpenCloseEvents::Add_pOnAppOpen([this] { ++opens; });
        AppOpenCloseEvents::Add_pOnAppClose([this] { ++closes; });
    }
};

TEST_F(AppOpenCloseEventsTest, SubscribingMakesExactlyOnePersistentObject) {
    // Only adding a handler creates the object; removing one, even with an unknown id, must not.
    AppOpenCloseEvents::Remove_pOnAppOpen(12345);
    EXPECT_EQ(Objects(), 0u);
    Listen();
    AppOpenCloseEvents::Add_pOnAppClose([] {});
    EXPECT_EQ(Objects(), 1u);
    EXPECT_NE(engine::SceneObject::Find("AppOpenCloseEvents"), nullptr);
    engine::SceneObject::Create("Second")->AddComponent<AppOpenCloseEvents>();
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[AppOpenCloseEvents] Singleton instance already exists"));
    // The surplus object logs its error at once, but the count is taken after a frame, when it has
    // gone.
    runtime.StepFrames(1);
    EXPECT_EQ(Objects(), 1u);
    EXPECT_EQ(opens, 1);  // the first frame opens, once
}

TEST_F(AppOpenCloseEventsTest, OpensAndClosesStrictlyAlternate) {
    Listen();
    runtime.StepFrames(1);
    EXPECT_FALSE(AppOpenCloseEvents::_pHasAppClosedTime());
    EXPECT_FALSE(Logged("[AppOpenCloseEvents] OnAppOpened: Closed for 0 secs"));
    // Open since 12:00:00, so the close falls at 12:00:30 and spans 30 seconds. The log line and
    // the stored text must both come from that one reading.
    Advance(30);
    Runtime::ReportPause(true);
    Runtime::ReportFocus(false);  // the same close
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Logged("[AppOpenCloseEvents] OnAppClosed: Open for 30 secs"));
    EXPECT_EQ(engine::Prefs::GetString("AOCE_ACT"), "01/01/2030 12:00:30");  // the same reading
    Advance(12.5);
    Runtime::ReportPause(false);
    // The end of the pause has already opened the app, so the returning focus adds nothing and
    // opens goes from 1 to 2.
    Runtime::ReportFocus(true);
    EXPECT_EQ(opens, 2);
    EXPECT_TRUE(Logged("[AppOpenCloseEvents] OnAppOpened: Closed for 12.5 secs"));
    EXPECT_TRUE(AppOpenCloseEvents::_pHasAppClosedTime());
    Runtime::ReportPause(true);
    runtime.Quit();  // a close is already pending: nothing more
    EXPECT_EQ(closes, 2);
}

TEST_F(AppOpenCloseEventsTest, ACloseBeforeAnyOpenSpansNothing) {
    Listen();  // the object exists, but its first frame has not come yet
    // Moves the clock so that a span counted from the creation of the object would show as 100
    // instead of 0.
    Advance(100);
    runtime.Quit();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(opens, 0);
    EXPECT_TRUE(Logged("[AppOpenCloseEvents] OnAppClosed: Open for 0 secs"));
    EXPECT_EQ(AppOpenCloseEvents::_pAppOpenTimeSpan().Ticks(), 0);
}

TEST_F(AppOpenCloseEventsTest, DestroyingTheObjectClosesAndTheNextSubscriptionMakesANewOne) {
    Listen();
    runtime.StepFrames(1);
    engine::DestroyImmediate(engine::SceneObject::Find("AppOpenCloseEvents"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Objects(), 0u);
    AppOpenCloseEvents::Add_pOnAppOpen([] {});
    EXPECT_EQ(Objects(), 1u);
    runtime.StepFrames(1);
    // One open from each object's first frame. The handlers added by Listen outlive the destroyed
    // object and also hear the new one.
    EXPECT_EQ(opens, 2);
}

}  // namespace

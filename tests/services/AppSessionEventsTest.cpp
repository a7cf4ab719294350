/*
 * Checks how app opens and closes are turned into sessions: the first open begins one, an absence
 * of up to 600 seconds resumes it, and a longer one ends it and begins another. Handlers append a
 * word to events, so a test compares both which events came and their order. The session object
 * depends on the open and close events, which need a frame before they report the first open. Time
 * moves only through Advance, and only time spent open counts towards the session length.
 */
#include "services/AppSessionEvents.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "services/AppOpenCloseEvents.h"
#include "services/FirstLaunchChecker.h"
#include "services/PlayerPrefsUtils.h"

using engine::DateTime;
using engine::LogType;
using engine::Runtime;
using TavikEngine::AppSessionEvents;
using TavikEngine::FirstLaunchChecker;

namespace {

class AppSessionEventsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        DateTime::SetLocalUtcOffset(engine::TimeSpan());
        DateTime::SetNowSource([this] { return _now.Ticks(); });
    }
    void Advance(double seconds) { _now = _now.AddSeconds(seconds); }
    void Listen() {
        AppSessionEvents::Add_pOnBeginSession([this] { events.push_back("begin"); });
        // Reads the length inside the handler because it is back at 0 once the next session has
        // begun. The cast drops any fraction, so 75 seconds are recorded as "end 75".
        AppSessionEvents::Add_pOnEndSession([this] {
            events.push_back("end " + std::to_string(static_cast<int>(AppSessionEvents::_pEndSessionLength())));
        });
        AppSessionEvents::Add_pOnResumeSession([this] { events.push_back("resume"); });
    }
    // Moves the clock between the two reports, so the absence lasts exactly the given time. The
    // app must already be open, or the pause does not end a stretch of open time.
    void CloseFor(double seconds) {
        Runtime::ReportPause(true);
        Advance(seconds);
        Runtime::ReportPause(false);
    }
    // Counts whole messages that are equal to the text, to show that something was logged once and
    // not twice.
    static int Count(const std::string& text) {
        int n = 0;
        for (const auto& entry : engine::Log::Captured()) n += entry.message == text ? 1 : 0;
        return n;
    }

    DateTime _now{2030, 1, 1, 12, 0, 0};
    std::vector<std::string> events;
};

TEST_F(AppSessionEventsTest, TheFirstStartEverBeginsANewSessionOnce) {
    Listen();
    // The first frame brings the open; the second shows that the session does not begin again.
    runtime.StepFrames(2);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[AppSessionEvents] OnAppOpened: No app-closed time"));
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(Count("[AppSessionEvents] OnAppOpened"), 1);  // not again on its first frame
    EXPECT_TRUE(AppSessionEvents::_pHasAlreadyBegunNewSession());
    EXPECT_FALSE(AppSessionEvents::_pHasAlreadyResumedOldSession());
    EXPECT_EQ(engine::Prefs::GetInt("SSFC_INS"), 1);
}

TEST_F(AppSessionEventsTest, AnObjectMadeAfterTheOpenHandlesItOnItsFirstFrame) {
    TavikEngine::AppOpenCloseEvents::Add_pOnAppOpen([] {});
    runtime.StepFrames(1);  // the open is reported before the session object exists
    Listen();
    // The open is already past, so no event will reach the new object; it has to notice on its own
    // first frame that the app is open.
    runtime.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
}

TEST_F(AppSessionEventsTest, ShortAbsencesResumeAndLongOnesStartOverAddingUpTimeOpen) {
    Listen();
    runtime.StepFrames(1);
    Advance(30);
    CloseFor(600);  // exactly the limit: resumed
    Advance(45);
    CloseFor(600.5);  // past the limit: the old session ends, a new one begins
    // The ended session counts 30 + 45 = 75 seconds open; the 600 seconds away between them are
    // left out.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "resume", "end 75", "begin"}));
    EXPECT_EQ(AppSessionEvents::_pEndSessionLength(), 0.0f);
    EXPECT_TRUE(AppSessionEvents::_pHasAlreadyBegunNewSession());
    Advance(10);
    Runtime::ReportPause(true);
    // The new session started from zero, so the close stores only its own 10 seconds and not 85.
    EXPECT_EQ(engine::Prefs::GetFloat("SSFC_SLN"), 10.0f);
}

TEST_F(AppSessionEventsTest, ACloseBeforeAnyOpenAddsNoSessionLength) {
    Listen();  // objects made, no frame yet: no open reported
    Advance(5000);
    runtime.Quit();
    // The default of -1 tells a key that was never written from one written as 0.
    EXPECT_EQ(engine::Prefs::GetFloat("SSFC_SLN", -1.0f), -1.0f);  // nothing written
    EXPECT_EQ(AppSessionEvents::_pEndSessionLength(), 0.0f);
}

TEST_F(AppSessionEventsTest, ASecondSessionObjectRemovesItself) {
    Listen();
    engine::SceneObject::Create("Other")->AddComponent<AppSessionEvents>();
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[AppSessionEvents] Singleton instance already exists"));
    runtime.StepFrames(1);
    // A single begin shows that the surplus object did not handle the open a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
}

TEST_F(AppSessionEventsTest, FirstLaunchIsTrueOnceAndProvenByTheFlagOrAnotherKey) {
    // No checker is in the scene, yet the question is still answered; the missing object is only
    // logged as an error.
    EXPECT_TRUE(FirstLaunchChecker::_pIsFirstLaunch());
    EXPECT_TRUE(engine::Log::HasCaptured(
        LogType::Error, "[FirstLaunchChecker] Missing singleton instance.  Please ensure placement in Main scene."));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[FirstLaunchChecker] SetFirstLaunchValue: _isFirstLaunch=True"));
    // The flag is stored as soon as the question is answered, so that a later run finds it and
    // reports false.
    EXPECT_EQ(engine::Prefs::GetInt("FLC_HDFL"), 1);

    // Drops the answer held in memory, which would otherwise be returned again. The flag is then
    // written by hand, so this part does not depend on what the first one stored.
    engine::Statics::ResetAll();  // the next run
    engine::Prefs::SetInt("FLC_HDFL", 1);
    EXPECT_FALSE(FirstLaunchChecker::_pIsFirstLaunch());

    engine::Statics::ResetAll();
    // Progress saved under another key also proves an earlier run, here without writing the flag.
    engine::Prefs::SetInt("legacyProgress", 3);
    engine::SceneObject* object = engine::SceneObject::Create("Checker");
    object->SetActive(false);  // as scene data would: fields are set before it wakes
    object->AddComponent<FirstLaunchChecker>()->_altCheckPlayerPrefsKey = "legacyProgress";
    object->SetActive(true);
    EXPECT_FALSE(FirstLaunchChecker::_pIsFirstLaunch());
}

}  // namespace

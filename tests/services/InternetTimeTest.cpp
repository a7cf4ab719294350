/*
 * Runs the internet clock against a local HTTP server and a device clock moved by hand, so
 * expected times can be exact. A clock sends a request, takes the Date header of the answer,
 * corrects it for the travel time and then answers from that cached value plus the device time
 * gone by since. Answers are handled while frames are stepped, so tests wait by pumping frames.
 * The server handler runs beside the test thread, which is why the counters and switches they
 * share during a request are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/TestRuntime.h"
#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "services/InternetTime.h"
#include "engine/testing/LoopbackServer.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using TavikEngine::EInitializeType;
using TavikEngine::InternetTime;

namespace {

// Three hours behind the server's date, so a reading shows at once which of the two clocks it came
// from.
const DateTime kDeviceStart(2025, 7, 1, 9, 0, 0, 0, DateTimeKind::Utc);
const char* const kServerDate = "Tue, 01 Jul 2025 12:00:00 GMT";

class InternetTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Device and server times both read in a zone two hours ahead of universal time.
        DateTime::SetLocalUtcOffset(TimeSpan(0, 2, 0, 0));
        DateTime::SetNowSource([this] { return deviceTicks.load(); });
        server.server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the gate, so a test can see that the request has arrived while its
            // answer is still held back.
            ++hits;
            if (hold) gate.Wait();
            res.status = status;
            res.set_header("Date", date);
            res.set_content("", "text/plain");
        });
        server.Start();
        runtime.StepFrames(1);
    }
    void TearDown() override {
        // The gate opens first because a handler still waiting there would keep the server from
        // stopping.
        gate.Open();
        server.Stop();
        // The installed source reads a member of this fixture, so it must be gone before the
        // fixture is.
        DateTime::SetNowSource({});
    }

    // A clock whose settings are in place before its creation hook runs, as scene data would be.
    InternetTime* MakeClock(EInitializeType initType, bool withServer = true, float period = 0.0f) {
        engine::SceneObject* object = engine::SceneObject::Create("InternetTime");
        object->SetActive(false);
        auto* clock = object->AddComponent<InternetTime>();
        clock->_initType = initType;
        clock->_serverTimeSyncPeriodSecs = period;
        if (withServer) clock->_serverUrl = server.Url("/");
        // Activation runs the creation hook, so an AWAKE clock asks for the time from here on;
        // fields that steer the first request must be set above.
        object->SetActive(true);
        return clock;
    }

    // Steps one frame per try until the condition holds or the limit of 5 seconds passes. The
    // result tells which, so callers assert it.
    bool Frames(const std::function<bool()>& done) {
        return engine::testing::PumpUntil(done, 5.0, [this] { runtime.StepFrames(1); });
    }
    // Stepping frames leaves the device clock where it is; this call is what moves it, so two
    // readings with no call between them are equal.
    void AdvanceDevice(double seconds) { deviceTicks += TimeSpan::FromSeconds(seconds).Ticks(); }

    engine::testing::TestRuntime runtime;
    engine::testing::LoopbackServer server;
    engine::testing::Gate gate;
    std::atomic<std::int64_t> deviceTicks = kDeviceStart.Ticks();
    std::atomic<int> hits = 0;
    std::atomic<bool> hold = false;
    int status = 200;
    std::string date = kServerDate;
};

}  // namespace

TEST_F(InternetTimeTest, CorrectsTheServerTimeByHalfTheRoundTrip) {
    hold = true;
    MakeClock(EInitializeType::AWAKE);
    // Waiting for the hit makes sure the request left at 9:00:00 device time, before the clock is
    // moved.
    ASSERT_TRUE(Frames([this] { return hits == 1; }));
    AdvanceDevice(2.0);  // the answer arrives two device seconds after the request left
    gate.Open();
    ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime(); }));

    AdvanceDevice(1.0);
    const DateTime server = DateTime(2025, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
    // Half of the 2 s round trip is added to the header's 12:00:00, which gives 12:00:01 on
    // arrival. One more device second makes it 12:00:02, or 14:00:02 in the local zone.
    EXPECT_EQ(InternetTime::_pInternetNow(), server + TimeSpan::FromSeconds(2.0));
    EXPECT_EQ(InternetTime::_pInternetToday(), server.Date());
    EXPECT_EQ(InternetTime::_pDeviceNow(), kDeviceStart.ToLocalTime() + TimeSpan::FromSeconds(3.0));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log,
                                         std::string("[InternetTime] GetInternetTime: Date from header: ") + kServerDate));
}

TEST_F(InternetTimeTest, AFailedRequestKeepsTheDeviceFallbackAndStillFinishesTheStartUpJob) {
    status = 500;
    InternetTime* clock = MakeClock(EInitializeType::INIT_FACADE);
    EXPECT_EQ(hits, 0);  // INIT_FACADE waits for the start-up queue
    clock->OnStartInitialising();
    // A failed request has to end the job as well, or start-up would be held until the time-out.
    ASSERT_TRUE(Frames([clock] { return clock->OnUpdateInitialising() == InitialisationState::FINISHED; }));

    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[InternetTime] GetInternetTime: Error: HTTP 500 Internal Server Error"));
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
    EXPECT_EQ(InternetTime::_pFallbackNow(), InternetTime::_pDeviceNow());
    // Without a valid time this accessor gives the minimum date and logs an error, while the
    // fallback accessor above gives device time.
    EXPECT_EQ(InternetTime::_pInternetNow(), DateTime::MinValue());
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[InternetTime] GetNow: No valid time data"));
}

TEST_F(InternetTimeTest, AnUnreadableDateHeaderLeavesTheCachedTimeAlone) {
    InternetTime* clock = MakeClock(EInitializeType::START);
    ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime(); }));
    const DateTime before = InternetTime::_pInternetNow();

    date = "Tuesday, sometime";
    clock->RequestServerTimeSync();
    // The second hit shows just that the server was reached; the active count must also drop to
    // zero before the answer can have been handled.
    ASSERT_TRUE(Frames([this] { return hits == 2 && engine::WebRequest::ActiveCount() == 0; }));
    runtime.StepFrames(2);
    // Exact equality works because the device clock has not moved since the first reading.
    EXPECT_EQ(InternetTime::_pInternetNow(), before);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[InternetTime] GetInternetTime: Unreadable date header [Tuesday, sometime]"));
}

TEST_F(InternetTimeTest, KeepsToTheDeviceClockWithoutAServerOrWhenAskedTo) {
    MakeClock(EInitializeType::AWAKE, /*withServer=*/false);
    runtime.StepFrames(3);
    EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);
    EXPECT_EQ(hits, 0);
    // With no server address, device time itself counts as internet time, and no request is sent.
    EXPECT_TRUE(InternetTime::_pHasInternetTime());
    EXPECT_EQ(InternetTime::_pInternetNow(), InternetTime::_pDeviceNow());

    InternetTime* clock = MakeClock(EInitializeType::AWAKE);
    ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime(); }));
    EXPECT_NE(InternetTime::_pInternetNow(), InternetTime::_pDeviceNow());
    // The flag is looked at on reading, so it takes effect at once, without a new request.
    clock->_useDeviceTime = true;
    EXPECT_EQ(InternetTime::_pInternetNow(), InternetTime::_pDeviceNow());
}

TEST_F(InternetTimeTest, RepeatsRequestsAfterEachPeriodOfUnscaledTime) {
    // Rows: no period gives no repeats; a period of 60 s repeats about a minute after completion.
    struct Row {
        float period;
        int hitsAfterAMinute;
    };
    // The order matters: the first row's clock is not removed, but with no period it sends nothing
    // that could add to the second row's count.
    const Row rows[] = {{0.0f, 1}, {60.0f, 2}};
    for (const Row& row : rows) {
        hits = 0;
        MakeClock(EInitializeType::AWAKE, true, row.period);
        ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime() && engine::WebRequest::ActiveCount() == 0; }));
        // Stops half a second short of the 60 s period; the second step below carries the time
        // past it to 60.5 s.
        runtime.StepSeconds(59.5, 0.25);
        // Frames that move no time let a request started by then reach the server.
        engine::testing::PumpUntil([] { return false; }, 0.05, [this] { runtime.StepFrames(1, 0.0); });
        EXPECT_EQ(hits, 1) << row.period;
        runtime.StepSeconds(1.0, 0.25);
        ASSERT_TRUE(Frames([this, &row] { return hits == row.hitsAfterAMinute; })) << row.period;
        // A request still running here could be counted after the next row sets the counter back
        // to zero.
        ASSERT_TRUE(Frames([] { return engine::WebRequest::ActiveCount() == 0; }));
    }
}

TEST_F(InternetTimeTest, AsksForARequestOnEveryResumeAfterAPause) {
    MakeClock(EInitializeType::AWAKE);
    ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime(); }));
    engine::Runtime::ReportPause(false);  // a resume before any pause asks for nothing
    runtime.StepFrames(2);
    EXPECT_EQ(hits, 1);

    engine::Runtime::ReportPause(true);
    engine::Runtime::ReportPause(false);
    ASSERT_TRUE(Frames([this] { return hits == 2; }));
    // One earlier pause is enough: this resume has no new pause before it and still asks for a
    // request.
    engine::Runtime::ReportPause(false);
    ASSERT_TRUE(Frames([this] { return hits == 3; }));
}

TEST_F(InternetTimeTest, TheStartUpJobStopsWaitingJustAfterItsTimeOut) {
    hold = true;
    InternetTime* clock = MakeClock(EInitializeType::INIT_FACADE);
    clock->_initWaitTimeout = 1.5f;
    clock->OnStartInitialising();
    // Exactly 1.5 s is not yet a time-out, because the limit has to be exceeded; at 1.75 s the job
    // ends. Both steps are exact in binary, so rounding cannot blur the boundary.
    runtime.AdvanceClock(1.5);
    EXPECT_EQ(clock->OnUpdateInitialising(), InitialisationState::INITIALISING);
    runtime.AdvanceClock(0.25);
    EXPECT_EQ(clock->OnUpdateInitialising(), InitialisationState::FINISHED);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "[InternetTime] Initialization timed out after 1.5 seconds"));
}

TEST(InternetTimeWithoutInstance, FallsBackToTheDeviceClockWithAWarning) {
    engine::testing::TestRuntime runtime;
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
    // No time source is installed here, so dates are compared and a small step between the two
    // readings does not matter.
    EXPECT_EQ(InternetTime::_pFallbackNow().Date(), InternetTime::_pDeviceToday());
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "[InternetTime] No InternetTime instance"));
}

TEST_F(InternetTimeTest, OffersATimePageWithTheCachedTimesAToggleAndAForcedSync) {
    InternetTime* clock = MakeClock(EInitializeType::AWAKE);
    std::shared_ptr<TavikDebugMenu> page;
    for (const auto& root : TavikDebugMenuManager::_pRootMenus()) {
        if (root->_pDebugMenuName() == "TIME") page = root;
    }
    ASSERT_NE(page, nullptr);
    // Read before a frame has been stepped, so no answer is cached yet. The device's 9:00
    // universal time shows as 11:00 in the zone two hours ahead.
    EXPECT_EQ(page->_pInfoText(), "Cached:\n\tDevice: <none>\n\tInternet: <none>\nNow:\n\tDevice: 07/01/2025 11:00:00\n\tInternet: <none>");

    ASSERT_TRUE(Frames([] { return InternetTime::_pHasInternetTime(); }));
    EXPECT_EQ(page->_pInfoText(), "Cached:\n\tDevice: 07/01/2025 11:00:00\n\tInternet: 07/01/2025 14:00:00\nNow:\n\tDevice: "
                                  "07/01/2025 11:00:00\n\tInternet: 07/01/2025 14:00:00");

    std::shared_ptr<TavikDebugMenuButton> toggle;
    std::shared_ptr<TavikDebugMenuButton> sync;
    for (const auto& button : page->_pButtons()) {
        // The label is worked out on refresh, so it is brought up to date before it is compared.
        button->RefreshButtonText();
        if (button->_pButtonText().starts_with("Use Internet")) toggle = button;
        if (button->_pButtonText() == "Force Sync") sync = button;
    }
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(toggle->_pButtonText(), "Use Internet [X]");
    // The mark stands for internet time, so pressing sets the opposite flag, and the label follows
    // without a separate refresh.
    toggle->Press();
    EXPECT_TRUE(clock->_useDeviceTime);
    EXPECT_EQ(toggle->_pButtonText(), "Use Internet [  ]");

    // A forced sync sends its request even while the clock is set to device time.
    sync->Press();
    ASSERT_TRUE(Frames([this] { return hits == 2; }));
}

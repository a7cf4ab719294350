#pragma once
// Shared by the download tests: a stepped runtime, a loopback server, a package folder, and a
// pump that runs frames until a request has ended.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"
#include "services/DownloadRequest.h"
#include "engine/testing/LoopbackServer.h"

namespace downloadtest {

/// Counts a request's callbacks and the status each one saw.
struct Outcome {
    int successes = 0;
    int failures = 0;
    DownloadStatus statusAtCallback = DownloadStatus::NOT_DOWNLOADING;

    void Watch(DownloadRequest& request) {
        request.onSuccessCallBack.Add([this](DownloadRequest& r) {
            ++successes;
            statusAtCallback = r._pCurrentStatus();
        });
        request.onFailCallback.Add([this](DownloadRequest& r) {
            ++failures;
            statusAtCallback = r._pCurrentStatus();
        });
    }
    [[nodiscard]] bool ended() const { return successes + failures > 0; }
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.StepFrames(1); }
    void TearDown() override {
        gate.Open();
        server.Stop();
    }

    /// A request of type T for `path` on the loopback server (or a full URL), watched by `outcome`.
    template <typename T = DownloadRequest>
    std::shared_ptr<T> Make(const std::string& pathOrUrl, bool debug = true) {
        auto request = std::make_shared<T>();
        request->doDebug = debug;
        request->requestUrl(pathOrUrl.starts_with("/") ? server.Url(pathOrUrl) : pathOrUrl);
        outcome.Watch(*request);
        return request;
    }

    /// Runs short frames until the watched request has ended; false after `seconds` of real time.
    bool RunUntilEnded(double seconds = 10.0) {
        return engine::testing::PumpUntil([this] { return outcome.ended(); }, seconds, [this] { runtime.StepFrames(1, 0.001); });
    }

    [[nodiscard]] static bool Logged(const std::string& text) {
        return engine::Log::HasCaptured(engine::LogType::Log, text);
    }
    [[nodiscard]] static int CountLogged(const std::string& text) {
        int count = 0;
        for (const auto& entry : engine::Log::Captured()) count += entry.message == text ? 1 : 0;
        return count;
    }

    engine::testing::TestRuntime runtime;
    engine::testing::TempFolder packageFolder;
    engine::testing::PackageFolder package{packageFolder.path.string()};
    engine::testing::LoopbackServer server;
    engine::testing::Gate gate;
    Outcome outcome;
};

}  // namespace downloadtest

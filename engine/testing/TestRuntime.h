#pragma once
// The headless test kit: a clean engine with a stepped clock, a temporary data folder and
// log capture. One per test:
//
//     TEST(Thing, DoesItsJob) {
//         engine::testing::TestRuntime runtime;
//         auto* object = engine::SceneObject::Create("Thing");
//         runtime.StepFrames(3);
//     }

#include <string>

#include <gtest/gtest.h>

namespace engine::testing {

class TestRuntime {
public:
    /// Resets every engine static, installs the stepped clock, a fresh temporary data
    /// folder and log capture (echo off unless ISLE_TEST_LOG is set).
    TestRuntime();
    ~TestRuntime();
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    /// Runs `count` frames, each advancing the clock by `secondsPerFrame`.
    void StepFrames(int count = 1, double secondsPerFrame = 1.0 / 60.0);
    /// Runs frames of `secondsPerFrame` until `seconds` of clock time have passed.
    void StepSeconds(double seconds, double secondsPerFrame = 1.0 / 60.0);
    /// Moves the clock on without running a frame.
    void AdvanceClock(double seconds);
    /// Real seconds the stepped clock shows.
    [[nodiscard]] double clock() const { return _clock; }

    /// A temporary folder removed when the runtime ends; also Application::persistentDataPath.
    [[nodiscard]] const std::string& dataFolder() const { return _dataFolder; }

    /// Runs the quit path (OnApplicationQuit, quitting hooks) as the app would at exit.
    void Quit();

private:
    double _clock = 1000.0;
    std::string _dataFolder;
};

/// A fixture that gives each test its own TestRuntime as `runtime`.
class RuntimeTest : public ::testing::Test {
protected:
    TestRuntime runtime;
};

}  // namespace engine::testing

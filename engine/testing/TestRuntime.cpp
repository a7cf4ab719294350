/*
 * Sets up and tears down global engine state around one test, then runs frames against a clock
 * that moves only when told to. Because the statics, clock, log capture and data path are shared
 * by the process, two live instances would overwrite each other's setup.
 */
#include "engine/testing/TestRuntime.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/device/WebBrowser.h"

namespace engine::testing {

namespace {
std::string MakeTempFolder() {
    std::random_device device;
    std::mt19937_64 random(device());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = base / ("isleclub-test-" + std::to_string(random()));
        std::error_code error;
        // create_directory returns true only when it made the folder, so a name already in use
        // leads to another attempt.
        if (std::filesystem::create_directory(folder, error)) return folder.string();
    }
    return (base / "isleclub-test").string();
}
}  // namespace

TestRuntime::TestRuntime() {
    Statics::ResetAll();
    // The lambda reads _clock through `this`, so the destructor has to restore the system clock
    // before the object is gone.
    Time::SetClock([this] { return _clock; });
    _dataFolder = MakeTempFolder();
    Application::persistentDataPath(_dataFolder);
    Application::isBatchMode(true);
    WebBrowser::recordOnly(true);  // window tests leave batch mode; never launch a browser
    Log::SetEcho(std::getenv("ISLE_TEST_LOG") != nullptr);
    Log::StartCapture();
}

TestRuntime::~TestRuntime() {
    Statics::ResetAll();
    Time::UseSystemClock();
    Log::StopCapture();
    Log::SetEcho(true);
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(_dataFolder, error);
}

void TestRuntime::StepFrames(int count, double secondsPerFrame) {
    for (int i = 0; i < count; ++i) {
        // The clock moves first, so the frame already sees its new time.
        _clock += secondsPerFrame;
        Runtime::Frame();
    }
}

void TestRuntime::StepSeconds(double seconds, double secondsPerFrame) {
    // The small margin absorbs rounding: 60 steps of 1/60 may land just short of one second, and
    // without it a 61st frame would run. secondsPerFrame must be positive for the loop to end.
    const double end = _clock + seconds - 1e-9;
    while (_clock < end) {
        _clock += secondsPerFrame;
        Runtime::Frame();
    }
}

void TestRuntime::AdvanceClock(double seconds) { _clock += seconds; }

void TestRuntime::Quit() { Runtime::Shutdown(); }

}  // namespace engine::testing

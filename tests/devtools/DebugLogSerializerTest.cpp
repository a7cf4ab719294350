// The log file: exact bytes of records and markers, one file per run, file errors.

#include "devtools/DebugLogSerializer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

namespace {

// These tests create the serializer on a scene object, send it messages directly through OnLog or
// through the engine log, and compare the raw bytes of EngineLog.txt. What reaches the file
// depends on a flush, so a test steps a frame, logs an exception or destroys the component before
// it reads. The expected strings fix the record layout: the message, an optional stack line, then
// a blank line, with CR LF endings.
class DebugLogSerializerTest : public engine::testing::RuntimeTest {
protected:
    DebugLogSerializer* Make() {
        return engine::SceneObject::Create("Log")->AddComponent<DebugLogSerializer>();
    }
    // Binary mode keeps the CR LF pairs untranslated on every platform. If the file cannot be
    // opened the result is an empty string.
    std::string FileBytes() const {
        std::ifstream in(runtime.dataFolder() + "/EngineLog.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(DebugLogSerializerTest, WritesEachMessageAsARecordWithTheStacksSecondLineInCrLf) {
    auto* serializer = Make();
    EXPECT_EQ(DebugLogSerializer::_sLogFilePath(), runtime.dataFolder() + "/EngineLog.txt");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log,
                                         "[DebugLogSerializer] Log file path: " + runtime.dataFolder() + "/EngineLog.txt"));
    // Of the three stack lines just "B", the second, is written. The next two calls have no second
    // line, so the message is followed directly by the blank line.
    serializer->OnLog("M", "A\nB\nC\n", engine::LogType::Log);
    serializer->OnLog("plain", "", engine::LogType::Log);
    serializer->OnLog("one line", "no break", engine::LogType::Log);
    engine::Log::Warning("caf\xC3\xA9");
    runtime.StepFrames(1);  // flushed after the frame; the frame logs more of its own after these
    const std::string expected = "M\r\nB\r\n\r\nplain\r\n\r\none line\r\n\r\ncaf\xC3\xA9\r\n\r\n";
    EXPECT_EQ(FileBytes().substr(0, expected.size()), expected);
}

TEST_F(DebugLogSerializerTest, MarksExceptionsFocusLossAndItsEndOnce) {
    auto* serializer = Make();
    serializer->OnLog("boom", "", engine::LogType::Exception);
    EXPECT_EQ(FileBytes(), "boom\r\n\r\nException detected! Flushing log file!\r\n\r\n");  // flushed at once
    engine::Runtime::ReportFocus(false);
    // Regaining focus adds nothing to the file; the pause marker comes from the loss above.
    engine::Runtime::ReportFocus(true);
    runtime.Quit();
    // Quitting has already written the end marker, so this destruction must not add an [OnDestroy]
    // one, and the message logged afterwards is dropped.
    engine::DestroyImmediate(&serializer->sceneObject());
    engine::Log::Info("after the end");
    EXPECT_EQ(FileBytes(),
              "boom\r\n\r\nException detected! Flushing log file!\r\n\r\n"
              "Application was paused!\r\n\r\n"
              "External Message Handler destroyed [OnApplicationQuit]\r\n\r\n");
}

TEST_F(DebugLogSerializerTest, ASecondSerializerKeepsTheFirstOnesFile) {
    auto* first = Make();
    engine::Log::Info("first");
    engine::DestroyImmediate(&first->sceneObject());
    // The second serializer continues the file of the same run; truncating it here would lose the
    // "first" record.
    auto* second = Make();
    engine::Log::Info("second");
    engine::DestroyImmediate(&second->sceneObject());
    EXPECT_EQ(FileBytes(),
              "first\r\n\r\nExternal Message Handler destroyed [OnDestroy]\r\n\r\n"
              "second\r\n\r\nExternal Message Handler destroyed [OnDestroy]\r\n\r\n");

    // Two at once: one writer, so no record is written twice.
    Make();
    auto* extra = Make();
    EXPECT_FALSE(extra->_pIsOpen());
}

TEST_F(DebugLogSerializerTest, AFileThatCannotBeOpenedIsReportedOnceAndWritesNothing) {
    std::filesystem::create_directories(runtime.dataFolder() + "/EngineLog.txt");  // a folder in its place
    auto* serializer = Make();
    EXPECT_FALSE(serializer->_pIsOpen());
    engine::Log::Info("lost");
    int errors = 0;
    for (const auto& entry : engine::Log::Captured()) {
        if (entry.type == engine::LogType::Error) ++errors;
    }
    // The failed open gives the single error. Logging "lost" with no open file must not raise
    // another.
    EXPECT_EQ(errors, 1);
}

}  // namespace

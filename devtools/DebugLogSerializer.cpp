/*
 * Copies engine log messages into a text file. Awake subscribes to the log and opens the file,
 * OnLog turns each message into a record, and LateUpdate flushes. State shared by all serializers
 * holds the path and names the one instance that may write. A file error closes the stream, and
 * from then on a null stream turns the write methods into no-ops.
 */
#include "devtools/DebugLogSerializer.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Statics.h"
#include "engine/core/Application.h"
#include "engine/core/Reflection.h"

namespace {

struct SerializerState {
    std::string logFilePath;
    // The file is emptied once per run: a later serializer adds to it instead.
    bool startedThisRun = false;
    // The serializer that holds the file open; null when none does. Compared with `this` before it
    // is cleared, so an instance that never opened the file cannot release another's claim.
    const DebugLogSerializer* writer = nullptr;
};

SerializerState& State() {
    static SerializerState state;
    return state;
}
// Puts the state back to its defaults, after which the next serializer empties the file again.
const bool s_registered = engine::Statics::Register([] { State() = {}; });

}  // namespace

ISLE_REGISTER_TYPE(DebugLogSerializer, "DebugLogSerializer") { type.Base<engine::Behaviour>(); }

const std::string& DebugLogSerializer::_sLogFilePath() { return State().logFilePath; }

void DebugLogSerializer::Awake() {
    SerializerState& state = State();
    state.logFilePath = engine::Application::persistentDataPath() + "/EngineLog.txt";
    engine::Log::Info(std::string(LOG_TAG) + "Log file path: " + state.logFilePath);
    // Subscribed before the writer check, so a second serializer listens too; its stream stays
    // null and its records go nowhere. OnDestroy removes the handler in either case.
    _logToken = engine::Log::MessageReceived().Add(
        [this](const std::string& message, const std::string& stack, engine::LogType type) { OnLog(message, stack, type); });
    if (state.writer != nullptr) {
        // One writer at a time, or every message would be written twice.
        engine::Log::Warning(std::string(LOG_TAG) + "Awake: Another serializer already writes the log file");
        return;
    }
    // Binary mode keeps the CR LF pairs exactly as written on platforms that translate line ends.
    _logFileStream = std::fopen(state.logFilePath.c_str(), state.startedThisRun ? "ab" : "wb");
    if (_logFileStream == nullptr) {
        FailFile("Open");
        return;
    }
    // Set only after a successful open, so a failed first attempt still leaves the emptying to the
    // next serializer.
    state.startedThisRun = true;
    state.writer = this;
}

void DebugLogSerializer::OnLog(const std::string& message, const std::string& stacktrace, engine::LogType type) {
    if (_isReportingError) return;
    std::string stackLine;
    const std::size_t firstBreak = stacktrace.find('\n');
    const bool hasStackLine = !stacktrace.empty() && firstBreak != std::string::npos;
    if (hasStackLine) {
        const std::size_t second = stacktrace.find('\n', firstBreak + 1);
        // For "A\nB\nC" the breaks are at 1 and 3, so this takes one character from index 2: "B".
        // With no second break it takes the rest of the trace.
        stackLine = stacktrace.substr(firstBreak + 1, second == std::string::npos ? std::string::npos : second - firstBreak - 1);
    }
    WriteToLogFile(message, hasStackLine ? &stackLine : nullptr);
    // The stream is checked again because writing the record above may have failed and closed it.
    if (type == engine::LogType::Exception && _logFileStream != nullptr) {
        WriteToLogFile("Exception detected! Flushing log file!");
        Flush();
    }
}

void DebugLogSerializer::WriteToLogFile(const std::string& newMessage, const std::string* stackTrace) {
    if (_logFileStream == nullptr) return;
    WriteBytes(newMessage.data(), newMessage.size());
    WriteBytes(NEW_LINE, 2);
    if (stackTrace != nullptr && !stackTrace->empty()) {
        WriteBytes(stackTrace->data(), stackTrace->size());
        WriteBytes(NEW_LINE, 2);
    }
    WriteBytes(NEW_LINE, 2);
}

void DebugLogSerializer::WriteBytes(const char* data, std::size_t size) {
    // Checked for each piece, since an earlier piece of the same record may have failed and closed
    // the file.
    if (_logFileStream == nullptr || size == 0) return;
    if (std::fwrite(data, 1, size, _logFileStream) != size) FailFile("Write");
}

void DebugLogSerializer::Flush() {
    if (_logFileStream != nullptr && std::fflush(_logFileStream) != 0) FailFile("Flush");
}

void DebugLogSerializer::FailFile(const char* operation) {
    // Read before fclose, which may change errno.
    const std::string reason = std::strerror(errno);
    if (_logFileStream != nullptr) {
        std::fclose(_logFileStream);
        _logFileStream = nullptr;
    }
    // Gives up the claim, so a serializer that awakes later can open the file.
    if (State().writer == this) State().writer = nullptr;
    // Closed first, so this is the only report; the guard keeps it out of our own file.
    _isReportingError = true;
    engine::Log::Error(std::string(LOG_TAG) + operation + ": Log file error (" + reason + "), logging to file stops: " +
                       State().logFilePath);
    _isReportingError = false;
}

void DebugLogSerializer::FinaliseLog(const std::string& endOfFile) {
    if (_logFileStream == nullptr) return;
    WriteToLogFile("External Message Handler destroyed [" + endOfFile + "]");
    Flush();
    // A failed marker write or flush has already closed the file and reported it.
    if (_logFileStream == nullptr) return;
    if (std::fclose(_logFileStream) != 0) {
        // After fclose the stream is invalid even on failure, so the pointer is cleared first to
        // keep FailFile from closing it twice.
        _logFileStream = nullptr;
        FailFile("Close");
    }
    _logFileStream = nullptr;
    if (State().writer == this) State().writer = nullptr;
}

void DebugLogSerializer::LateUpdate() { Flush(); }

void DebugLogSerializer::OnApplicationQuit() { FinaliseLog("OnApplicationQuit"); }

void DebugLogSerializer::OnApplicationFocus(bool focused) {
    if (focused || _logFileStream == nullptr) return;
    WriteToLogFile("Application was paused!");
    Flush();
}

void DebugLogSerializer::OnDestroy() {
    // Does nothing if OnApplicationQuit has already closed the file, so there is one end marker.
    FinaliseLog("OnDestroy");
    // The handler captured `this`, so it must be gone before the object is.
    engine::Log::MessageReceived().Remove(_logToken);
    _logToken = 0;
}

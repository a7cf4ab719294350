#pragma once
// Writes every engine log message to "/EngineLog.txt" in the persistent data folder: one
// record per message (the text, the second line of its stack trace when there is one, then
// an empty line; CR LF line ends, UTF-8 without a byte-order mark), flushed after every frame,
// with markers for exceptions, focus loss and its own end.

#include <cstdio>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

class DebugLogSerializer : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[DebugLogSerializer] ";
    static constexpr const char* NEW_LINE = "\r\n";

    /// Full path of the log file; empty until a serializer has been made.
    [[nodiscard]] static const std::string& _sLogFilePath();

    /// The log-message handler: writes the message's record.
    void OnLog(const std::string& message, const std::string& stacktrace, engine::LogType type);
    /// Writes one record; nothing while the file is not open.
    void WriteToLogFile(const std::string& newMessage, const std::string* stackTrace = nullptr);
    /// Writes the end marker naming `endOfFile`, then flushes and closes the file.
    void FinaliseLog(const std::string& endOfFile);
    /// Whether the file is open for writing.
    [[nodiscard]] bool _pIsOpen() const { return _logFileStream != nullptr; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void WriteBytes(const char* data, std::size_t size);
    void Flush();
    /// Closes the file after a file error and says so once, out of reach of our own handler.
    void FailFile(const char* operation);

    std::FILE* _logFileStream = nullptr;
    engine::EventToken _logToken = 0;
    bool _isReportingError = false;
};

#pragma once
// The most recent engine log lines, held in a fixed pool of line records (the oldest is
// reused when the pool is full), with pausing, a filter and events for lines added and
// dropped. Connect OnLog to the engine's log-message event to feed it. Main thread only.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "framework/ObjectPoolFF.h"

class LogData {
public:
    static constexpr const char* LOG_TAG = "[LogData] ";

    /// One kept line, read-only.
    class ILine {
    public:
        virtual ~ILine() = default;
        [[nodiscard]] virtual const std::string& _pFullMessage() const = 0;
        [[nodiscard]] virtual const std::string& _pStackTrace() const = 0;
        [[nodiscard]] virtual engine::LogType _pLogType() const = 0;
        /// The first part-message-length characters of the message.
        [[nodiscard]] virtual const std::string& _pPartMessage() const = 0;
    };

    class Line final : public ILine, public TavikEngine::IObjectPoolFFItem<Line> {
    public:
        [[nodiscard]] const std::string& _pFullMessage() const override { return _fullMessage; }
        [[nodiscard]] const std::string& _pStackTrace() const override { return _stackTrace; }
        [[nodiscard]] engine::LogType _pLogType() const override { return _logType; }
        [[nodiscard]] const std::string& _pPartMessage() const override { return _partMessage; }
        TavikEngine::ObjectPoolListNode<Line*>& _pObjectPoolListNode() override { return _listNode; }

        std::string _fullMessage;
        std::string _stackTrace;
        engine::LogType _logType = engine::LogType::Log;
        std::string _partMessage;
        TavikEngine::ObjectPoolListNode<Line*> _listNode{this};
    };

    /// Decides whether a line is kept: (message, stack trace, type).
    using DLineFilter = std::function<bool(const std::string&, const std::string&, engine::LogType)>;

    /// A pool of `poolSize` line records that never grows. [Limit: >= 0]
    LogData(int poolSize, int partMessageLength);
    ~LogData();
    LogData(const LogData&) = delete;
    LogData& operator=(const LogData&) = delete;

    /// The log-message handler: keeps the line unless paused or filtered out.
    void OnLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
    /// Raises removed for every active line, oldest first, then returns them all to the pool.
    void Reset();
    /// The newest active line, or null.
    [[nodiscard]] const ILine* _pLastLine() const;
    /// Calls `visit` for every active line, oldest first.
    void ForEach(const std::function<void(const ILine&)>& visit) const;
    /// Number of active lines.
    [[nodiscard]] int Count() const { return _lines.ActiveCount(); }

    [[nodiscard]] bool _pIsLoggingPaused() const { return _isLoggingPaused; }
    void _pIsLoggingPaused(bool value) { _isLoggingPaused = value; }
    void _pLineFilter(DLineFilter filter) { _lineFilter = std::move(filter); }

    engine::Event<const ILine&> _pOnLineAdded;
    engine::Event<const ILine&> _pOnLineRemoved;

private:
    Line* GetNewLine();
    void AddLine(const std::string& message, const std::string& stackTrace, engine::LogType type);

    TavikEngine::ObjectPoolFF<Line> _lines;
    int _partMessageLength = 0;
    bool _isLoggingPaused = false;
    DLineFilter _lineFilter;
};

/*
 * Incoming messages pass the pause flag and the filter, then are copied into a record from the
 * pool. The pool's active list doubles as the age order: its first node is the record reused next
 * and its last is the newest line. Listeners hear of a removal before the record is overwritten,
 * and of an addition once its fields are set.
 */
#include "devtools/LogData.h"

#include <algorithm>

LogData::LogData(int poolSize, int partMessageLength)
    : _lines(poolSize, [] { return new Line(); }, [](Line* line) { delete line; }),
      _partMessageLength(partMessageLength) {}

LogData::~LogData() { _lines.Size(0); }  // the pool releases its records only when shrunk

void LogData::OnLog(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    if (_isLoggingPaused) return;
    if (_lineFilter && !_lineFilter(message, stackTrace, type)) return;
    AddLine(message, stackTrace, type);
}

LogData::Line* LogData::GetNewLine() {
    // A failed allocation means every record is active; with a size of 3, the fourth line takes
    // over the first line's record.
    if (Line* line = _lines.Allocate()) return line;
    const auto* oldestNode = _lines.ActiveList().First();
    if (oldestNode == nullptr) return nullptr;  // a pool of none keeps nothing
    Line* oldest = oldestNode->Value();
    _lines.Free(oldest);
    _pOnLineRemoved.Invoke(*oldest);  // still holding its old content
    return _lines.Allocate();
}

void LogData::AddLine(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    Line* line = GetNewLine();
    if (line == nullptr) return;
    line->_fullMessage = message;
    line->_stackTrace = stackTrace;
    line->_logType = type;
    // A negative length counts as 0 before the unsigned cast, which would otherwise give a huge
    // limit. With 5, "Loading" is kept as "Loadi".
    const auto partLength = static_cast<std::size_t>(std::max(_partMessageLength, 0));
    line->_partMessage = message.size() > partLength ? message.substr(0, partLength) : message;
    _pOnLineAdded.Invoke(*line);
}

void LogData::Reset() {
    if (!_pOnLineRemoved.IsEmpty()) {
        ForEach([this](const ILine& line) { _pOnLineRemoved.Invoke(line); });
    }
    _lines.FreeAll();
}

const LogData::ILine* LogData::_pLastLine() const {
    const auto* node = _lines.ActiveList().Last();
    return node != nullptr ? node->Value() : nullptr;
}

void LogData::ForEach(const std::function<void(const ILine&)>& visit) const {
    for (const auto* node = _lines.ActiveList().First(); node != nullptr; node = node->Next()) visit(*node->Value());
}

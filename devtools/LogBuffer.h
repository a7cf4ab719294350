#pragma once
// A ring of typed log entries packed into one array of 16-bit chars of a power-of-two size,
// optionally time-stamped; the oldest entries are dropped to make room. An entry is its type
// char ("M", "W" or "E"), its text length as two chars (upper 16 bits first) and its text;
// "N" marks the end after the newest entry. Main thread only.

#include <functional>
#include <string>
#include <vector>

class LogBuffer {
public:
    static constexpr const char* LOG_TAG = "[LogBuffer] ";
    static constexpr char16_t LOG_TYPE_NULL = u'N';
    static constexpr char16_t LOG_TYPE_MESSAGE = u'M';
    static constexpr char16_t LOG_TYPE_WARNING = u'W';
    static constexpr char16_t LOG_TYPE_ERROR = u'E';
    static constexpr const char* TIME_STAMP_BEGIN = "@";
    static constexpr const char* TIME_STAMP_END = ": ";

    /// The ring size as a power of two (the value is the exponent).
    enum class EBufferSize {
        ZERO = 0, TEST = 5, _1K = 10, _2K = 11, _4K = 12, _8K = 13, _16K = 14, _32K = 15, _64K = 16,
        _128K = 17, _256K = 18, _512K = 19, _1M = 20, _2M = 21, _4M = 22, _8M = 23, _16M = 24,
        _32M = 25, _64M = 26, _128M = 27, _256M = 28, _512M = 29,
    };
    /// Called with an entry's text (time stamp included), UTF-8.
    using DOnEntry = std::function<void(const std::string&)>;

    explicit LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp = false);

    /// 2 to the power of `bufferSize`.
    [[nodiscard]] static int GetBufferSizeInChars(EBufferSize bufferSize);

    /// Stores an information, warning or error entry; a message longer than the ring allows
    /// is refused with an error. The context is not used.
    void Log(const std::string& message, const void* context = nullptr);
    void LogWarning(const std::string& message, const void* context = nullptr);
    void LogError(const std::string& message, const void* context = nullptr);
    /// Empties the ring and the drop count.
    void Clear();
    /// Calls the callback of each entry's type, oldest first; absent callbacks are skipped.
    void ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning, const DOnEntry& onError) const;
    /// Sends every entry, oldest first, to the engine log with `logPrefix`; then clears.
    void DumpToEngineLog(const std::string& logPrefix = {}, bool isClearLog = true);
    /// The entries, one line each: warnings "WARN: ", errors "ERROR: ".
    [[nodiscard]] std::string ToString();

    [[nodiscard]] int _pDropCount() const { return _dropCount; }
    [[nodiscard]] int _pFirstEntryPos() const { return _firstEntryPos; }
    [[nodiscard]] int _pNextEntryPos() const { return _nextEntryPos; }
    /// The ring itself, for inspection.
    [[nodiscard]] const std::vector<char16_t>& _pBuffer() const { return _buffer; }

private:
    int WriteChar(int pos, char16_t c);
    int WriteInt(int pos, int value);
    int WriteString(int pos, const std::u16string& text);
    int WriteEntry(int pos, char16_t type, const std::u16string& text);
    [[nodiscard]] char16_t ReadChar(int pos) const;
    [[nodiscard]] int ReadInt(int pos, int& value) const;
    [[nodiscard]] int ReadString(int pos, int length, std::u16string& text) const;
    [[nodiscard]] int ReadEntry(int pos, char16_t& type, std::u16string& text) const;
    [[nodiscard]] int ReadEntry(int pos) const;
    [[nodiscard]] int GetTotalLength(const std::u16string& message, std::u16string& text) const;
    void EnsureSpace(int length);
    void LogInternal(char16_t type, const std::string& message);
    void FixPointers();

    std::vector<char16_t> _buffer;
    int _idxModMask = 0;
    bool _isShowTimeStamp = false;
    int _firstEntryPos = 0;
    int _nextEntryPos = 0;
    int _dropCount = 0;
    std::string _sb;
};

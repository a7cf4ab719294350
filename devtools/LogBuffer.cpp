/*
 * Keeps log text as UTF-16 entries in a ring and hands it back as UTF-8. A write converts the
 * message, drops old entries until the new one fits, appends it with an end mark and then
 * normalises the positions. Positions are masked only when a char is accessed, so an entry may run
 * across the end of the array. Reading walks from the oldest entry, using each stored length to
 * find the next.
 */
#include "devtools/LogBuffer.h"

#include <cstdint>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

bool IsEntryType(char16_t c) {
    return c == LogBuffer::LOG_TYPE_MESSAGE || c == LogBuffer::LOG_TYPE_WARNING || c == LogBuffer::LOG_TYPE_ERROR;
}

// UTF-8 to UTF-16; a broken sequence becomes U+FFFD.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Number of continuation bytes the lead byte announces; -1 for a stray continuation byte.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        // A sequence cut short by the end of the text is refused before its missing bytes are
        // read.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and adding the 6 bits 29
        // gives E9.
        std::uint32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after a broken lead byte is still
            // decoded.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: 1F600 becomes F600, which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // Joins a surrogate pair into one code point, so D83D DE00 becomes 1F600 and leaves as
        // four bytes.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// The size is a power of two, so size - 1 works as a bit mask: TEST gives 32 chars and mask 31.
LogBuffer::LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp)
    : _buffer(static_cast<std::size_t>(GetBufferSizeInChars(bufferSize)), LOG_TYPE_NULL),
      _idxModMask(GetBufferSizeInChars(bufferSize) - 1),
      _isShowTimeStamp(isShowTimeStamp) {
    Clear();
}

int LogBuffer::GetBufferSizeInChars(EBufferSize bufferSize) { return 1 << static_cast<int>(bufferSize); }

void LogBuffer::Log(const std::string& message, const void*) { LogInternal(LOG_TYPE_MESSAGE, message); }
void LogBuffer::LogWarning(const std::string& message, const void*) { LogInternal(LOG_TYPE_WARNING, message); }
void LogBuffer::LogError(const std::string& message, const void*) { LogInternal(LOG_TYPE_ERROR, message); }

// Old chars may stay behind the first cell, because walks stop at _nextEntryPos.
void LogBuffer::Clear() {
    _firstEntryPos = 0;
    _nextEntryPos = 0;
    _buffer[0] = LOG_TYPE_NULL;
    _dropCount = 0;
}

// Returns the position unmasked, so it keeps growing past the ring's end: with 32 chars, position
// 33 writes cell 1 and returns 34.
int LogBuffer::WriteChar(int pos, char16_t c) {
    _buffer[static_cast<std::size_t>(pos & _idxModMask)] = c;
    return pos + 1;
}

// Goes through unsigned bits to split the value: 70000 is stored as 0001 and 1170 in hex.
int LogBuffer::WriteInt(int pos, int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    pos = WriteChar(pos, static_cast<char16_t>(bits >> 16));
    return WriteChar(pos, static_cast<char16_t>(bits & 0xFFFF));
}

int LogBuffer::WriteString(int pos, const std::u16string& text) {
    for (char16_t c : text) pos = WriteChar(pos, c);
    return pos;
}

int LogBuffer::WriteEntry(int pos, char16_t type, const std::u16string& text) {
    pos = WriteChar(pos, type);
    pos = WriteInt(pos, static_cast<int>(text.size()));
    return WriteString(pos, text);
}

char16_t LogBuffer::ReadChar(int pos) const { return _buffer[static_cast<std::size_t>(pos & _idxModMask)]; }

int LogBuffer::ReadInt(int pos, int& value) const {
    const std::uint32_t upper = ReadChar(pos);
    const std::uint32_t lower = ReadChar(pos + 1);
    value = static_cast<int>((upper << 16) | lower);
    return pos + 2;
}

int LogBuffer::ReadString(int pos, int length, std::u16string& text) const {
    text.clear();
    for (int i = 0; i < length; ++i) text.push_back(ReadChar(pos + i));
    return pos + length;
}

// For a char that is no entry type it steps one char and leaves `text` as it was, so callers must
// check `type` first.
int LogBuffer::ReadEntry(int pos, char16_t& type, std::u16string& text) const {
    type = ReadChar(pos);
    if (!IsEntryType(type)) return pos + 1;
    int length = 0;
    pos = ReadInt(pos + 1, length);
    return ReadString(pos, length, text);
}

// Steps over an entry without copying its text, which is all that dropping needs.
int LogBuffer::ReadEntry(int pos) const {
    if (!IsEntryType(ReadChar(pos))) return pos + 1;
    int length = 0;
    pos = ReadInt(pos + 1, length);
    return pos + length;
}

// The length is in UTF-16 units and includes the time stamp, so the space checks cover both.
int LogBuffer::GetTotalLength(const std::u16string& message, std::u16string& text) const {
    if (!_isShowTimeStamp) {
        text = message;
    } else {
        text = ToUtf16(TIME_STAMP_BEGIN + engine::Format::ToString(engine::Time::realtimeSinceStartup()) +
                       TIME_STAMP_END);
        text += message;
    }
    return static_cast<int>(text.size());
}

// The 4 stands for the type char, two length chars and the end mark. In a ring of 32, two entries
// with 10-char texts end at 26; a third needs 26 + 14 = 40, so the oldest goes, the start moves to
// 13, and 27 fits.
void LogBuffer::EnsureSpace(int length) {
    const int ringSize = _idxModMask + 1;
    while (_nextEntryPos + length + 4 - _firstEntryPos > ringSize) {
        ++_dropCount;
        _firstEntryPos = ReadEntry(_firstEntryPos);
    }
}

void LogBuffer::LogInternal(char16_t type, const std::string& message) {
    std::u16string text;
    const int length = GetTotalLength(ToUtf16(message), text);
    // Checked before EnsureSpace so that a refused message costs no old entries, and so that its
    // loop can end: once all entries are dropped, length + 4 fits. A ring of 32 takes 28 chars of
    // text.
    if (static_cast<int>(_buffer.size()) < length + 4) {
        engine::Log::Error(std::string(LOG_TAG) + "message too long");
        return;
    }
    EnsureSpace(length);
    _nextEntryPos = WriteEntry(_nextEntryPos, type, text);
    // The position does not advance past the end mark, so the next entry overwrites it.
    WriteChar(_nextEntryPos, LOG_TYPE_NULL);
    FixPointers();
}

// Keeps the start inside the array and the end at or after it, less than one ring ahead. In the
// example of EnsureSpace the end is 39, masks to 7, lies below 13 and becomes 39 again. Equal
// positions mean an empty ring; a full one cannot look so, because the end mark takes a cell.
void LogBuffer::FixPointers() {
    _firstEntryPos &= _idxModMask;
    _nextEntryPos &= _idxModMask;
    if (_nextEntryPos < _firstEntryPos) _nextEntryPos += _idxModMask + 1;
}

// Callbacks must not log to or clear this buffer: the walk holds its own position while those
// calls move the shared ones.
void LogBuffer::ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning, const DOnEntry& onError) const {
    char16_t type = 0;
    std::u16string text;
    for (int pos = _firstEntryPos; pos < _nextEntryPos;) {
        pos = ReadEntry(pos, type, text);
        if (!IsEntryType(type)) break;
        const DOnEntry& callback = type == LOG_TYPE_ERROR ? onError : type == LOG_TYPE_WARNING ? onWarning : onMessage;
        if (callback) callback(ToUtf8(text));
    }
}

void LogBuffer::DumpToEngineLog(const std::string& logPrefix, bool isClearLog) {
    ForEachEntry([&](const std::string& t) { engine::Log::Info(logPrefix + t); },
                 [&](const std::string& t) { engine::Log::Warning(logPrefix + t); },
                 [&](const std::string& t) { engine::Log::Error(logPrefix + t); });
    // Clearing waits until the walk is over, and resets the drop count as well.
    if (isClearLog) Clear();
}

std::string LogBuffer::ToString() {
    _sb.clear();
    ForEachEntry([this](const std::string& t) { _sb += t + "\n"; },
                 [this](const std::string& t) { _sb += "WARN: " + t + "\n"; },
                 [this](const std::string& t) { _sb += "ERROR: " + t + "\n"; });
    return _sb;
}

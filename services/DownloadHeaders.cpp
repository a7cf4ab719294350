/*
 * Keeps a list of response headers and converts it to and from its text form. Writing escapes each
 * name and value; reading collects the quoted stretches, decodes them and pairs them up again.
 * Reading ignores whatever stands between the quotes, so colons, commas and line breaks there
 * carry no meaning. Pairs read go through the same Add as others, which asks Find first and so
 * keeps names unique.
 */
#include "services/DownloadHeaders.h"

#include <cstdint>
#include <optional>

namespace TavikEngine {

namespace {
// Folds only the letters A to Z and does not depend on the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += HEX[(c >> 4) & 0x0F];
                    out += HEX[c & 0x0F];
                } else {
                    out += c;
                }
        }
    }
}

// Writes one code point as one to four bytes, the first holding the high bits and each later one
// six more. 0xE9, for example, becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Needs exactly four hex digits, in either letter case, starting at `at`. Too little text or
// another character gives nothing, and the caller then treats the escape as unknown.
std::optional<std::uint32_t> ReadHex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        char c = text[i];
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Decodes the escape at text[at] (just after the backslash); returns the characters used.
std::size_t ReadEscape(std::string_view text, std::size_t at, std::string& out) {
    // A backslash that ends the text uses no characters; the caller's loop then runs out without a
    // closing quote.
    if (at >= text.size()) return 0;
    switch (text[at]) {
        case 'n': out += '\n'; return 1;
        case 'r': out += '\r'; return 1;
        case 't': out += '\t'; return 1;
        case 'b': out += '\b'; return 1;
        case 'f': out += '\f'; return 1;
        case 'u': {
            auto code = ReadHex4(text, at + 1);
            if (!code) break;
            if (*code >= 0xD800 && *code < 0xDC00 && at + 10 < text.size() && text[at + 5] == '\\' &&
                text[at + 6] == 'u') {
                if (auto low = ReadHex4(text, at + 7); low && *low >= 0xDC00 && *low < 0xE000) {
                    AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
                    return 11;
                }
            }
            AppendUtf8(out, *code);
            return 5;
        }
        default: break;
    }
    out += text[at];  // \" \\ \/ and anything unknown stand for the character itself
    return 1;
}

// The quoted stretches of `text`, in order, with escapes decoded.
std::vector<std::string> QuotedStretches(std::string_view text) {
    std::vector<std::string> stretches;
    std::size_t i = text.find('"');
    while (i != std::string_view::npos) {
        std::string stretch;
        bool closed = false;
        for (++i; i < text.size(); ++i) {
            if (text[i] == '"') {
                closed = true;
                break;
            }
            if (text[i] == '\\') {
                // Moves to the last character of the escape, and the loop's own step then passes
                // it. An escaped quote is therefore never seen as the closing one.
                i += ReadEscape(text, i + 1, stretch);
            } else {
                stretch += text[i];
            }
        }
        // A stretch without its closing quote, as in a file cut short, is dropped; those finished
        // before it are kept.
        if (!closed) break;
        stretches.push_back(std::move(stretch));
        i = text.find('"', i + 1);
    }
    return stretches;
}
}  // namespace

bool DownloadHeaders::Add(std::string name, std::string value) {
    // The lookup has to come before the moves below, which empty `name`.
    if (Find(name) != nullptr) return false;
    _entries.emplace_back(std::move(name), std::move(value));
    return true;
}

const std::string* DownloadHeaders::Find(std::string_view name) const {
    for (const auto& [key, value] : _entries) {
        if (EqualsIgnoringCase(key, name)) return &value;
    }
    return nullptr;
}

std::string DownloadHeaderFile::Write(const DownloadHeaders& headers) {
    std::string text = "{";
    for (const auto& [name, value] : headers.entries()) {
        text += "\r\n\t\"";
        AppendEscaped(text, name);
        text += "\":\"";
        AppendEscaped(text, value);
        text += "\",";
    }
    text.pop_back();  // the last comma, or the "{" when there are no headers
    text += "\r\n}";
    return text;
}

void DownloadHeaderFile::Read(std::string_view text, DownloadHeaders& headers) {
    const auto stretches = QuotedStretches(text);
    std::size_t i = 0;
    while (i < stretches.size()) {
        // Emptiness is tested only where a name is expected, so an empty value is still stored:
        // "A":"" adds A with an empty text.
        if (stretches[i].empty()) {
            ++i;
            continue;
        }
        if (i + 1 >= stretches.size()) break;  // a name without a value
        headers.Add(stretches[i], stretches[i + 1]);
        i += 2;
    }
}

std::string DownloadHeaderFile::Stripped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by LF is dropped; either one alone stays. Braces and tabs go
        // wherever they stand, inside quoted values too.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (text[i] == '\t' || text[i] == '{' || text[i] == '}') continue;
        out += text[i];
    }
    return out;
}

}  // namespace TavikEngine

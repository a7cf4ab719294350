#pragma once
// A JSON token reader over a text: Read() steps through the tokens of one JSON value.
// The whole text is checked when the reader is made (nlohmann's SAX parser, which does not
// recurse), so a malformed text or one nested deeper than the limit yields no tokens and
// reports its error instead; no caller ever walks an unbounded depth.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TavikEngine {

enum class JsonToken {
    None, ObjectStart, PropertyName, ObjectEnd, ArrayStart, ArrayEnd,
    Int, Long, Double, String, Boolean, Null,
};

/// The token kind's name ("ObjectStart", "ArrayEnd", ...).
const char* JsonTokenName(JsonToken token);

class JsonReader {
public:
    /// Deepest nesting of objects and arrays a text may have.
    static constexpr int MAX_DEPTH = 64;

    explicit JsonReader(std::string_view text, int maxDepth = MAX_DEPTH);

    /// Moves to the next token; false at the end of the input (and at once after an error).
    bool Read();
    [[nodiscard]] JsonToken Token() const;
    /// The 64-bit value of an Int or Long token.
    [[nodiscard]] std::int64_t IntValue() const;
    [[nodiscard]] double DoubleValue() const;
    [[nodiscard]] bool BoolValue() const;
    /// The text of a String or PropertyName token.
    [[nodiscard]] const std::string& StringValue() const;

    [[nodiscard]] bool HasError() const { return !_error.empty(); }
    /// What was wrong with the text, or empty.
    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    struct Entry {
        JsonToken token = JsonToken::None;
        std::int64_t intValue = 0;
        double doubleValue = 0.0;
        bool boolValue = false;
        std::string text;
    };
    friend class JsonTokenCollector;

    [[nodiscard]] const Entry& Current() const;

    std::vector<Entry> _tokens;
    std::size_t _next = 0;  // index of the token after the current one
    std::string _error;
};

}  // namespace TavikEngine

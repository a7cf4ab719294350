/*
 * Parses the whole text up front and then replays it. The JsonReader constructor runs nlohmann's
 * SAX parser with a JsonTokenCollector, which appends one Entry per event to the reader's token
 * list or records an error. Read() then only advances an index, and the accessors look at the
 * entry just before it. A non-empty _error is the sole sign of refusal, and the token list is
 * empty whenever it is set.
 */
#include "framework/JsonReader.h"

#include <limits>

#include "framework/JsonData.h"

namespace TavikEngine {

// Collects nlohmann's SAX events as tokens, refusing texts nested beyond the limit.
class JsonTokenCollector {
public:
    using Entry = JsonReader::Entry;
    // Keeps references to the reader's own members, so the collector must not outlive them; it is
    // a local of the reader's constructor.
    JsonTokenCollector(std::vector<Entry>& tokens, std::string& error, int maxDepth)
        : _tokens(tokens), _error(error), _maxDepth(maxDepth) {}

    // As in every handler here, true lets the parser go on and false stops it.
    bool null() { return Push(JsonToken::Null); }
    bool boolean(bool v) {
        Entry& e = Add(JsonToken::Boolean);
        e.boolValue = v;
        return true;
    }
    bool number_integer(std::int64_t v) {
        const bool fits = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
        Add(fits ? JsonToken::Int : JsonToken::Long).intValue = v;
        return true;
    }
    // The parser reports non-negative integers through this handler, so 5 is passed on and becomes
    // an Int. 9223372036854775808 is one above the signed maximum and becomes a Double.
    bool number_unsigned(std::uint64_t v) {
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return number_float(static_cast<double>(v), {});  // only a double keeps the magnitude
        }
        return number_integer(static_cast<std::int64_t>(v));
    }
    bool number_float(double v, const std::string&) {
        Add(JsonToken::Double).doubleValue = v;
        return true;
    }
    bool string(std::string& v) {
        // The SAX interface hands over a mutable string that may be moved from, which saves a
        // copy.
        Add(JsonToken::String).text = std::move(v);
        return true;
    }
    bool binary(JsonData::binary_t&) { return Fail("binary values are not JSON text"); }
    bool key(std::string& v) {
        Add(JsonToken::PropertyName).text = std::move(v);
        return true;
    }
    bool start_object(std::size_t) { return Open(JsonToken::ObjectStart); }
    bool end_object() { return Close(JsonToken::ObjectEnd); }
    bool start_array(std::size_t) { return Open(JsonToken::ArrayStart); }
    bool end_array() { return Close(JsonToken::ArrayEnd); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        return Fail(ex.what());
    }

private:
    // The returned reference holds only until the next Add, since growing the vector may move its
    // entries.
    Entry& Add(JsonToken token) {
        _tokens.emplace_back();
        _tokens.back().token = token;
        return _tokens.back();
    }
    bool Push(JsonToken token) {
        Add(token);
        return true;
    }
    bool Open(JsonToken token) {
        // Objects and arrays share one depth count. With a limit of 64, the 64th open container is
        // accepted and the 65th stops the parse.
        if (++_depth > _maxDepth) {
            return Fail("nesting is deeper than " + std::to_string(_maxDepth) + " levels");
        }
        return Push(token);
    }
    bool Close(JsonToken token) {
        --_depth;
        return Push(token);
    }
    bool Fail(const std::string& message) {
        _error = message;
        return false;
    }

    std::vector<Entry>& _tokens;
    std::string& _error;
    int _maxDepth;
    int _depth = 0;
};

JsonReader::JsonReader(std::string_view text, int maxDepth) {
    // The parser takes a NUL byte for the end of the text and would accept what came before.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        _error = "a NUL byte inside the text at offset " + std::to_string(nul);
        return;
    }
    JsonTokenCollector collector(_tokens, _error, maxDepth);
    const bool ok = JsonData::sax_parse(text, &collector);
    // HasError() looks only at the message, so a failure that left none needs this one to be
    // noticed.
    if (!ok && _error.empty()) _error = "invalid JSON text";
    if (!_error.empty()) _tokens.clear();  // a refused text yields no tokens at all
}

bool JsonReader::Read() {
    if (_next >= _tokens.size()) {
        // Without this step _next would stay at the size and Token() would go on reporting the
        // last token. With three tokens, _next runs 1, 2, 3 and then 4.
        _next = _tokens.size() + 1;  // past the end: Token() reads None
        return false;
    }
    ++_next;
    return true;
}

// Index 0 means nothing has been read yet. The empty entry is static, so the string reference
// StringValue() returns from it stays valid.
const JsonReader::Entry& JsonReader::Current() const {
    static const Entry none;
    return _next == 0 || _next > _tokens.size() ? none : _tokens[_next - 1];
}

// The accessors don't check the token's kind: a field that the current token doesn't use reads as
// its default, such as 0 or an empty string.
JsonToken JsonReader::Token() const { return Current().token; }
std::int64_t JsonReader::IntValue() const { return Current().intValue; }
double JsonReader::DoubleValue() const { return Current().doubleValue; }
bool JsonReader::BoolValue() const { return Current().boolValue; }
const std::string& JsonReader::StringValue() const { return Current().text; }

const char* JsonTokenName(JsonToken token) {
    switch (token) {
        case JsonToken::None: return "None";
        case JsonToken::ObjectStart: return "ObjectStart";
        case JsonToken::PropertyName: return "PropertyName";
        case JsonToken::ObjectEnd: return "ObjectEnd";
        case JsonToken::ArrayStart: return "ArrayStart";
        case JsonToken::ArrayEnd: return "ArrayEnd";
        case JsonToken::Int: return "Int";
        case JsonToken::Long: return "Long";
        case JsonToken::Double: return "Double";
        case JsonToken::String: return "String";
        case JsonToken::Boolean: return "Boolean";
        case JsonToken::Null: return "Null";
    }
    return "None";
}

}  // namespace TavikEngine

#pragma once
// A streaming JSON writer into a text buffer: object and array starts and ends, property
// names and values, compact or pretty-printed. With validation on, writing out of order
// (a value in an object without a property name, an end that does not match its start, a
// second top-level value) is a programming error and throws std::logic_error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TavikEngine {

class JsonWriter {
public:
    explicit JsonWriter(bool validate = true, bool prettyPrint = false);

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);
    void Write(bool value);
    void Write(int value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    /// Shortest text that reads back as `value`, with ".0" for whole numbers.
    void Write(double value);
    void Write(std::string_view value);
    void Write(const char* value) { Write(std::string_view(value)); }
    void WriteNull();

    /// The text written so far.
    [[nodiscard]] const std::string& ToString() const { return _text; }
    /// The nesting level: 0 at the top.
    [[nodiscard]] int Depth() const { return static_cast<int>(_contexts.size()); }

private:
    struct Context {
        bool isObject;
        int count = 0;              // items written at this level
        bool awaitingValue = false;  // a property name was written
    };

    void BeginValue();
    void Open(bool isObject, char bracket);
    void Close(bool isObject, char bracket);
    void NewLine();
    void Fail(const char* message) const;

    bool _validate;
    bool _prettyPrint;
    std::string _text;
    std::vector<Context> _contexts;
    bool _wroteTopLevel = false;
};

}  // namespace TavikEngine

/*
 * Appends JSON text piece by piece while a stack of contexts records the containers still open.
 * Every value, and every opening bracket, first passes through BeginValue, which places the comma
 * and the line break that its container needs. In objects WritePropertyName does that work
 * instead, and BeginValue only clears the awaiting mark. With validation on, a call out of order
 * throws before it has added any text.
 */
#include "framework/JsonWriter.h"

#include <stdexcept>

#include "framework/JsonData.h"

namespace TavikEngine {

namespace {
// nlohmann does the escaping; damaged UTF-8 is replaced rather than thrown on.
std::string Dump(const JsonData& value) {
    return value.dump(-1, ' ', false, JsonData::error_handler_t::replace);
}
}  // namespace

JsonWriter::JsonWriter(bool validate, bool prettyPrint) : _validate(validate), _prettyPrint(prettyPrint) {}

void JsonWriter::WriteObjectStart() { Open(true, '{'); }
void JsonWriter::WriteObjectEnd() { Close(true, '}'); }
void JsonWriter::WriteArrayStart() { Open(false, '['); }
void JsonWriter::WriteArrayEnd() { Close(false, ']'); }

void JsonWriter::WritePropertyName(std::string_view name) {
    if (_validate && (_contexts.empty() || !_contexts.back().isObject)) Fail("property name outside an object");
    // The stack can't be empty here, because Fail above throws; the same order protects the second
    // check in Close.
    if (_validate && _contexts.back().awaitingValue) Fail("property name where a value was expected");
    if (!_contexts.empty()) {
        Context& context = _contexts.back();
        if (context.count > 0) _text += ',';
        ++context.count;
        context.awaitingValue = true;
    }
    NewLine();
    _text += Dump(JsonData(std::string(name)));
    _text += _prettyPrint ? ": " : ":";
}

void JsonWriter::Write(bool value) {
    BeginValue();
    _text += value ? "true" : "false";
}
void JsonWriter::Write(int value) {
    BeginValue();
    _text += std::to_string(value);
}
void JsonWriter::Write(std::int64_t value) {
    BeginValue();
    _text += std::to_string(value);
}
void JsonWriter::Write(std::uint64_t value) {
    BeginValue();
    _text += std::to_string(value);
}
void JsonWriter::Write(double value) {
    BeginValue();
    // nlohmann writes a whole number such as 2 as 2.0, so it reads back as a double, and writes
    // NaN and infinities as null.
    _text += Dump(JsonData(value));
}
void JsonWriter::Write(std::string_view value) {
    BeginValue();
    _text += Dump(JsonData(std::string(value)));
}
void JsonWriter::WriteNull() {
    BeginValue();
    _text += "null";
}

void JsonWriter::BeginValue() {
    if (_contexts.empty()) {
        if (_validate && _wroteTopLevel) Fail("a second top-level value");
        _wroteTopLevel = true;
        return;
    }
    Context& context = _contexts.back();
    if (context.isObject) {
        if (_validate && !context.awaitingValue) Fail("value in an object without a property name");
        // The separator was already written with the name, so the value follows it directly.
        context.awaitingValue = false;
        return;
    }
    if (context.count > 0) _text += ',';
    ++context.count;
    NewLine();
}

void JsonWriter::Open(bool isObject, char bracket) {
    // Runs before the push, so that the comma and indentation are those of the parent container.
    BeginValue();
    _text += bracket;
    _contexts.push_back({isObject});
}

void JsonWriter::Close(bool isObject, char bracket) {
    if (_validate && (_contexts.empty() || _contexts.back().isObject != isObject)) {
        Fail(isObject ? "object end without its start" : "array end without its start");
    }
    if (_validate && _contexts.back().awaitingValue) Fail("property name without a value");
    // Read before the pop, which discards the count. The line break comes after the pop, so the
    // bracket lines up with the parent's level; an empty container stays as {} or [].
    const bool hadItems = !_contexts.empty() && _contexts.back().count > 0;
    if (!_contexts.empty()) _contexts.pop_back();
    if (hadItems) NewLine();
    _text += bracket;
}

void JsonWriter::NewLine() {
    if (!_prettyPrint) return;
    _text += '\n';
    // Four spaces for each open container: an element two levels deep gets eight.
    _text.append(_contexts.size() * 4, ' ');
}

void JsonWriter::Fail(const char* message) const {
    throw std::logic_error(std::string("[JsonWriter] ") + message);
}

}  // namespace TavikEngine

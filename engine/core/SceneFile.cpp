/*
 * Turns the text of scene, template and data-asset files into checked descriptions that can be
 * built later. Text is first scanned for faults the JSON library does not report in a usable way,
 * then parsed, and a Parser walks the resulting value, checks keys and types and fills the Desc
 * structs. Problems go to one shared ContentErrors with the place they were found, and reading
 * mostly carries on with the next part so that one run reports many of them. ParseScene and
 * ParseTemplate then give back nothing if there was an error, so half-filled structs don't reach
 * their callers. References to scene objects can't be resolved yet, so the JSON of such a field is
 * kept beside its value.
 */
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneValue.h"
#include "engine/core/Template.h"

namespace engine {

void ContentErrors::Add(std::string_view place, std::string_view problem) {
    ++_count;
    std::string message = _file + ": ";
    if (!place.empty()) message += std::string(place) + ": ";
    Log::Error(message + std::string(problem));
}

namespace {
using Json = ContentJson;

// The root of a template has an empty place, so its keys must come out as "name" and not ".name".
std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// Index("objects[2]", "components", 0) gives "objects[2].components[0]"; the index counts from 0,
// as in the file's array.
std::string Index(const std::string& place, std::string_view key, std::size_t i) {
    return Join(place, key) + "[" + std::to_string(i) + "]";
}

// Line and column (from 1) of byte `offset` of `text`, for syntax errors.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The parser's own words without its prefix ("[json.exception...] parse error at ...: ").
std::string SyntaxDetail(const char* what) {
    std::string text(what);
    // The search for ": " starts only after "column ", because the prefix may hold other colons. A
    // message without a column is returned whole.
    const auto column = text.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : text.find(": ", column);
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Whether the number literal at the start of `text` is beyond the double range; its length in
// `length`. Underflow is fine (it reads as 0), malformed literals are left to the parser.
bool NumberOverflows(std::string_view text, std::size_t& length) {
    length = 0;
    // Takes every character a number may contain without checking their order. The caller uses
    // this length to step over the literal, so it is set even when the answer is false.
    while (length < text.size() && (std::isdigit(static_cast<unsigned char>(text[length])) != 0 ||
                                    std::string_view("+-.eE").find(text[length]) != std::string_view::npos)) {
        ++length;
    }
    const std::string_view literal = text.substr(0, length);
    double value = 0.0;
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    // from_chars reports the same error for too large and too small, so the digits below must tell
    // the two apart.
    if (error != std::errc::result_out_of_range) return false;
    // Out of range either way: large when the first non-zero digit stands before the point
    // once the exponent is applied.
    long long magnitude = 0;
    bool beforePoint = true, seenDigit = false;
    std::size_t i = literal.starts_with('-') ? 1 : 0;
    for (; i < literal.size() && literal[i] != 'e' && literal[i] != 'E'; ++i) {
        if (literal[i] == '.') {
            beforePoint = false;
        } else if (literal[i] != '0' || seenDigit) {
            if (!seenDigit && !beforePoint) return false;  // 0.000...1e-400
            seenDigit = true;
            // Counts the digits before the point from the first non-zero one. 1e400 gives 1 + 400
            // = 401, which is too large; 123e-400 gives 3 - 400 = -397, which is an underflow and
            // passes.
            if (beforePoint) ++magnitude;
        } else if (!beforePoint) {
            --magnitude;
        }
    }
    long long exponent = 0;
    if (i < literal.size()) {
        std::string_view digits = literal.substr(i + 1);
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        // The cap keeps a very long exponent from overflowing the integer; a value at the cap is
        // far outside the double range anyway.
        for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// The checks the JSON parser itself does not make: it stops reading at a NUL byte as if the
// text ended there, ends the process with a different exception on a number beyond the double
// range, and deep nesting would overflow the stack of every reader walking the value later.
// The offset and problem of the first fault, or nothing.
std::optional<std::pair<std::size_t, std::string>> FindTextFault(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return std::pair{i, std::string("a NUL byte inside the text")};
        // Brackets and digits inside a string are plain text, so they must not change the depth or
        // be checked as numbers.
        if (inString) {
            if (c == '\\') {
                // The escaped character is skipped below so that \" does not end the string. The
                // skip would also pass over a NUL, hence the look ahead.
                if (i + 1 < text.size() && text[i + 1] == '\0') return std::pair{i + 1, std::string("a NUL byte inside the text")};
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 256 the 257th open bracket is the fault, and its own offset is
            // reported.
            if (++depth > maxDepth) {
                return std::pair{i, "nested deeper than " + std::to_string(maxDepth) + " levels"};
            }
        } else if (c == '}' || c == ']') {
            // Unbalanced brackets may take the depth below zero; that is a syntax error for the
            // parser to report, not a fault here.
            --depth;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
            std::size_t length = 0;
            if (NumberOverflows(text.substr(i), length)) {
                // At most 40 characters of the literal go into the message, since a number may be
                // as long as the file.
                return std::pair{i, "number too large for a double: " + std::string(text.substr(i, std::min<std::size_t>(length, 40)))};
            }
            // Stops on the last character of the literal because the loop adds one more. The
            // length is at least 1 here, as the character that led to this branch is itself part
            // of the literal.
            i += length - 1;
        }
    }
    return std::nullopt;
}

// Walks parsed JSON and fills the Desc structs. It holds a reference to the error sink, which must
// outlive it, and no other state but the current object depth. Methods report a problem and
// return, leaving the affected part at its default, so whether a result is usable is decided by
// the errors and not by the struct.
class Parser {
public:
    explicit Parser(ContentErrors& errors) : _errors(errors) {}

    void ReadObject(const Json& json, const std::string& place, ObjectDesc& out) {
        out.place = place;
        // Depth counts the objects above this one, so 64 levels are read and the 65th is refused.
        // A child costs two brackets, its array and its object, so this limit is met well before
        // the 256 of the JSON scan.
        if (_depth >= SceneFile::kMaxObjectDepth) {
            _errors.Add(place, "objects nested deeper than " + std::to_string(SceneFile::kMaxObjectDepth) +
                                   " levels (children inside children)");
            return;
        }
        // Raised and lowered around ReadObjectAt, whose early returns would otherwise leave the
        // count too high for the siblings that follow.
        ++_depth;
        ReadObjectAt(json, place, out);
        --_depth;
    }

    void ReadObjectAt(const Json& json, const std::string& place, ObjectDesc& out) {
        if (!json.is_object()) {
            _errors.Add(place, "expected an object, got " + SceneValue::KindOf(json));
            return;
        }
        // The mere presence of the key makes this an instance. Each form has its own list of keys,
        // so "components" or "children" beside "template" is reported as unknown.
        if (json.contains("template")) {
            ReadInstance(json, place, out);
        } else {
            ReadPlain(json, place, out);
        }
    }

    void ReadScene(const Json& json, SceneDesc& out) {
        if (!json.is_object()) {
            _errors.Add("", "expected an object with \"objects\", got " + SceneValue::KindOf(json));
            return;
        }
        CheckKeys(json, {"objects"}, "");
        // A scene without "objects" is valid and empty. The test must come before the lookup,
        // since reading a missing key from a const JSON object is undefined in the library.
        if (!json.contains("objects")) return;
        const Json& objects = json["objects"];
        if (!objects.is_array()) {
            _errors.Add("objects", "expected an array, got " + SceneValue::KindOf(objects));
            return;
        }
        out.objects.resize(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) ReadObject(objects[i], Index("", "objects", i), out.objects[i]);
    }

    // Converts one value to the declared type of the field. On false `out` is left as it was, so
    // callers must drop it.
    bool ReadField(const TypeInfo& type, const std::string& name, const Json& value, const std::string& place,
               bool allowObjectRefs, FieldDesc& out) {
        const FieldInfo* field = type.FindField(name);
        if (field == nullptr) {
            _errors.Add(place, "'" + type.fullName() + "' has no field '" + name + "'");
            return false;
        }
        ValueContext context{_errors};
        context.allowRefs = allowObjectRefs;
        std::optional<Variant> converted = SceneValue::Convert(value, field->type, place, context);
        if (!converted) return false;
        out.field = field;
        out.place = place;
        out.value = std::move(*converted);
        // The context records whether the conversion met object references. Only then is the JSON
        // copied, because the value has to be converted again once the objects exist.
        out.namesObjects = context.sawRefs;
        if (out.namesObjects) out.json = value;
        return true;
    }

private:
    // An unknown key is an error rather than ignored, so a misspelt one can't silently lose a
    // setting. A key added to the format must be added to the matching list as well as to the code
    // that reads it.
    void CheckKeys(const Json& json, std::initializer_list<std::string_view> allowed, const std::string& place) {
        for (const auto& item : json.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                _errors.Add(place, "unknown key '" + item.key() + "'");
            }
        }
    }

    void ReadPlain(const Json& json, const std::string& place, ObjectDesc& out) {
        CheckKeys(json, {"name", "tag", "layer", "active", "transform", "components", "children"}, place);
        ReadSettings(json, place, out);
        if (const Json* components = ReadArray(json, "components", place)) {
            // Sized once up front, so entry i of the file is entry i here and each element is
            // filled in place, even if an earlier one failed.
            out.components.resize(components->size());
            for (std::size_t i = 0; i < components->size(); ++i) {
                ReadComponent((*components)[i], Index(place, "components", i), out.components[i]);
            }
        }
        if (const Json* children = ReadArray(json, "children", place)) {
            out.children.resize(children->size());
            for (std::size_t i = 0; i < children->size(); ++i) {
                ReadObject((*children)[i], Index(place, "children", i), out.children[i]);
            }
        }
    }

    // Fills an object that stands for a template instance. `instanceOf` is set only after the
    // template has loaded and has a root; the overrides are read after that and are skipped if it
    // fails.
    void ReadInstance(const Json& json, const std::string& place, ObjectDesc& out) {
        CheckKeys(json, {"template", "name", "tag", "layer", "active", "transform", "overrides"}, place);
        ReadSettings(json, place, out);
        const std::string templatePlace = Join(place, "template");
        if (!json["template"].is_string()) {
            _errors.Add(templatePlace, "expected a template path, got " + SceneValue::KindOf(json["template"]));
            return;
        }
        const std::string path = json["template"].get<std::string>();
        Template* found = Resources::LoadTemplate(path);
        if (found == nullptr) {
            // Looks for the file only to choose the message: a missing template and a broken one
            // need different fixes. With the error code a failed lookup counts as missing instead
            // of throwing.
            std::error_code error;
            const bool exists = std::filesystem::is_regular_file(Resources::rootPath() + "/" + path + ".template.json", error);
            _errors.Add(templatePlace, exists ? "template '" + path + "' could not be loaded"
                                              : "no template '" + path + "' in resources");
            return;
        }
        // A template that is found but has no root yet is taken as one whose own loading led back
        // here, so the cycle ends in an error instead of endless nesting.
        if (found->root() == nullptr) {
            _errors.Add(templatePlace, "template '" + path + "' contains an instance of itself");
            return;
        }
        out.instanceOf = found;
        if (!json.contains("overrides")) return;
        const Json& overrides = json["overrides"];
        const std::string overridesPlace = Join(place, "overrides");
        if (!overrides.is_object()) {
            _errors.Add(overridesPlace, "expected an object, got " + SceneValue::KindOf(overrides));
            return;
        }
        for (const auto& item : overrides.items()) {
            ReadOverride(item.key(), item.value(), overridesPlace + "[\"" + item.key() + "\"]", out);
        }
    }

    // "Body/Hand/TavikEngine.Glove._size": the object path, then the component type, then the
    // field after the last dot (type names contain dots, field names don't).
    void ReadOverride(const std::string& key, const Json& value, const std::string& place, ObjectDesc& out) {
        // Without a slash the path is empty and means the instance root, so "Glove._size"
        // addresses the component Glove on the root. The path is stored as written; whether such
        // an object exists is not checked here.
        const auto slash = key.rfind('/');
        const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
        const std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
        const auto dot = member.rfind('.');
        // Refuses a key with no dot, with nothing before it (".size") or with nothing after it
        // ("Glove."), so the type and field names below are never empty.
        if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) {
            _errors.Add(place, "expected a key of the form \"<child path>/<component type>.<field>\"");
            return;
        }
        const std::string typeName = member.substr(0, dot);
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // CanCreate is not asked, unlike in ReadComponent, since an override changes a field and
        // adds no component.
        if (type == nullptr || !type->IsComponent()) {
            _errors.Add(place, "unknown component type '" + typeName + "'");
            return;
        }
        OverrideDesc result;
        result.objectPath = path;
        result.type = type;
        if (!ReadField(*type, member.substr(dot + 1), value, place, true, result.value)) return;
        out.overrides.push_back(std::move(result));
    }

    // Reads the keys that plain objects and instances share. What is absent stays unset, which
    // keeps "not given" distinct from a given value such as layer 0 or active false.
    void ReadSettings(const Json& json, const std::string& place, ObjectDesc& out) {
        out.name = ReadString(json, "name", place);
        out.tag = ReadString(json, "tag", place);
        if (json.contains("layer")) {
            const Json& layer = json["layer"];
            // The kind is tested first because get throws on a value that isn't a number. A layer
            // written as 3.0 is a floating-point value to the library and is refused too.
            if (layer.is_number_integer() && layer.get<std::int64_t>() >= 0 && layer.get<std::int64_t>() <= 31) {
                out.layer = layer.get<int>();
            } else {
                _errors.Add(Join(place, "layer"), "expected a layer number 0..31, got " + layer.dump());
            }
        }
        if (json.contains("active")) {
            if (json["active"].is_boolean()) {
                out.active = json["active"].get<bool>();
            } else {
                _errors.Add(Join(place, "active"), "expected true or false, got " + SceneValue::KindOf(json["active"]));
            }
        }
        if (json.contains("transform")) ReadTransform(json["transform"], Join(place, "transform"), out.transform);
    }

    void ReadTransform(const Json& json, const std::string& place, TransformDesc& out) {
        if (!json.is_object()) {
            _errors.Add(place, "expected an object, got " + SceneValue::KindOf(json));
            return;
        }
        CheckKeys(json, {"position", "rotation", "scale"}, place);
        ValueContext context{_errors};
        // Nothing comes back both for an absent key and for a failed conversion, so either way
        // that part of the transform stays unset while the others are still read.
        auto read = [&](const char* key, const VariantType& type) -> std::optional<Variant> {
            if (!json.contains(key)) return std::nullopt;
            return SceneValue::Convert(json[key], type, Join(place, key), context);
        };
        if (auto v = read("position", VariantTraits<Vector3>::Type())) out.position = v->AsVector3();
        if (auto v = read("rotation", VariantTraits<Quaternion>::Type())) out.rotation = v->AsQuaternion();
        if (auto v = read("scale", VariantTraits<Vector3>::Type())) out.scale = v->AsVector3();
    }

    // The type has to be settled first, as both "enabled" and "fields" are checked against it. If
    // it can't be, the rest of the component is not read.
    void ReadComponent(const Json& json, const std::string& place, ComponentDesc& out) {
        out.place = place;
        if (!json.is_object()) {
            _errors.Add(place, "expected an object, got " + SceneValue::KindOf(json));
            return;
        }
        CheckKeys(json, {"type", "enabled", "fields"}, place);
        const std::string typePlace = Join(place, "type");
        if (!json.contains("type") || !json["type"].is_string()) {
            _errors.Add(typePlace, "expected the name of a component type");
            return;
        }
        const std::string name = json["type"].get<std::string>();
        out.type = TypeRegistry::Find(name);
        if (out.type == nullptr) {
            _errors.Add(typePlace, "unknown component type '" + name + "'");
            return;
        }
        if (!out.type->IsComponent() || !out.type->CanCreate()) {
            _errors.Add(typePlace, "'" + name + "' is not a component type that can be added");
            // Cleared so that a type that was found but can't be added does not stay in the
            // description.
            out.type = nullptr;
            return;
        }
        if (json.contains("enabled")) {
            const std::string enabledPlace = Join(place, "enabled");
            if (!json["enabled"].is_boolean()) {
                _errors.Add(enabledPlace, "expected true or false, got " + SceneValue::KindOf(json["enabled"]));
            } else if (!json["enabled"].get<bool>() && !out.type->Is(TypeRegistry::Of<Behaviour>())) {
                _errors.Add(enabledPlace, "only behaviours can be disabled, and '" + name + "' is not one");
            } else {
                out.enabled = json["enabled"].get<bool>();
            }
        }
        if (json.contains("fields")) {
            // ParseFields makes a Parser of its own with a fresh depth, which does no harm because
            // ReadField does not use the depth. References are allowed, as scene objects will
            // exist when these values are set.
            SceneFile::ParseFields(json["fields"], *out.type, Join(place, "fields"), true, _errors, out.fields);
        }
    }

    // Nothing comes back both for an absent key and for a wrong kind; only the second adds an
    // error.
    std::optional<std::string> ReadString(const Json& json, const char* key, const std::string& place) {
        if (!json.contains(key)) return std::nullopt;
        if (!json[key].is_string()) {
            _errors.Add(Join(place, key), "expected a string, got " + SceneValue::KindOf(json[key]));
            return std::nullopt;
        }
        return json[key].get<std::string>();
    }

    // The pointer leads into `json` and is valid only as long as that value lives. An empty array
    // gives a non-null pointer, and the caller's loop then does nothing.
    const Json* ReadArray(const Json& json, const char* key, const std::string& place) {
        if (!json.contains(key)) return nullptr;
        if (!json[key].is_array()) {
            _errors.Add(Join(place, key), "expected an array, got " + SceneValue::KindOf(json[key]));
            return nullptr;
        }
        return &json[key];
    }

    ContentErrors& _errors;
    // Objects currently being read, from the root down; back at 0 after each outermost ReadObject.
    int _depth = 0;
};
}  // namespace

std::optional<std::string> SceneFile::ReadFile(const std::string& path) {
    std::error_code error;
    // Tested before opening because on some platforms a directory can be opened as a stream.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // Binary mode keeps line endings as they are, so byte offsets match the file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt; it fails later as a syntax error in
    // ParseJson.
    return text.str();
}

// No result means only that these faults are absent. The text may still be malformed JSON.
std::optional<std::string> SceneFile::CheckJsonText(std::string_view text) {
    const auto fault = FindTextFault(text, kMaxJsonDepth);
    if (!fault) return std::nullopt;
    const auto [line, column] = LineAndColumn(text, fault->first);
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + fault->second;
}

std::optional<ContentJson> SceneFile::ParseJson(std::string_view text, ContentErrors& errors) {
    // Must run before the parse: a number out of range would raise a different exception that
    // carries no position, and deep nesting has to be refused before the value is walked
    // recursively.
    if (const auto fault = FindTextFault(text, kMaxJsonDepth)) {
        const auto [line, column] = LineAndColumn(text, fault->first);
        errors.Add("line " + std::to_string(line) + ", column " + std::to_string(column), "invalid JSON (" + fault->second + ")");
        return std::nullopt;
    }
    try {
        return ContentJson::parse(text.begin(), text.end());
    } catch (const ContentJson::parse_error& e) {
        // The parser's byte is one past the offending character.
        const auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        errors.Add("line " + std::to_string(line) + ", column " + std::to_string(column),
                   "invalid JSON (" + SyntaxDetail(e.what()) + ")");
        return std::nullopt;
    } catch (const ContentJson::exception& e) {
        errors.Add("", "invalid JSON (" + SyntaxDetail(e.what()) + ")");  // no place known beyond the file
        return std::nullopt;
    }
}

std::optional<SceneDesc> SceneFile::ParseScene(std::string_view text, ContentErrors& errors) {
    auto json = ParseJson(text, errors);
    if (!json) return std::nullopt;
    SceneDesc scene;
    Parser(errors).ReadScene(*json, scene);
    // Looks at the whole sink, so errors added before this call also refuse the scene; pass a
    // ContentErrors that has none yet.
    if (errors.any()) return std::nullopt;
    return scene;
}

std::optional<ObjectDesc> SceneFile::ParseTemplate(std::string_view text, ContentErrors& errors) {
    auto json = ParseJson(text, errors);
    if (!json) return std::nullopt;
    ObjectDesc root;
    // The root starts with an empty place, so errors name keys directly, such as
    // "children[0].layer". The root may itself be an instance of another template.
    Parser(errors).ReadObject(*json, "", root);
    if (errors.any()) return std::nullopt;
    return root;
}

bool SceneFile::ParseFields(const ContentJson& fields, const TypeInfo& type, const std::string& place,
                            bool allowObjectRefs, ContentErrors& errors, std::vector<FieldDesc>& out) {
    if (!fields.is_object()) {
        errors.Add(place, "expected an object of field values, got " + SceneValue::KindOf(fields));
        return false;
    }
    // The sink may already hold errors from other parts of the same file, so success is measured
    // by what was added here and not by whether there are any.
    const int before = errors.count();
    Parser parser(errors);
    for (const auto& item : fields.items()) {
        FieldDesc desc;
        if (parser.ReadField(type, item.key(), item.value(), Join(place, item.key()), allowObjectRefs, desc)) {
            // Valid fields are appended even when others fail, and earlier contents of `out` are
            // kept, so after false the list may be partly filled.
            out.push_back(std::move(desc));
        }
    }
    return errors.count() == before;
}

}  // namespace engine

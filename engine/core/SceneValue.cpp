/*
 * Turns JSON values from content files into Variants matching a field's declared type, then writes
 * them into objects through reflection. Convert dispatches on the declared kind to one helper per
 * family of types; lists and plain structs call back into it for their parts, extending `place` so
 * that a message names the exact element. A failed conversion is an empty optional, with the
 * problem normally recorded in context.errors. Scene references may take two passes: without a
 * resolver they become empty handles and set context.sawRefs, and a later conversion with a
 * resolver yields the objects. Assign comes last and reads object and list fields back to catch
 * references the field refused.
 */
#include "engine/core/SceneValue.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

namespace {
using Json = ContentJson;
using Result = std::optional<Variant>;

// Records the problem and yields the empty result in one expression, so a converter can end with
// `return Fail(...)`. Callers that get an empty result pass it on without adding a second error.
Result Fail(ValueContext& context, const std::string& place, const std::string& problem) {
    context.errors.Add(place, problem);
    return std::nullopt;
}

// [SECTION] Numbers ----------------------------------------------------------------------

// Whole numbers may be written as 5 or 5.0; anything else, or a value the field can't hold,
// is an error rather than a silent truncation.
template <typename T>
Result WholeNumber(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    // The limits and the value are compared as long double, so one range test serves signed,
    // unsigned and floating input whatever T is.
    constexpr auto lowest = static_cast<long double>(std::numeric_limits<T>::lowest());
    constexpr auto highest = static_cast<long double>(std::numeric_limits<T>::max());
    long double value = 0;
    // Unsigned is tested first because is_number_integer is also true for unsigned numbers, and
    // reading one above the int64 maximum as int64 would turn it negative. The integer branch is
    // therefore left with the negative values.
    if (json.is_number_unsigned()) {
        value = static_cast<long double>(json.get<std::uint64_t>());
    } else if (json.is_number_integer()) {
        value = static_cast<long double>(json.get<std::int64_t>());
    } else if (json.is_number_float()) {
        const double d = json.get<double>();
        // 5.0 equals its truncation and passes; 5.5 truncates to 5 and fails. Infinity equals its
        // own truncation, so it needs the separate finite test to get this message.
        if (!std::isfinite(d) || d != std::trunc(d)) return Fail(context, place, "expected a whole number, got " + json.dump());
        value = static_cast<long double>(d);
    } else {
        // Enum fields are stored by number, so a name such as "Red" is refused; the message says
        // so instead of asking for a whole number.
        const char* expected = type.isEnum ? "expected the enumerator's integer value, got " : "expected a whole number, got ";
        return Fail(context, place, expected + SceneValue::KindOf(json));
    }
    // The test precedes the cast because converting an out-of-range floating value to an integer
    // type is undefined. For a 32-bit int 3000000000 stops here, as -1 does for an unsigned field.
    if (value < lowest || value > highest) return Fail(context, place, json.dump() + " is out of range");
    return Variant(static_cast<T>(value));
}

// Accepts whole numbers as well, so 3 and 3.0 give the same result. Rounding to float precision is
// not an error; only leaving float's range is.
Result RealNumber(const Json& json, bool single, const std::string& place, ValueContext& context) {
    if (!json.is_number()) return Fail(context, place, "expected a number, got " + SceneValue::KindOf(json));
    const double value = json.get<double>();
    if (!single) return Variant(value);
    const auto narrowed = static_cast<float>(value);
    // A finite double such as 1e39 becomes infinity as a float, so the check has to look at the
    // narrowed value and not at the one read.
    if (!std::isfinite(narrowed)) return Fail(context, place, json.dump() + " is out of range");
    return Variant(narrowed);
}

// Reads an array of `min`..`max` numbers into `out`; returns the count, 0 on error.
std::size_t Numbers(const Json& json, std::size_t min, std::size_t max, float* out, const std::string& place,
                    ValueContext& context) {
    const std::string expected = min == max ? "an array of " + std::to_string(min) + " numbers"
                                            : "an array of " + std::to_string(min) + " or " + std::to_string(max) + " numbers";
    // Callers pass a `min` of at least 2, so an empty array fails here and a returned 0 can't be
    // mistaken for a valid count.
    if (!json.is_array() || json.size() < min || json.size() > max) {
        context.errors.Add(place, "expected " + expected + ", got " + SceneValue::KindOf(json));
        return 0;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            context.errors.Add(place, "expected " + expected + ", got " + SceneValue::KindOf(json[i]) + " at [" +
                                          std::to_string(i) + "]");
            return 0;
        }
        // `out` must have room for `max` floats. Slots beyond the array's length keep what the
        // caller put there, which Color uses for its default alpha. After an error some leading
        // slots may already be overwritten, so callers drop the whole buffer.
        out[i] = json[i].get<float>();
    }
    return json.size();
}

Result Vector(const Json& json, VariantKind kind, const std::string& place, ValueContext& context) {
    float v[4] = {0, 0, 0, 0};
    switch (kind) {
        case VariantKind::Vector2:
            if (Numbers(json, 2, 2, v, place, context) == 0) return std::nullopt;
            return Variant(Vector2(v[0], v[1]));
        case VariantKind::Vector3:
            if (Numbers(json, 3, 3, v, place, context) == 0) return std::nullopt;
            return Variant(Vector3(v[0], v[1], v[2]));
        case VariantKind::Vector4:
            if (Numbers(json, 4, 4, v, place, context) == 0) return std::nullopt;
            return Variant(Vector4(v[0], v[1], v[2], v[3]));
        case VariantKind::Quaternion: {
            // The length selects the meaning: [0, 90, 0] is passed to Quaternion::Euler as three
            // angles, while [0, 0, 0, 1] is taken as the four components, unchanged. The count
            // must be kept, since the buffer alone can't tell a three-number array from one ending
            // in 0.
            const std::size_t n = Numbers(json, 3, 4, v, place, context);
            if (n == 0) return std::nullopt;
            return Variant(n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion(v[0], v[1], v[2], v[3]));
        }
        case VariantKind::Color: {
            // Must be set before Numbers runs: [1, 0, 0] leaves it alone and gives an opaque red,
            // while a fourth number overwrites it.
            v[3] = 1.0f;
            if (Numbers(json, 3, 4, v, place, context) == 0) return std::nullopt;
            return Variant(Color(v[0], v[1], v[2], v[3]));
        }
        // Adds no error, unlike the other failures. Convert passes just the five kinds above, so a
        // new vector kind needs a case here as well as there.
        default: return std::nullopt;
    }
}

// [SECTION] Text -------------------------------------------------------------------------

Result Text(const Json& json, const std::string& place, ValueContext& context) {
    if (json.is_string()) return Variant(json.get<std::string>());
    // The object form loads the string from a text resource. The size test refuses extra keys, and
    // contains must come before the lookup because operator[] on a const object requires the key
    // to exist.
    if (json.is_object() && json.size() == 1 && json.contains("text") && json["text"].is_string()) {
        const std::string path = json["text"].get<std::string>();
        std::optional<std::string> text = Resources::LoadText(path);
        if (!text) return Fail(context, place, "no text resource '" + path + "'");
        return Variant(std::move(*text));
    }
    return Fail(context, place, "expected a string or {\"text\": path}, got " + SceneValue::KindOf(json));
}

// [SECTION] Object references ------------------------------------------------------------

std::optional<std::string> StringKey(const Json& json, const char* key, const std::string& place, ValueContext& context) {
    // The key must already be known to exist, since the const operator[] doesn't handle a missing
    // one. ObjectRef checks the three reference keys before dispatching, and SceneRef checks
    // "component" itself.
    const Json& value = json[key];
    if (!value.is_string()) {
        context.errors.Add(place, std::string("\"") + key + "\" must be a string, got " + SceneValue::KindOf(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

// Tells a missing resource from a broken one (whose own errors were logged) in messages.
bool HasFile(const std::string& path, const char* suffix) {
    // The error_code overload makes a file system failure count as "no file" instead of throwing
    // while a message is being built.
    std::error_code error;
    return std::filesystem::is_regular_file(Resources::rootPath() + "/" + path + suffix, error);
}

// Reads {"ref": path} with an optional "component" type name. The keys and the component type are
// checked before the resolver is considered, so mistakes in them are reported even on a pass where
// no objects exist yet.
Result SceneRef(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    if (!context.allowRefs) return Fail(context, place, "a data asset can't refer to scene objects");
    const auto path = StringKey(json, "ref", place, context);
    if (!path) return std::nullopt;
    const TypeInfo* component = nullptr;
    if (json.contains("component")) {
        const auto name = StringKey(json, "component", place, context);
        if (!name) return std::nullopt;
        component = TypeRegistry::Find(*name);
        if (component == nullptr || !component->IsComponent()) {
            return Fail(context, place, "unknown component type '" + *name + "'");
        }
    }
    // Set, never cleared, here, and also reached from inside lists and structs. It tells the
    // caller that the value contains a reference; if there was no resolver, the value holds a
    // placeholder and must be converted again.
    context.sawRefs = true;
    if (context.resolveRefs == nullptr) return Variant(ObjectHandle{});  // resolved once the objects exist
    // The resolver receives the field's type and place along with the path. A null answer fails
    // the value, with no further error added here.
    Object* target = (*context.resolveRefs)(*path, component, type, place);
    if (target == nullptr) return std::nullopt;
    return Variant(static_cast<const Object*>(target));
}

std::string ObjectTypeName(std::type_index type);

// Objects of a kind with a registered loader (sound clips, mixers) come from it; everything
// else names a data asset.
Result AssetRef(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    const auto path = StringKey(json, "asset", place, context);
    if (!path) return std::nullopt;
    // The field's declared object type picks the loader, so the same path can name different
    // resources in fields of different types.
    if (Resources::HasLoader(type.objectType)) {
        Object* object = Resources::LoadObject(*path, type.objectType);
        if (object == nullptr) return Fail(context, place, "no " + ObjectTypeName(type.objectType) + " '" + *path + "'");
        return Variant(static_cast<const Object*>(object));
    }
    // Loaded as the base DataAsset, whatever the field declares. An asset of the wrong class still
    // converts; the mismatch comes to light in Assign, when the field is read back.
    DataAsset* asset = Resources::Load<DataAsset>(*path);
    if (asset == nullptr) {
        // Both outcomes are a null pointer from the loader, so the file's presence decides whether
        // the message speaks of a broken asset or a missing one.
        return Fail(context, place, HasFile(*path, ".asset.json") ? "data asset '" + *path + "' could not be loaded"
                                                                  : "no data asset '" + *path + "' in resources");
    }
    return Variant(static_cast<const Object*>(asset));
}

Result TemplateRef(const Json& json, const std::string& place, ValueContext& context) {
    const auto path = StringKey(json, "template", place, context);
    if (!path) return std::nullopt;
    Template* found = Resources::LoadTemplate(*path);
    if (found == nullptr) {
        return Fail(context, place, HasFile(*path, ".template.json") ? "template '" + *path + "' could not be loaded"
                                                                     : "no template '" + *path + "' in resources");
    }
    return Variant(static_cast<const Object*>(found));
}

// Null is a valid value that clears the reference. For objects, the checks on keys run before
// anything is loaded, so a misspelt key is reported by name and has no side effects.
Result ObjectRef(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    if (json.is_null()) return Variant(ObjectHandle{});
    if (!json.is_object()) {
        return Fail(context, place, "expected null, {\"ref\": path}, {\"asset\": path} or {\"template\": path}, got " +
                                        SceneValue::KindOf(json));
    }
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        // "component" qualifies a scene path and is known only beside "ref"; {"asset": "a",
        // "component": "B"} fails with 'component' as the unknown key.
        const bool known = key == "ref" || key == "asset" || key == "template" || (key == "component" && json.contains("ref"));
        if (!known) return Fail(context, place, "unknown key '" + key + "' in an object reference");
    }
    const int forms = static_cast<int>(json.contains("ref")) + static_cast<int>(json.contains("asset")) +
                      static_cast<int>(json.contains("template"));
    // An empty object counts 0 and {"ref": "a", "asset": "b"} counts 2; both are refused, so the
    // order of the tests below never decides between two forms.
    if (forms != 1) return Fail(context, place, "an object reference needs exactly one of \"ref\", \"asset\" or \"template\"");
    if (json.contains("ref")) return SceneRef(json, type, place, context);
    if (json.contains("asset")) return AssetRef(json, type, place, context);
    return TemplateRef(json, place, context);
}

// All or nothing: one bad element fails the list, yet the loop goes on so that the errors of later
// elements are reported in the same run. An empty array gives an empty list.
Result List(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    if (!json.is_array()) return Fail(context, place, "expected an array, got " + SceneValue::KindOf(json));
    if (!type.element) return Fail(context, place, "the field's element type is unknown");
    VariantList items;
    items.reserve(json.size());
    bool ok = true;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // For a place of "Door.points", the third element reports as "Door.points[2]"; nested
        // lists append further indices.
        Result item = SceneValue::Convert(json[i], *type.element, place + "[" + std::to_string(i) + "]", context);
        if (!item) {
            ok = false;
            continue;
        }
        items.push_back(std::move(*item));
    }
    if (!ok) return std::nullopt;
    return Variant(std::move(items));
}

// [SECTION] Plain structs ----------------------------------------------------------------

// The named fields, converted by their declared types, as [name, value] pairs for
// PlainStructTraits; the struct keeps its defaults for the fields left out.
Result Struct(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    // A type without named fields, or one that isn't registered, gives the same message as an
    // unsupported kind, before the JSON is looked at.
    const TypeInfo* info = type.namedFields ? TypeRegistry::Find(type.cppType) : nullptr;
    if (info == nullptr) return Fail(context, place, "a field of this type can't be set from a file");
    if (!json.is_object()) return Fail(context, place, "expected an object of field values, got " + SceneValue::KindOf(json));
    VariantList pairs;
    bool ok = true;
    for (const auto& item : json.items()) {
        const std::string at = place + "." + item.key();
        const FieldInfo* field = info->FindField(item.key());
        // An unknown key is an error and isn't skipped, so a misspelt field name can't pass as a
        // default. As in List, the remaining fields are still checked after a failure.
        Result value = field != nullptr ? SceneValue::Convert(item.value(), field->type, at, context)
                                        : Fail(context, at, "'" + info->fullName() + "' has no field '" + item.key() + "'");
        if (!value) {
            ok = false;
            continue;
        }
        // {"speed": 3} becomes [["speed", 3]], the 3 already converted to the field's type. Names
        // travel with the values because omitted fields leave no gap that a position could show.
        pairs.push_back(Variant(VariantList{Variant(item.key()), std::move(*value)}));
    }
    if (!ok) return std::nullopt;
    return Variant(std::move(pairs));
}

// [SECTION] Checking the objects a field accepted ----------------------------------------

std::string ObjectTypeName(std::type_index type) {
    // Registered types use their own name; the two engine base types are named by hand in case the
    // registry lacks them.
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name();
    if (type == typeid(SceneObject)) return "SceneObject";
    if (type == typeid(Object)) return "Object";
    return "object of the field's type";
}

std::string TypeNameOf(const Object& object) {
    if (dynamic_cast<const SceneObject*>(&object) != nullptr) return "SceneObject";
    const TypeInfo* info = object.GetTypeInfo();
    return info != nullptr ? info->name() : "Object";
}

// A Ref<U> field silently drops an object that is not a U; compare what was set with what
// the field now holds to turn that into an error.
bool FindDropped(const Variant& given, const Variant& kept, const VariantType& type, std::string& problem) {
    // Returns true when nothing was dropped. Identity is compared, not type: a field that kept the
    // very object it was given accepted it, and a null given can't be dropped.
    if (given.kind() == VariantKind::Object) {
        const Object* object = given.AsObject();
        if (object == nullptr || kept.AsObject() == object) return true;
        problem = "'" + object->name() + "' is of type " + TypeNameOf(*object) + ", not " + ObjectTypeName(type.objectType);
        return false;
    }
    // Scalars, and lists whose element type is unknown, have nothing to compare and count as kept.
    if (given.kind() != VariantKind::List || !type.element) return true;
    const VariantList& a = given.AsList();
    const VariantList& b = kept.AsList();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Elements are paired by position, and a shorter kept list is padded with an empty Variant
        // so that `b` isn't read past its end. The walk stops at the first element that differs.
        if (!FindDropped(a[i], i < b.size() ? b[i] : Variant(), *type.element, problem)) {
            // Indices are added on the way out of the recursion, outermost last, so a problem in a
            // list of lists reads "[1]: [0]: ..." from the outside in.
            problem = "[" + std::to_string(i) + "]: " + problem;
            return false;
        }
    }
    return true;
}
}  // namespace

// The declared type decides how the JSON is read, never the reverse: the number 1 in a Bool field
// is an error, not true. Nothing is written to an object here, so a failed conversion leaves the
// target as it was.
Result SceneValue::Convert(const Json& json, const VariantType& type, const std::string& place, ValueContext& context) {
    switch (type.kind) {
        case VariantKind::Bool:
            if (!json.is_boolean()) return Fail(context, place, "expected true or false, got " + KindOf(json));
            return Variant(json.get<bool>());
        case VariantKind::Int: return WholeNumber<int>(json, type, place, context);
        case VariantKind::Long: return WholeNumber<std::int64_t>(json, type, place, context);
        case VariantKind::ULong: return WholeNumber<std::uint64_t>(json, type, place, context);
        case VariantKind::Float: return RealNumber(json, true, place, context);
        case VariantKind::Double: return RealNumber(json, false, place, context);
        case VariantKind::String: return Text(json, place, context);
        case VariantKind::Vector2:
        case VariantKind::Vector3:
        case VariantKind::Vector4:
        case VariantKind::Quaternion:
        case VariantKind::Color: return Vector(json, type.kind, place, context);
        case VariantKind::Object: return ObjectRef(json, type, place, context);
        case VariantKind::List: return List(json, type, place, context);
        case VariantKind::Pointer: return Struct(json, type, place, context);
        case VariantKind::None: break;
    }
    return Fail(context, place, "a field of this type can't be set from a file");
}

bool SceneValue::Assign(Object& target, const FieldInfo& field, const Variant& value, const std::string& place,
                        ContentErrors& errors) {
    // The accessors take an untyped pointer, so it must point to the class that declares the
    // field. Cast finds that part of the target, and null means that the target isn't of that
    // class.
    void* instance = field.owner != nullptr ? field.owner->Cast(&target) : nullptr;
    if (instance == nullptr) {
        errors.Add(place, "'" + target.name() + "' has no field '" + field.name + "'");
        return false;
    }
    // The write happens before the check below, so a false result from the check doesn't mean the
    // field is unchanged.
    field.set(instance, value);
    // References can be dropped silently by the setter, on their own or inside a list; other kinds
    // return without a read-back.
    if (field.type.kind != VariantKind::Object && field.type.kind != VariantKind::List) return true;
    std::string problem;
    if (FindDropped(value, field.get(instance), field.type, problem)) return true;
    errors.Add(place, problem);
    return false;
}

// Includes the article, so messages can append it directly after "got ". The three number
// representations share one wording because the distinction means nothing to whoever wrote the
// file.
std::string SceneValue::KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "a value";
    }
}

}  // namespace engine

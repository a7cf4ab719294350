/*
 * Reads and prints the tagged value, with one lenient rule for the getters: a kind that doesn't
 * fit yields a default rather than an error. The numeric getters all go through one conversion
 * template, while the others test the stored alternative directly. Lists sit behind a shared
 * pointer, so copying a Variant is cheap and the list is duplicated only when MutableList finds it
 * shared. Printing and comparison go through the same getters for objects and lists, so a
 * destroyed object prints and compares like no object.
 */
#include "engine/core/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {
// Numeric reads saturate at the limits of T and read NaN as 0: a plain cast of an out-of-range
// value is undefined for floating sources and wraps for integer ones.
template <typename T>
T NumberAs(const auto& value) {
    using V = std::decay_t<decltype(value)>;
    using Limits = std::numeric_limits<T>;
    // Text, vectors, objects, lists and the empty value all end here, so a String holding "12"
    // reads as 0: text is never parsed.
    if constexpr (!std::is_arithmetic_v<V>) {
        // Bool must be caught here on either side, because std::in_range in the last branch
        // doesn't accept bool.
        return T{};
    } else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, bool> || std::is_same_v<V, bool>) {
        return static_cast<T>(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        if (std::isnan(value)) return T{};
        // The limit tests come before the cast and include equality. For a float source and an int
        // target, 2147483647 rounds up to 2147483648.0f, so a value of exactly that size has to
        // stop at the limit instead of reaching an undefined cast.
        if (value <= static_cast<V>(Limits::lowest())) return Limits::lowest();
        if (value >= static_cast<V>(Limits::max())) return Limits::max();
        return static_cast<T>(value);
    } else {
        if (std::in_range<T>(value)) return static_cast<T>(value);
        // The value is out of range here, so its sign tells which limit it passed: 5000000000 read
        // as int gives 2147483647, and -1 read as std::uint64_t gives 0.
        return std::cmp_less(value, 0) ? Limits::lowest() : Limits::max();
    }
}

const VariantList& EmptyList() {
    // Static, because AsList returns a reference that must outlive the call.
    static const VariantList empty;
    return empty;
}

// Shortest text that reads back as the same value of its own type: a float shows "0.1", not
// the digits of the double it widens to.
template <typename F>
std::string NumberText(F value) {
    // The shortest form of a float or double needs far fewer than 64 characters, so the fallback
    // text is only a guard.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
}  // namespace

// Bool counts as a number, matching the getters, which read true as 1.
bool Variant::IsNumber() const {
    switch (kind()) {
        case VariantKind::Bool:
        case VariantKind::Int:
        case VariantKind::Long:
        case VariantKind::ULong:
        case VariantKind::Float:
        case VariantKind::Double: return true;
        default: return false;
    }
}

bool Variant::AsBool() const {
    // Compared as double, so a fraction such as 0.5 is true; reading it as int first would
    // truncate it to 0.
    return std::visit([](const auto& v) { return NumberAs<double>(v) != 0.0; }, _value);
}

int Variant::AsInt() const {
    return std::visit([](const auto& v) { return NumberAs<int>(v); }, _value);
}

std::int64_t Variant::AsLong() const {
    return std::visit([](const auto& v) { return NumberAs<std::int64_t>(v); }, _value);
}

std::uint64_t Variant::AsULong() const {
    return std::visit([](const auto& v) { return NumberAs<std::uint64_t>(v); }, _value);
}

float Variant::AsFloat() const {
    return std::visit([](const auto& v) { return NumberAs<float>(v); }, _value);
}

double Variant::AsDouble() const {
    return std::visit([](const auto& v) { return NumberAs<double>(v); }, _value);
}

std::string Variant::AsString() const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    return ToString();
}

Vector2 Variant::AsVector2() const {
    if (const auto* v = std::get_if<Vector2>(&_value)) return *v;
    // Vector2 and Vector3 convert into each other, dropping z here and filling it with 0 in
    // AsVector3. Vector4 takes no part in this.
    if (const auto* v = std::get_if<Vector3>(&_value)) return {v->x, v->y};
    return {};
}

Vector3 Variant::AsVector3() const {
    if (const auto* v = std::get_if<Vector3>(&_value)) return *v;
    if (const auto* v = std::get_if<Vector2>(&_value)) return {v->x, v->y, 0.0f};
    return {};
}

Vector4 Variant::AsVector4() const {
    if (const auto* v = std::get_if<Vector4>(&_value)) return *v;
    return {};
}

Quaternion Variant::AsQuaternion() const {
    if (const auto* v = std::get_if<Quaternion>(&_value)) return *v;
    // The fallback is the identity, so a value of the wrong kind means no rotation.
    return Quaternion::identity();
}

Color Variant::AsColor() const {
    if (const auto* v = std::get_if<Color>(&_value)) return *v;
    return {};
}

// The handle is resolved anew on each call, so the same Variant can give an object now and null
// once that object is destroyed.
Object* Variant::AsObject() const {
    if (const auto* handle = std::get_if<ObjectHandle>(&_value)) {
        Object* object = Object::Resolve(*handle);
        return IsAlive(object) ? object : nullptr;
    }
    return nullptr;
}

const VariantList& Variant::AsList() const {
    // The pointer itself can be null inside a List: moving from a Variant leaves the alternative
    // in place with an empty shared_ptr.
    if (const auto* list = std::get_if<std::shared_ptr<VariantList>>(&_value); list != nullptr && *list) return **list;
    return EmptyList();
}

// Ask for the list again before writing if the Variant may have been copied since: the copy shares
// the list, and writes through the older reference would show in both.
VariantList& Variant::MutableList() {
    auto* list = std::get_if<std::shared_ptr<VariantList>>(&_value);
    if (list == nullptr || !*list) {
        _value = std::make_shared<VariantList>();
        // Assigning _value destroyed the old alternative, so the pointer has to be fetched again.
        list = std::get_if<std::shared_ptr<VariantList>>(&_value);
    } else if (list->use_count() > 1) {
        *list = std::make_shared<VariantList>(**list);  // copy on write: Variants behave as values
    }
    return **list;
}

VariantPointer Variant::AsPointer() const {
    if (const auto* pointer = std::get_if<VariantPointer>(&_value)) return *pointer;
    return {};
}

std::string Variant::ToString() const {
    // std::get throws on a mismatch, so these cases rely on VariantKind listing its enumerators in
    // the same order as the alternatives of _value.
    switch (kind()) {
        case VariantKind::None: return "null";
        case VariantKind::Bool: return std::get<bool>(_value) ? "True" : "False";
        case VariantKind::Int: return std::to_string(std::get<int>(_value));
        case VariantKind::Long: return std::to_string(std::get<std::int64_t>(_value));
        case VariantKind::ULong: return std::to_string(std::get<std::uint64_t>(_value));
        case VariantKind::Float: return NumberText(std::get<float>(_value));
        case VariantKind::Double: return NumberText(std::get<double>(_value));
        case VariantKind::String: return std::get<std::string>(_value);
        case VariantKind::Vector2: return std::get<Vector2>(_value).ToString();
        case VariantKind::Vector3: return std::get<Vector3>(_value).ToString();
        case VariantKind::Vector4: return std::get<Vector4>(_value).ToString();
        case VariantKind::Quaternion: return std::get<Quaternion>(_value).ToString();
        case VariantKind::Color: return std::get<Color>(_value).ToString();
        case VariantKind::Object: {
            const Object* object = AsObject();
            return object != nullptr ? object->name() : "null";
        }
        case VariantKind::List: {
            std::string text = "[";
            const auto& list = AsList();
            // Items print through ToString recursively and without quotes: a list of 1, "a" and a
            // nested list of 2 and 3 gives "[1, a, [2, 3]]".
            for (std::size_t i = 0; i < list.size(); ++i) text += (i > 0 ? ", " : "") + list[i].ToString();
            return text + "]";
        }
        case VariantKind::Pointer: return "(pointer)";
    }
    return {};
}

bool operator==(const Variant& a, const Variant& b) {
    // No numeric conversion takes place here: an Int 1 and a Float 1 are unequal.
    if (a.kind() != b.kind()) return false;
    // Compares the items; comparing _value would compare the shared pointers, making equal lists
    // in separate storage differ.
    if (a.kind() == VariantKind::List) return a.AsList() == b.AsList();
    // Compares what the handles resolve to, so two handles to different destroyed objects are
    // equal, both being null.
    if (a.kind() == VariantKind::Object) return a.AsObject() == b.AsObject();
    if (a.kind() == VariantKind::Pointer) return a.AsPointer().value == b.AsPointer().value;
    return a._value == b._value;
}

}  // namespace engine

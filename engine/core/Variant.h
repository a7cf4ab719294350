#pragma once
// A tagged value for fields and arguments set by name: scene data, calls by name, the
// object inspector and data paths all pass values as Variants.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class TypeInfo;
class Variant;

using VariantList = std::vector<Variant>;

/// A non-owning pointer to a value of a registered plain type inside its owner; valid only
/// while the owner is not changed.
struct VariantPointer {
    const TypeInfo* type = nullptr;
    void* value = nullptr;
};

enum class VariantKind {
    None, Bool, Int, Long, ULong, Float, Double, String,
    Vector2, Vector3, Vector4, Quaternion, Color, Object, List, Pointer
};

class Variant {
public:
    Variant() = default;
    Variant(bool v) : _value(v) {}
    Variant(int v) : _value(v) {}
    Variant(std::int64_t v) : _value(v) {}
    Variant(std::uint64_t v) : _value(v) {}
    Variant(float v) : _value(v) {}
    Variant(double v) : _value(v) {}
    Variant(const char* v) : _value(std::string(v)) {}
    Variant(std::string v) : _value(std::move(v)) {}
    Variant(Vector2 v) : _value(v) {}
    Variant(Vector3 v) : _value(v) {}
    Variant(Vector4 v) : _value(v) {}
    Variant(Quaternion v) : _value(v) {}
    Variant(Color v) : _value(v) {}
    Variant(ObjectHandle v) : _value(v) {}
    Variant(const Object* v) : _value(v != nullptr ? v->handle() : ObjectHandle{}) {}
    Variant(VariantList v) : _value(std::make_shared<VariantList>(std::move(v))) {}
    Variant(VariantPointer v) : _value(v) {}

    [[nodiscard]] VariantKind kind() const { return static_cast<VariantKind>(_value.index()); }
    [[nodiscard]] bool IsNone() const { return kind() == VariantKind::None; }
    [[nodiscard]] bool IsNumber() const;

    /// Lenient numeric reads: any number kind converts (truncating toward zero, saturating at
    /// the type's limits, NaN as 0); other kinds give 0.
    [[nodiscard]] bool AsBool() const;
    [[nodiscard]] int AsInt() const;
    [[nodiscard]] std::int64_t AsLong() const;
    [[nodiscard]] std::uint64_t AsULong() const;
    [[nodiscard]] float AsFloat() const;
    [[nodiscard]] double AsDouble() const;
    /// The text of a String; other kinds give their display text (see ToString).
    [[nodiscard]] std::string AsString() const;
    [[nodiscard]] Vector2 AsVector2() const;
    [[nodiscard]] Vector3 AsVector3() const;
    [[nodiscard]] Vector4 AsVector4() const;
    [[nodiscard]] Quaternion AsQuaternion() const;
    [[nodiscard]] Color AsColor() const;
    /// The referenced object, or null when none or destroyed.
    [[nodiscard]] Object* AsObject() const;
    [[nodiscard]] const VariantList& AsList() const;
    /// Mutable list; a non-list Variant becomes an empty list first.
    VariantList& MutableList();
    [[nodiscard]] VariantPointer AsPointer() const;

    /// Display text in the engine's default forms ("(1.0, 0.0, 0.0)", "True", "null").
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    std::variant<std::monostate, bool, int, std::int64_t, std::uint64_t, float, double, std::string,
                 Vector2, Vector3, Vector4, Quaternion, Color, ObjectHandle,
                 std::shared_ptr<VariantList>, VariantPointer>
        _value;
};

/// Static description of a field's declared type, so scene data can be converted to it.
struct VariantType {
    VariantKind kind = VariantKind::None;
    std::type_index cppType = typeid(void);       ///< The declared C++ type.
    std::type_index objectType = typeid(void);    ///< For Object kinds: the referenced class.
    bool isEnum = false;
    /// For Pointer kinds: scene data may set it as {"field": value, ...} (PlainStructTraits).
    bool namedFields = false;
    std::shared_ptr<VariantType> element;         ///< For List kinds: the element type.

    static VariantType Of(VariantKind kind, std::type_index cppType, std::type_index objectType = typeid(void)) {
        VariantType t;
        t.kind = kind;
        t.cppType = cppType;
        t.objectType = objectType;
        return t;
    }
};

// ---------------------------------------------------------------------------------------
// Conversions between C++ values and Variants, used by reflection registration.

template <typename T, typename = void>
struct VariantTraits;  // Unsupported field type: register it, or don't expose the field.

#define ISLE_VARIANT_SCALAR(CppType, Kind, Getter)                                   \
    template <>                                                                      \
    struct VariantTraits<CppType> {                                                  \
        static VariantType Type() { return VariantType::Of(VariantKind::Kind, typeid(CppType)); }   \
        static Variant To(const CppType& v) { return Variant(v); }                   \
        static void From(const Variant& v, CppType& out) { out = v.Getter(); }       \
    };
ISLE_VARIANT_SCALAR(bool, Bool, AsBool)
ISLE_VARIANT_SCALAR(int, Int, AsInt)
ISLE_VARIANT_SCALAR(std::int64_t, Long, AsLong)
ISLE_VARIANT_SCALAR(std::uint64_t, ULong, AsULong)
ISLE_VARIANT_SCALAR(float, Float, AsFloat)
ISLE_VARIANT_SCALAR(double, Double, AsDouble)
ISLE_VARIANT_SCALAR(std::string, String, AsString)
ISLE_VARIANT_SCALAR(Vector2, Vector2, AsVector2)
ISLE_VARIANT_SCALAR(Vector3, Vector3, AsVector3)
ISLE_VARIANT_SCALAR(Vector4, Vector4, AsVector4)
ISLE_VARIANT_SCALAR(Quaternion, Quaternion, AsQuaternion)
ISLE_VARIANT_SCALAR(Color, Color, AsColor)
#undef ISLE_VARIANT_SCALAR

template <typename E>
struct VariantTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static VariantType Type() {
        VariantType t = VariantType::Of(VariantKind::Int, typeid(E));
        t.isEnum = true;
        return t;
    }
    static Variant To(const E& v) { return Variant(static_cast<int>(v)); }
    static void From(const Variant& v, E& out) { out = static_cast<E>(v.AsInt()); }
};

template <typename U>
struct VariantTraits<Ref<U>> {
    static VariantType Type() { return VariantType::Of(VariantKind::Object, typeid(Ref<U>), typeid(U)); }
    static Variant To(const Ref<U>& v) { return Variant(v.handle()); }
    static void From(const Variant& v, Ref<U>& out) { out = Ref<U>(dynamic_cast<U*>(v.AsObject())); }
};

template <typename E>
struct VariantTraits<std::vector<E>> {
    static VariantType Type() {
        VariantType t = VariantType::Of(VariantKind::List, typeid(std::vector<E>));
        t.element = std::make_shared<VariantType>(VariantTraits<E>::Type());
        return t;
    }
    static Variant To(const std::vector<E>& v) {
        VariantList list;
        list.reserve(v.size());
        for (const auto& item : v) list.push_back(VariantTraits<E>::To(item));
        return Variant(std::move(list));
    }
    static void From(const Variant& v, std::vector<E>& out) {
        // Build first, then assign: assigning a list to itself keeps its items.
        std::vector<E> items;
        for (const auto& item : v.AsList()) {
            E value{};
            VariantTraits<E>::From(item, value);
            items.push_back(std::move(value));
        }
        out = std::move(items);
    }
};

}  // namespace engine

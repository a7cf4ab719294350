#pragma once
// The reflection registry: what scene loading, calls by name, the object inspector and data
// paths may see of a type. Only registered types, fields and methods can be reached by name.
//
// Registration sits in the class's source file:
//
//     ISLE_REGISTER_TYPE(ScreenFacade, "TavikEngine.ScreenFacade") {
//         type.Base<Behaviour>()
//             .Field("_screenFlowCountMax", &ScreenFacade::_screenFlowCountMax)
//             .Method("Show", &ScreenFacade::Show);
//     }

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

class Object;
class Component;
class SceneObject;

/// One registered field. `get` and `set` take a pointer to an instance of the owning type.
struct FieldInfo {
    std::string name;
    const TypeInfo* owner = nullptr;  ///< The type that registered the field.
    VariantType type;
    std::function<Variant(const void* instance)> get;
    std::function<void(void* instance, const Variant& value)> set;
    /// For fields of registered plain types: a pointer to the member inside `instance`.
    std::function<void*(void* instance)> address;
};

/// One method callable by name, with no argument or one.
struct MethodInfo {
    std::string name;
    const TypeInfo* owner = nullptr;  ///< The type that registered the method.
    int arity = 0;
    VariantType argumentType;
    /// Calls the method; `argument` is ignored for arity 0. Returns the result, if any.
    std::function<Variant(void* instance, const Variant& argument)> invoke;
};

class TypeInfo;
namespace detail {
void FillTypeFacts(TypeInfo& info, std::string_view fullName, std::type_index type, bool isObject,
                   bool isComponent, std::function<Component*(SceneObject&)> addTo,
                   std::function<Object*()> create, std::function<void*(Object*)> cast);
}  // namespace detail

class TypeInfo {
public:
    [[nodiscard]] const std::string& name() const { return _name; }         ///< "ScreenFacade"
    [[nodiscard]] const std::string& fullName() const { return _fullName; } ///< "TavikEngine.ScreenFacade"
    [[nodiscard]] std::type_index cppType() const { return _cppType; }
    /// The registered base type, or null for a root.
    [[nodiscard]] const TypeInfo* base() const;

    /// True when this is `other` or derives from it.
    [[nodiscard]] bool Is(const TypeInfo* other) const;
    [[nodiscard]] bool IsComponent() const { return _isComponent; }
    /// True when derived from engine::Object (components, scene objects, data assets).
    [[nodiscard]] bool IsObject() const { return _isObject; }

    /// This type's own fields, in registration order.
    [[nodiscard]] const std::vector<FieldInfo>& ownFields() const { return _fields; }
    /// Every field, base types' first.
    [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;
    /// Finds a field on this type or its bases (most derived first); null when absent.
    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    /// Finds a method on this type or its bases (most derived first); null when absent.
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view methodName) const;
    [[nodiscard]] const std::vector<MethodInfo>& ownMethods() const { return _methods; }
    /// Names of interfaces the type declares (own and inherited).
    [[nodiscard]] bool Implements(std::string_view interfaceName) const;

    /// Adds a new component of this type to `object`; null when the type is not a component
    /// type or is abstract.
    Component* AddTo(SceneObject& object) const;
    /// Creates a free-standing instance (data assets, plain objects); null when not creatable.
    [[nodiscard]] Object* CreateObject() const;
    [[nodiscard]] bool CanCreate() const { return static_cast<bool>(_addTo) || static_cast<bool>(_create); }
    /// `object` as a pointer to this type's part of it, for FieldInfo/MethodInfo calls; null
    /// when `object` is not of this type.
    [[nodiscard]] void* Cast(Object* object) const { return _cast ? _cast(object) : nullptr; }

private:
    template <typename T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    friend void detail::FillTypeFacts(TypeInfo&, std::string_view, std::type_index, bool, bool,
                                      std::function<Component*(SceneObject&)>, std::function<Object*()>,
                                      std::function<void*(Object*)>);

    std::string _name;
    std::string _fullName;
    std::type_index _cppType = typeid(void);
    std::type_index _baseType = typeid(void);
    /// The base's TypeInfo once it has been looked up: a method or field search walks the chain
    /// on every call by name, and a registry look-up per step costs more than the search.
    mutable const TypeInfo* _baseInfo = nullptr;
    bool _isComponent = false;
    bool _isObject = false;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::vector<std::string> _interfaces;
    std::function<Component*(SceneObject&)> _addTo;
    std::function<Object*()> _create;
    std::function<void*(Object*)> _cast;
};

class TypeRegistry {
public:
    /// Reads field `fieldName` of `object` through its registered type; None when absent.
    [[nodiscard]] static Variant GetField(Object& object, std::string_view fieldName);
    /// Writes field `fieldName`; false when the object's type has no such field.
    static bool SetField(Object& object, std::string_view fieldName, const Variant& value);
    /// Calls the registered method `methodName`; false when the object's type has none.
    static bool CallMethod(Object& object, std::string_view methodName, const Variant& argument = {},
                           Variant* result = nullptr);

    /// Finds a type by simple or full name; null when none is registered.
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    /// Finds the type registered for a C++ type; null when it is not registered.
    [[nodiscard]] static const TypeInfo* Find(std::type_index type);
    /// The most derived registered type that `object` is an instance of; null when none.
    [[nodiscard]] static const TypeInfo* FindByDynamicType(const Object& object);
    template <typename T>
    [[nodiscard]] static const TypeInfo* Of() { return Find(typeid(T)); }

    /// All registered types, in registration order.
    [[nodiscard]] static std::vector<const TypeInfo*> All();

    /// Used by ISLE_REGISTER_TYPE; returns true so it can initialise a static flag.
    static bool Add(TypeInfo* type);
};

// ---------------------------------------------------------------------------------------
// Builder

namespace detail {
template <typename T>
struct ArgumentOf;
template <typename C, typename R>
struct ArgumentOf<R (C::*)()> { using Type = void; using Result = R; };
template <typename C, typename R>
struct ArgumentOf<R (C::*)() const> { using Type = void; using Result = R; };
template <typename C, typename R, typename A>
struct ArgumentOf<R (C::*)(A)> { using Type = std::decay_t<A>; using Result = R; };
template <typename C, typename R, typename A>
struct ArgumentOf<R (C::*)(A) const> { using Type = std::decay_t<A>; using Result = R; };

template <typename R>
Variant ResultToVariant(R&& value);
}  // namespace detail

class Routine;
/// Starts a routine returned by a method called by name on its behaviour (defined with Behaviour).
void StartRoutineForCall(Object* instance, Routine routine);

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Declares the registered base class.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info._baseType = typeid(B);
        return *this;
    }

    /// Exposes a data member.
    template <typename M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.type = VariantTraits<M>::Type();
        field.get = [member](const void* instance) {
            return VariantTraits<M>::To(static_cast<const T*>(instance)->*member);
        };
        field.set = [member](void* instance, const Variant& value) {
            VariantTraits<M>::From(value, static_cast<T*>(instance)->*member);
        };
        field.address = [member](void* instance) -> void* { return &(static_cast<T*>(instance)->*member); };
        field.owner = &_info;
        _info._fields.push_back(std::move(field));
        return *this;
    }

    /// Exposes a property through a getter and an optional setter.
    template <typename V>
    TypeBuilder& Property(std::string name, std::function<V(const T&)> getter,
                          std::function<void(T&, const V&)> setter = nullptr) {
        FieldInfo field;
        field.name = std::move(name);
        field.type = VariantTraits<V>::Type();
        field.get = [getter](const void* instance) { return VariantTraits<V>::To(getter(*static_cast<const T*>(instance))); };
        field.set = [setter](void* instance, const Variant& value) {
            if (!setter) return;
            V v{};
            VariantTraits<V>::From(value, v);
            setter(*static_cast<T*>(instance), v);
        };
        field.owner = &_info;
        _info._fields.push_back(std::move(field));
        return *this;
    }

    /// Exposes a method with no argument or one, callable by name.
    template <typename F>
    TypeBuilder& Method(std::string name, F method) {
        using Arg = typename detail::ArgumentOf<F>::Type;
        using Result = typename detail::ArgumentOf<F>::Result;
        MethodInfo info;
        info.name = std::move(name);
        const TypeInfo* owner = &_info;
        if constexpr (std::is_void_v<Arg>) {
            info.arity = 0;
            info.invoke = [method, owner](void* instance, const Variant&) -> Variant {
                return Call<Result>(owner, instance, [&] { return (static_cast<T*>(instance)->*method)(); });
            };
        } else {
            info.arity = 1;
            info.argumentType = VariantTraits<Arg>::Type();
            info.invoke = [method, owner](void* instance, const Variant& argument) -> Variant {
                Arg value{};
                VariantTraits<Arg>::From(argument, value);
                return Call<Result>(owner, instance, [&] { return (static_cast<T*>(instance)->*method)(value); });
            };
        }
        info.owner = &_info;
        _info._methods.push_back(std::move(info));
        return *this;
    }

    /// Declares that the type implements the named interface.
    TypeBuilder& Interface(std::string name) {
        _info._interfaces.push_back(std::move(name));
        return *this;
    }

private:
    template <typename Result, typename Fn>
    static Variant Call([[maybe_unused]] const TypeInfo* owner, void* instance, Fn&& fn) {
        if constexpr (std::is_void_v<Result>) {
            fn();
            return {};
        } else if constexpr (std::is_same_v<Result, Routine>) {
            static_assert(std::is_base_of_v<Object, T>, "routine methods belong to behaviours");
            StartRoutineForCall(static_cast<Object*>(static_cast<T*>(instance)), fn());
            return {};
        } else {
            return VariantTraits<std::decay_t<Result>>::To(fn());
        }
    }

    TypeInfo& _info;
};

namespace detail {
template <typename T>
Component* AddComponentOfType(SceneObject& object);  // defined in SceneObject.h
}  // namespace detail

/// Builds and registers the TypeInfo of T. Used through ISLE_REGISTER_TYPE.
template <typename T>
bool RegisterType(std::string_view fullName, void (*describe)(TypeBuilder<T>&)) {
    static TypeInfo info;
    constexpr bool isObject = std::is_base_of_v<Object, T>;
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    std::function<Component*(SceneObject&)> addTo;
    std::function<Object*()> create;
    if constexpr (isComponent && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        addTo = [](SceneObject& object) { return detail::AddComponentOfType<T>(object); };
    } else if constexpr (isObject && !isComponent && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        create = []() -> Object* { return new T(); };
    }
    std::function<void*(Object*)> cast;
    if constexpr (isObject) {
        cast = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
    }
    detail::FillTypeFacts(info, fullName, typeid(T), isObject, isComponent, std::move(addTo), std::move(create),
                          std::move(cast));
    TypeBuilder<T> builder(info);
    describe(builder);
    return TypeRegistry::Add(&info);
}

// ---------------------------------------------------------------------------------------
// Plain structs as field values

/// VariantTraits for a registered plain struct held by value (editor data such as a list of
/// sound groups). The inspector and data paths reach it in place by pointer; scene data writes
/// it as {"field": value, ...}, which arrives as a list of [name, value] pairs that are set
/// over the struct's defaults. Use: `template <> struct VariantTraits<S> : PlainStructTraits<S> {};`
template <typename T>
struct PlainStructTraits {
    static VariantType Type() {
        VariantType t = VariantType::Of(VariantKind::Pointer, typeid(T));
        t.namedFields = true;
        return t;
    }
    static Variant To(const T& v) { return Variant(VariantPointer{TypeRegistry::Of<T>(), const_cast<T*>(&v)}); }
    static void From(const Variant& v, T& out) {
        const TypeInfo* type = TypeRegistry::Of<T>();
        if (v.kind() == VariantKind::List) {
            if (type == nullptr) return;
            for (const Variant& pair : v.AsList()) {
                const VariantList& item = pair.AsList();
                const FieldInfo* field = item.size() == 2 ? type->FindField(item[0].AsString()) : nullptr;
                if (field != nullptr) field->set(&out, item[1]);
            }
            return;
        }
        const VariantPointer pointer = v.AsPointer();
        if (pointer.value != nullptr && pointer.type == type) out = *static_cast<const T*>(pointer.value);
    }
};

}  // namespace engine

#define ISLE_CONCAT_INNER(a, b) a##b
#define ISLE_CONCAT(a, b) ISLE_CONCAT_INNER(a, b)

/// Registers `Type` under `FullName`; the braces that follow describe it through `type`.
#define ISLE_REGISTER_TYPE(Type, FullName)                                                      \
    static void ISLE_CONCAT(IsleDescribe_, __LINE__)(::engine::TypeBuilder<Type> & type);      \
    [[maybe_unused]] static const bool ISLE_CONCAT(s_isleRegistered_, __LINE__) =              \
        ::engine::RegisterType<Type>(FullName, &ISLE_CONCAT(IsleDescribe_, __LINE__));          \
    static void ISLE_CONCAT(IsleDescribe_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)

// Components register through AddComponentOfType, defined with SceneObject.
#include "engine/core/SceneObject.h"

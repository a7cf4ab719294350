// Extensions: fields and properties by name over the reflection registry, and lists held in them.

#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/Extensions.h"

using engine::FieldInfo;
using engine::TypeInfo;
using engine::Variant;
using engine::VariantKind;
using engine::VariantType;

namespace {

// Registered fields carry the member's address; properties (getter and setter) don't.
bool IsProperty(const FieldInfo& member) { return !static_cast<bool>(member.address); }

// The declaring levels of `type`, most basic ancestor first.
std::vector<const TypeInfo*> AncestryBaseFirst(const TypeInfo* type) {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front reverses the walk from derived to base. A null type gives an empty
    // chain, which makes lookups on it find nothing.
    for (const TypeInfo* level = type; level != nullptr; level = level->base()) chain.insert(chain.begin(), level);
    return chain;
}

// Because the search starts at the most basic ancestor, a name declared on several levels resolves
// to the one nearest the root, not to the most derived. `wantProperty` keeps fields and properties
// apart, so a field never hides a property of the same name here.
const FieldInfo* FindMember(const TypeInfo* type, std::string_view name, bool wantProperty) {
    for (const TypeInfo* level : AncestryBaseFirst(type)) {
        for (const FieldInfo& member : level->ownFields()) {
            if (member.name == name && IsProperty(member) == wantProperty) return &member;
        }
    }
    return nullptr;
}

// A field `name` (matching), else a property `name` (matching); null when neither.
const FieldInfo* FindFieldOrProperty(const TypeInfo* type, std::string_view name,
                                     const Extensions::FieldMatch& isMatchField = nullptr,
                                     const Extensions::FieldMatch& isMatchProperty = nullptr) {
    if (type == nullptr) return nullptr;
    const FieldInfo* field = Extensions::GetFieldInfo(type, name);
    // A field that the match rejects does not end the search; a property of the same name still
    // gets its turn. An empty match accepts whatever was found.
    if (field != nullptr && (!isMatchField || isMatchField(*field))) return field;
    const FieldInfo* property = Extensions::GetPropertyInfo(type, name);
    if (property != nullptr && (!isMatchProperty || isMatchProperty(*property))) return property;
    return nullptr;
}

// The address a member accessor expects: the object seen as the member's declaring type.
// Plain values are reached by pointer and are taken as laid out with their bases first.
void* InstanceFor(const Variant& target, const FieldInfo& member) {
    if (target.kind() == VariantKind::Object) {
        engine::Object* object = target.AsObject();
        // The cast matters because a base part may lie at another address than the object itself,
        // and the accessors work on the address of the declaring type.
        return object != nullptr ? member.owner->Cast(object) : nullptr;
    }
    if (target.kind() == VariantKind::Pointer) return target.AsPointer().value;
    // Other kinds have no instance to reach into; callers treat this null like a missing member.
    return nullptr;
}

void CheckIndex(const engine::VariantList& list, int index) {
    // The negative test comes first, and the size is cast to int so that the comparison is signed.
    // An empty list rejects every index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("Index " + std::to_string(index) + " is outside a list of " + std::to_string(list.size()));
}

}  // namespace

const FieldInfo* Extensions::GetFieldInfo(const TypeInfo* classType, std::string_view fieldName) {
    return FindMember(classType, fieldName, false);
}

const FieldInfo* Extensions::GetPropertyInfo(const TypeInfo* classType, std::string_view propertyName) {
    return FindMember(classType, propertyName, true);
}

const TypeInfo* Extensions::GetTargetType(const Variant& target) {
    if (target.kind() == VariantKind::Object) {
        engine::Object* object = target.AsObject();
        // Objects are looked up by their run-time type, so members of a derived class are found
        // through a base pointer. The result is null when that type is not registered.
        return object != nullptr ? engine::TypeRegistry::FindByDynamicType(*object) : nullptr;
    }
    // A plain pointer carries its type with it, and that recorded type is used as it stands. A
    // null address yields no type, which stops member access before any accessor runs.
    if (target.kind() == VariantKind::Pointer) return target.AsPointer().value != nullptr ? target.AsPointer().type : nullptr;
    return nullptr;
}

const TypeInfo* Extensions::GetRegisteredType(const VariantType& type) {
    // Object kinds are registered under the type of the object, not under the C++ type of the
    // variable that holds it, hence the separate key.
    if (type.kind == VariantKind::Object) return engine::TypeRegistry::Find(type.objectType);
    return engine::TypeRegistry::Find(type.cppType);
}

std::string Extensions::TargetText(const Variant& target) {
    const TypeInfo* type = GetTargetType(target);
    // An object named Lamp whose type is not registered reads "Lamp (Object)". Null objects fall
    // through to the lines below.
    if (target.kind() == VariantKind::Object && target.AsObject() != nullptr)
        return target.AsObject()->name() + " (" + (type != nullptr ? type->fullName() : "Object") + ")";
    if (type != nullptr) return type->fullName();
    return target.IsNone() ? "" : target.ToString();
}

bool Extensions::HasFieldOrProperty(const TypeInfo* targetType, std::string_view name, const FieldMatch& isMatchField,
                                    const FieldMatch& isMatchProperty) {
    return FindFieldOrProperty(targetType, name, isMatchField, isMatchProperty) != nullptr;
}

bool Extensions::HasFieldOrProperty(const Variant& target, std::string_view name, const FieldMatch& isMatchField,
                                    const FieldMatch& isMatchProperty) {
    return HasFieldOrProperty(GetTargetType(target), name, isMatchField, isMatchProperty);
}

bool Extensions::HasFieldOrProperty(const TypeInfo* targetType, std::string_view name, std::optional<std::type_index> type) {
    FieldMatch match;
    // The comparison is exact: a float member does not match double, and a base type does not
    // match a derived one. Without a type, `match` stays empty and the name alone decides.
    if (type.has_value()) match = [type](const FieldInfo& member) { return member.type.cppType == *type; };
    return HasFieldOrProperty(targetType, name, match, match);
}

bool Extensions::HasFieldOrProperty(const Variant& target, std::string_view name, std::optional<std::type_index> type) {
    return HasFieldOrProperty(GetTargetType(target), name, type);
}

Variant Extensions::GetFieldOrProperty(const Variant& target, std::string_view name, bool logErrorIfNotFound) {
    const FieldInfo* member = FindFieldOrProperty(GetTargetType(target), name);
    // Two failures end in the same null: no such member, or no usable instance. Both therefore
    // give the same message and an empty result.
    void* instance = member != nullptr ? InstanceFor(target, *member) : nullptr;
    if (instance == nullptr) {
        if (logErrorIfNotFound)
            engine::Log::Error("Property \"" + std::string(name) + "\" not found on " + TargetText(target) + "!");
        return {};
    }
    return member->get(instance);
}

const VariantType* Extensions::GetFieldOrPropertyType(const TypeInfo* targetType, std::string_view name,
                                                      bool logErrorIfNotFound) {
    const FieldInfo* member = FindFieldOrProperty(targetType, name);
    if (member == nullptr) {
        if (logErrorIfNotFound)
            engine::Log::Error("Property \"" + std::string(name) + "\" not found on type " +
                               (targetType != nullptr ? targetType->fullName() : "") + "!");
        return nullptr;
    }
    // The pointer leads into the registered member, so the caller must not free it.
    return &member->type;
}

const VariantType* Extensions::GetFieldOrPropertyType(const Variant& target, std::string_view name, bool logErrorIfNotFound) {
    return GetFieldOrPropertyType(GetTargetType(target), name, logErrorIfNotFound);
}

void Extensions::SetFieldOrProperty(const Variant& target, std::string_view name, const Variant& value,
                                    bool logErrorIfNotFound) {
    const FieldInfo* member = FindFieldOrProperty(GetTargetType(target), name);
    void* instance = member != nullptr ? InstanceFor(target, *member) : nullptr;
    if (instance == nullptr) {
        if (logErrorIfNotFound)
            engine::Log::Error("Property \"" + std::string(name) + "\" not found on " + TargetText(target) + "!");
        return;
    }
    // The setter is wrapped so that SetMember can work on a value and a callback without knowing
    // about instances or FieldInfo.
    auto store = [member, instance](const Variant& stored) { member->set(instance, stored); };
    auto onError = [&](const std::string& message) {
        if (logErrorIfNotFound)
            engine::Log::Error(message + ", Field=" + std::string(name) + ", Target=" + TargetText(target));
    };
    // The current value is read on each call, though SetMember uses it only when `value` is a
    // list.
    SetMember(member->type, member->get(instance), store, value, onError);
}

void Extensions::SetMember(const VariantType& memberType, const Variant& memberCurr,
                           const std::function<void(const Variant&)>& setMember, const Variant& value,
                           const std::function<void(const std::string&)>& onError) {
    // A value that is not a list goes to the setter unchecked; `memberType` is consulted only for
    // lists.
    if (!IsArrayOrList(value)) {
        setMember(value);
        return;
    }
    // A list offered to a plain member is refused before anything is written, so the member keeps
    // its value.
    if (!IsArrayOrList(memberType)) {
        if (onError) onError("Member is not array/list!");
        return;
    }
    // Take the items before the member's list is replaced: `value` may be the member's own
    // list, and clearing first would lose them.
    engine::VariantList items = value.AsList();
    // Starts from a copy of the member's current value and swaps only the items, so what is stored
    // derives from the member's own list and not from the container in `value`. The change reaches
    // the member only through the setter call below.
    Variant replaced = memberCurr;
    replaced.MutableList() = std::move(items);
    setMember(replaced);
}

bool Extensions::Is(const TypeInfo* target, const TypeInfo* type) {
    if (target == nullptr) return false;
    // The walk begins at the base, so a type is not counted as its own descendant. With C derived
    // from B and B from A, Is(C, A) is true at the second step, while Is(C, C) runs off the chain
    // and is false.
    for (const TypeInfo* base = target->base();; base = base->base()) {
        if (base == type) return true;
        if (base == nullptr) return false;
    }
}

int Extensions::GetArrayOrListSize(const Variant& value) {
    // Anything that is not a list counts as size 0, so an index loop over it simply does not run.
    return IsArrayOrList(value) ? static_cast<int>(value.AsList().size()) : 0;
}

// Distinguishes two kinds of misuse: a value that is not a list gives an empty Variant, while a
// bad index into a real list throws std::out_of_range.
Variant Extensions::GetArrayOrListElement(const Variant& value, int index) {
    if (!IsArrayOrList(value)) return {};
    const auto& list = value.AsList();
    CheckIndex(list, index);
    return list[static_cast<std::size_t>(index)];
}

void Extensions::SetArrayOrListElement(Variant& value, int index, const Variant& element) {
    if (!IsArrayOrList(value)) return;
    // The check runs before the list is opened for writing, so a bad index throws and leaves
    // `value` unchanged.
    CheckIndex(value.AsList(), index);
    Variant item = element;  // `element` may live inside the list being written
    value.MutableList()[static_cast<std::size_t>(index)] = std::move(item);
}

const VariantType* Extensions::GetArrayOrListElementType(const VariantType& arrayListType) {
    // The result is borrowed from `arrayListType` and must not be used after that descriptor
    // releases its element type.
    return IsArrayOrList(arrayListType) ? arrayListType.element.get() : nullptr;
}

#include "engine/core/Reflection.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {
struct Registry {
    std::vector<TypeInfo*> types;
    std::unordered_map<std::type_index, TypeInfo*> byCppType;
    std::unordered_map<std::string, TypeInfo*> byName;  // simple and full names
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

namespace {
// Wraps a type's cast (a dynamic_cast) so it remembers its last answer as an offset, for the
// C++ class it was made on: the offset from an object to the type's part depends on the
// object's class alone, and a dynamic_cast for every call by name cost more than the call.
std::function<void*(Object*)> CachingCast(std::function<void*(Object*)> cast) {
    if (!cast) return cast;
    struct Last {
        const std::type_info* from = nullptr;
        std::ptrdiff_t offset = 0;
        bool none = false;
    };
    return [cast = std::move(cast), last = Last{}](Object* object) mutable -> void* {
        if (object == nullptr) return cast(object);
        const std::type_info& from = typeid(*object);
        if (last.from == &from) return last.none ? nullptr : reinterpret_cast<char*>(object) + last.offset;
        void* part = cast(object);
        last.from = &from;
        last.none = part == nullptr;
        last.offset = part == nullptr ? 0 : static_cast<char*>(part) - reinterpret_cast<char*>(object);
        return part;
    };
}
}  // namespace

namespace detail {
void FillTypeFacts(TypeInfo& info, std::string_view fullName, std::type_index type, bool isObject,
                   bool isComponent, std::function<Component*(SceneObject&)> addTo,
                   std::function<Object*()> create, std::function<void*(Object*)> cast) {
    info._fullName = std::string(fullName);
    const auto dot = info._fullName.rfind('.');
    info._name = dot == std::string::npos ? info._fullName : info._fullName.substr(dot + 1);
    info._cppType = type;
    info._isObject = isObject;
    info._isComponent = isComponent;
    info._addTo = std::move(addTo);
    info._create = std::move(create);
    info._cast = CachingCast(std::move(cast));
}
}  // namespace detail

const TypeInfo* TypeInfo::base() const {
    if (_baseInfo != nullptr) return _baseInfo;
    if (_baseType == std::type_index(typeid(void))) return nullptr;
    // Kept only once found: a base registered later in start-up is found when it arrives.
    _baseInfo = TypeRegistry::Find(_baseType);
    return _baseInfo;
}

bool TypeInfo::Is(const TypeInfo* other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        if (type == other) return true;
    }
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) chain.push_back(type);
    std::vector<const FieldInfo*> fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& field : (*it)->_fields) fields.push_back(&field);
    }
    return fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& field : type->_fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& method : type->_methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

bool TypeInfo::Implements(std::string_view interfaceName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& name : type->_interfaces) {
            if (name == interfaceName) return true;
        }
    }
    return false;
}

Component* TypeInfo::AddTo(SceneObject& object) const { return _addTo ? _addTo(object) : nullptr; }

Object* TypeInfo::CreateObject() const { return _create ? _create() : nullptr; }

Variant TypeRegistry::GetField(Object& object, std::string_view fieldName) {
    const TypeInfo* type = object.GetTypeInfo();
    const FieldInfo* field = type != nullptr ? type->FindField(fieldName) : nullptr;
    if (field == nullptr) return {};
    return field->get(field->owner->Cast(&object));
}

bool TypeRegistry::SetField(Object& object, std::string_view fieldName, const Variant& value) {
    const TypeInfo* type = object.GetTypeInfo();
    const FieldInfo* field = type != nullptr ? type->FindField(fieldName) : nullptr;
    if (field == nullptr) return false;
    field->set(field->owner->Cast(&object), value);
    return true;
}

bool TypeRegistry::CallMethod(Object& object, std::string_view methodName, const Variant& argument, Variant* result) {
    const TypeInfo* type = object.GetTypeInfo();
    const MethodInfo* method = type != nullptr ? type->FindMethod(methodName) : nullptr;
    if (method == nullptr) return false;
    Variant value = method->invoke(method->owner->Cast(&object), argument);
    if (result != nullptr) *result = std::move(value);
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byCppType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

namespace {
// Answers of FindByDynamicType by the address of the C++ type's type_info. Hashing a
// type_index hashes the type's mangled name, which made the look-up the larger part of a call
// by name. The same address always stands for the same type, so a hit is exact; a miss (or two
// types sharing a slot) takes the full look-up. Cleared whenever a type registers.
struct DynamicTypeSlot {
    const std::type_info* cppType = nullptr;
    const TypeInfo* type = nullptr;
};
constexpr std::size_t kDynamicTypeSlots = 256;
DynamicTypeSlot g_dynamicTypes[kDynamicTypeSlots];
// Answers for unregistered subclasses (a test double, say): their deepest registered base.
std::unordered_map<std::type_index, const TypeInfo*>& BaseOfUnregistered() {
    static std::unordered_map<std::type_index, const TypeInfo*> cache;
    return cache;
}

std::size_t SlotOf(const std::type_info& cppType) {
    const auto bits = reinterpret_cast<std::uintptr_t>(&cppType);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12)) % kDynamicTypeSlots;
}

const TypeInfo* LookUpDynamicType(const Object& object);
}  // namespace

const TypeInfo* TypeRegistry::FindByDynamicType(const Object& object) {
    const std::type_info& cppType = typeid(object);
    DynamicTypeSlot& slot = g_dynamicTypes[SlotOf(cppType)];
    if (slot.cppType == &cppType) return slot.type;
    const TypeInfo* type = LookUpDynamicType(object);
    slot.cppType = &cppType;
    slot.type = type;
    return type;
}

namespace {
const TypeInfo* LookUpDynamicType(const Object& object) {
    const std::type_index dynamicType = typeid(object);
    if (const TypeInfo* exact = TypeRegistry::Find(dynamicType)) return exact;
    auto& cache = BaseOfUnregistered();
    if (auto it = cache.find(dynamicType); it != cache.end()) return it->second;
    const TypeInfo* best = nullptr;
    int bestDepth = -1;
    auto* mutableObject = const_cast<Object*>(&object);
    for (const TypeInfo* type : TheRegistry().types) {
        if (!type->IsObject() || type->Cast(mutableObject) == nullptr) continue;
        int depth = 0;
        for (const TypeInfo* t = type->base(); t != nullptr; t = t->base()) ++depth;
        if (depth > bestDepth) {
            best = type;
            bestDepth = depth;
        }
    }
    cache[dynamicType] = best;
    return best;
}
}  // namespace

std::vector<const TypeInfo*> TypeRegistry::All() {
    return {TheRegistry().types.begin(), TheRegistry().types.end()};
}

bool TypeRegistry::Add(TypeInfo* type) {
    Registry& registry = TheRegistry();
    registry.types.push_back(type);
    registry.byCppType[type->cppType()] = type;
    registry.byName[type->fullName()] = type;
    // A simple name shared by two namespaces resolves to the first registered; full names
    // always resolve exactly.
    registry.byName.try_emplace(type->name(), type);
    // A new type may be the better answer for a class looked up before it arrived.
    for (DynamicTypeSlot& slot : g_dynamicTypes) slot = {};
    BaseOfUnregistered().clear();
    return true;
}

}  // namespace engine

/*
 * Lets a developer walk through a value's fields or list elements on a debug page, one level per
 * press. Three stacks hold the path, type and value of the levels and are pushed and popped
 * together, so their tops describe the same level. SetTarget, SetTargetPrevious and Reset change
 * the stacks and then call OnTargetChanged, which rebuilds title, buttons, text and sizes from
 * those tops. The buttons built there carry the actions that call SetTarget or SetTargetPrevious
 * again.
 */
#include "devtools/TavikDebugMenu_SystemObject.h"

#include <algorithm>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace {

using engine::VariantKind;

// Kinds without a case, such as Pointer and None, end up with an empty name.
const char* KindName(VariantKind kind) {
    switch (kind) {
        case VariantKind::Bool: return "bool";
        case VariantKind::Int: return "int";
        case VariantKind::Long: return "long";
        case VariantKind::ULong: return "ulong";
        case VariantKind::Float: return "float";
        case VariantKind::Double: return "double";
        case VariantKind::String: return "string";
        case VariantKind::Vector2: return "Vector2";
        case VariantKind::Vector3: return "Vector3";
        case VariantKind::Vector4: return "Vector4";
        case VariantKind::Quaternion: return "Quaternion";
        case VariantKind::Color: return "Color";
        case VariantKind::List: return "List";
        case VariantKind::Object: return "Object";
        default: return "";
    }
}

// The registered type a declared type names, if any.
const engine::TypeInfo* Registered(const engine::VariantType& type) {
    if (type.kind == VariantKind::Object) return engine::TypeRegistry::Find(type.objectType);
    if (type.kind == VariantKind::Pointer) return engine::TypeRegistry::Find(type.cppType);
    return nullptr;
}

// Builds the type of a field or element from its declaration and looks at the value only when a
// declared Object isn't registered. A field declared as a registered base therefore lists that
// base's fields, even when the object is of a derived type.
TavikDebugMenu_SystemObject::TypeRef TypeOfDeclared(const engine::VariantType& declared, const TavikDebugMenu_SystemObject::Value* value) {
    TavikDebugMenu_SystemObject::TypeRef type;
    type.declared = declared;
    type.info = Registered(declared);
    // A handle declared as a base the registry doesn't know is still inspected as what it is.
    if (type.info == nullptr && declared.kind == VariantKind::Object && value != nullptr) {
        if (const engine::Object* object = value->scalar.AsObject()) type.info = object->GetTypeInfo();
    }
    // Value kinds count as known without a registry entry: a float has no info but is known. An
    // unregistered Object or Pointer isn't, and _pCurrentType then gives null for its level.
    type.known = type.info != nullptr || (declared.kind != VariantKind::None && declared.kind != VariantKind::Object &&
                                          declared.kind != VariantKind::Pointer);
    return type;
}

}  // namespace

// ---- types and values ----

std::string TavikDebugMenu_SystemObject::TypeRef::Name() const {
    if (info != nullptr) return info->name();
    if (declared.isEnum) return "enum";
    return KindName(declared.kind);
}

// Also true for an unregistered Object or Pointer, since those have no info. A None kind gives
// false, so RefreshButtons tests info as well before it lists fields.
bool TavikDebugMenu_SystemObject::TypeRef::IsPrimitive() const {
    return info == nullptr && declared.kind != VariantKind::List && declared.kind != VariantKind::None;
}

// Branches on the kind the value really has; the declared type only supplies a list's element
// type. Lists and structs are copied recursively, while an object goes into scalar unopened, so
// objects that refer to each other don't make the recursion endless.
std::shared_ptr<TavikDebugMenu_SystemObject::Value> TavikDebugMenu_SystemObject::Value::From(const engine::Variant& value,
                                                                                              const engine::VariantType& type) {
    auto copy = std::make_shared<Value>();
    if (value.kind() == VariantKind::List) {
        copy->isList = true;
        const engine::VariantType element = type.element ? *type.element : engine::VariantType{};
        for (const engine::Variant& item : value.AsList()) copy->elements.push_back(From(item, element));
        return copy;
    }
    if (value.kind() == VariantKind::Pointer) {
        // A plain struct lives inside its owner: copy it field by field, now.
        const engine::VariantPointer pointer = value.AsPointer();
        copy->isRecord = true;
        copy->recordType = pointer.type;
        // A pointer without a type or an address gives a record with no fields, which still counts
        // as alive.
        if (pointer.type != nullptr && pointer.value != nullptr) {
            for (const engine::FieldInfo* field : pointer.type->AllFields()) {
                copy->fields.emplace_back(field->name, From(field->get(pointer.value), field->type));
            }
        }
        return copy;
    }
    copy->scalar = value;
    return copy;
}

std::shared_ptr<TavikDebugMenu_SystemObject::Value> TavikDebugMenu_SystemObject::Value::OfObject(const engine::Object* object) {
    auto value = std::make_shared<Value>();
    value->scalar = engine::Variant(object);
    return value;
}

// Lists and records are copies, so they don't expire. An object is asked for again at each call,
// which is how an open level can turn to null.
bool TavikDebugMenu_SystemObject::Value::IsAlive() const {
    if (isList || isRecord) return true;
    if (scalar.kind() == VariantKind::Object) return scalar.AsObject() != nullptr;
    return !scalar.IsNone();
}

// A list gives its size, as in "List (3)". An object gives its name and runtime type, as in "Lamp
// (engine.SceneObject)" for a scene object without type information.
std::string TavikDebugMenu_SystemObject::Value::ToString() const {
    if (isList) return "List (" + std::to_string(elements.size()) + ")";
    if (isRecord) return recordType != nullptr ? recordType->fullName() : std::string("struct");
    if (scalar.kind() == VariantKind::Object) {
        const engine::Object* object = scalar.AsObject();
        if (object == nullptr) return "null";
        const engine::TypeInfo* type = object->GetTypeInfo();
        std::string typeName = type != nullptr ? type->fullName() : std::string("engine.Object");
        if (type == nullptr && dynamic_cast<const engine::SceneObject*>(object) != nullptr) typeName = "engine.SceneObject";
        return object->name() + " (" + typeName + ")";
    }
    return scalar.ToString();
}

TavikDebugMenu_SystemObject::TypeRef TavikDebugMenu_SystemObject::TypeOf(const engine::Object& object) {
    TypeRef type;
    type.info = object.GetTypeInfo();
    type.declared = engine::VariantType::Of(VariantKind::Object, typeid(object));
    type.known = type.info != nullptr;
    return type;
}

// ---- page ----

TavikDebugMenu_SystemObject::TavikDebugMenu_SystemObject(std::string menuName) : TavikDebugMenu(std::move(menuName), false) {
    // The base gets false for continuous refreshing, so this provider runs when RefreshText is
    // called, not on each GUI pass.
    AddInfoTextFunction([this] { return GetInfoText(); });
}

std::string TavikDebugMenu_SystemObject::_pCurrentPath() const { return _pathStack.empty() ? std::string() : _pathStack.back(); }

// The pointer leads into _typeStack and may dangle once a level is pushed or popped, so button
// actions copy what they need from it.
const TavikDebugMenu_SystemObject::TypeRef* TavikDebugMenu_SystemObject::_pCurrentType() const {
    if (_typeStack.empty() || !_typeStack.back().known) return nullptr;
    return &_typeStack.back();
}

// A dead top level gives null but stays on the stacks, so the title keeps its path.
std::shared_ptr<TavikDebugMenu_SystemObject::Value> TavikDebugMenu_SystemObject::_pCurrentTarget() const {
    if (_targetStack.empty() || !_targetStack.back() || !_targetStack.back()->IsAlive()) return nullptr;
    return _targetStack.back();
}

void TavikDebugMenu_SystemObject::Reset() {
    _pathStack.clear();
    _typeStack.clear();
    _targetStack.clear();
    OnTargetChanged();
}

// The three pushes belong together: a level missing from one stack would pair a path with another
// level's value. An empty path on empty stacks equals the current path and is ignored too.
void TavikDebugMenu_SystemObject::SetTarget(const std::string& path, TypeRef type, std::shared_ptr<Value> target) {
    if (path == _pCurrentPath()) return;
    _pathStack.push_back(path);
    _typeStack.push_back(std::move(type));
    _targetStack.push_back(std::move(target));
    OnTargetChanged();
}

// Shows the parent's stored Value again, so a list or struct reappears with the contents copied
// when it was entered. Popping the last level leaves the page empty, as Reset does.
void TavikDebugMenu_SystemObject::SetTargetPrevious() {
    if (_pathStack.empty()) return;
    _pathStack.pop_back();
    _typeStack.pop_back();
    _targetStack.pop_back();
    OnTargetChanged();
}

// RecalculateSizes comes last because it measures the rebuilt button list and text; it also puts
// both scroll positions back to the start.
void TavikDebugMenu_SystemObject::OnTargetChanged() {
    RefreshMenuName();
    RefreshButtons();
    RefreshText();
    RecalculateSizes();
}

// Gives "Lamp.size (Vector3)", for example; with an unknown type the path stands alone.
void TavikDebugMenu_SystemObject::RefreshMenuName() {
    const std::string path = _pCurrentPath();
    if (path.empty()) {
        _debugMenuName.clear();
        return;
    }
    _debugMenuName = path;
    if (const TypeRef* type = _pCurrentType()) _debugMenuName += " (" + type->Name() + ")";
}

// Remembers the button so that RemoveMyButtons can take it away later and leave the base page's
// own buttons in place.
void TavikDebugMenu_SystemObject::AddMyButton(const std::shared_ptr<TavikDebugMenuButton>& button) {
    if (std::find(_myButtons.begin(), _myButtons.end(), button) == _myButtons.end()) _myButtons.push_back(button);
    AddButton(button);
}

void TavikDebugMenu_SystemObject::RemoveMyButtons() {
    for (const auto& button : _myButtons) RemoveButton(button);
    _myButtons.clear();
}

void TavikDebugMenu_SystemObject::RefreshButtons() {
    RemoveMyButtons();
    // Comes before the target check, so a deeper level whose object has died still offers the way
    // back.
    if (_pathStack.size() > 1) {
        AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("<--"), [this] { SetTargetPrevious(); }));
    }
    const std::shared_ptr<Value> target = _pCurrentTarget();
    if (!target) return;
    const std::string path = _pCurrentPath();
    const TypeRef* type = _pCurrentType();
    if (target->isList) {
        // Copied by value because the action runs later, when the type stack may have changed.
        const engine::VariantType element =
            type != nullptr && type->declared.element ? *type->declared.element : engine::VariantType{};
        for (std::size_t i = 0; i < target->elements.size(); ++i) {
            // Capturing target keeps the list copy alive for the action. With the path
            // "Lamp.items", element 2 opens as "Lamp.items[2]".
            AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, "Element " + std::to_string(i), [this, target, element, path, i] {
                const std::shared_ptr<Value>& item = target->elements[i];
                SetTarget(path + "[" + std::to_string(i) + "]", TypeOfDeclared(element, item.get()), item);
            }));
        }
    } else if (type != nullptr && !type->IsPrimitive() && type->info != nullptr) {
        const engine::TypeInfo* info = type->info;
        for (const engine::FieldInfo* field : info->AllFields()) {
            const std::string name = field->name;
            AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, name, [this, target, info, field, path, name] {
                // Read at the press: the field's value as it is now.
                std::shared_ptr<Value> value;
                // A record is read from its copy and shows what it held when that was made; an
                // object's field is fetched from the object itself.
                if (target->isRecord) {
                    auto it = std::find_if(target->fields.begin(), target->fields.end(), [&](const auto& f) { return f.first == name; });
                    value = it != target->fields.end() ? it->second : std::make_shared<Value>();
                } else if (engine::Object* object = target->scalar.AsObject()) {
                    // The getter receives the address that Cast returns, not the object pointer. A
                    // null result gives an empty Value instead of a read.
                    void* instance = info->Cast(object);
                    value = instance != nullptr ? Value::From(field->get(instance), field->type) : std::make_shared<Value>();
                } else {
                    value = std::make_shared<Value>();
                }
                SetTarget(path + "." + name, TypeOfDeclared(field->type, value.get()), value);
            }));
        }
    }
    // Custom buttons go through AddMyButton as well, so the next RefreshButtons removes them with
    // the rest. They follow the field or element buttons.
    if (auto* custom = dynamic_cast<ITarget*>(target->scalar.AsObject())) {
        custom->OnRefreshButtons([this](std::shared_ptr<TavikDebugMenuButton> button) { AddMyButton(button); }, *this);
    }
}

std::string TavikDebugMenu_SystemObject::GetInfoText() {
    _infoTextBuilder.clear();
    const std::shared_ptr<Value> target = _pCurrentTarget();
    _infoTextBuilder += target ? target->ToString() : std::string("null");
    return _infoTextBuilder;
}

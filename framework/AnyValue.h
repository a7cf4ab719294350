#pragma once
// A tree of loosely typed data of the shape JSON describes: a node is empty, a simple value
// held as text, an array of nodes, or an object mapping field names to nodes. The kind is
// fixed when a node is made. AnyValueBase is written over the concrete node type so that a
// derived node class gets arrays and objects of its own kind; AnyValue is the plain one.
//
// Nodes are shared (std::shared_ptr): a parent holds its children, and list searches
// (IndexOf, Contains, Remove) compare node identity. List members on a node that is not an
// array, and dictionary members on a node that is not an object, are programming errors and
// throw std::logic_error; Count and ForEachEntry on an empty or simple node throw
// NotImplementedError.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/NotImplementedError.h"

namespace TavikEngine {

/// `NULL_` is the "unset" member; the C macro NULL takes the plain name.
enum class EAnyValueType { NULL_ = 0, SIMPLE = 1, ARRAY = 2, OBJECT = 3 };

class AnyValueExtensions {
public:
    static bool IsSimple(EAnyValueType type) { return type == EAnyValueType::SIMPLE; }
    static bool IsArray(EAnyValueType type) { return type == EAnyValueType::ARRAY; }
    static bool IsObject(EAnyValueType type) { return type == EAnyValueType::OBJECT; }
};

template <typename AnyValueT>
class AnyValueBase {
public:
    static constexpr const char* LOG_TAG = "[AnyValue] ";
    using Ptr = std::shared_ptr<AnyValueT>;
    using ElementList = std::vector<Ptr>;
    using FieldMap = std::map<std::string, Ptr>;
    using Pair = std::pair<const std::string, Ptr>;

    virtual ~AnyValueBase() = default;

    /// A SIMPLE node holding `simpleValue`.
    static Ptr NewSimple(std::string simpleValue) {
        Ptr node = Make(EAnyValueType::SIMPLE);
        node->_simpleValue = std::move(simpleValue);
        return node;
    }
    /// An ARRAY node without elements.
    static Ptr NewArray() {
        Ptr node = Make(EAnyValueType::ARRAY);
        node->_arrayElements = std::make_unique<ElementList>();
        return node;
    }
    /// An OBJECT node without fields.
    static Ptr NewObject() {
        Ptr node = Make(EAnyValueType::OBJECT);
        node->_objectFields = std::make_unique<FieldMap>();
        return node;
    }

    /// The text of a SIMPLE node; false (and an empty text) for other kinds.
    bool TryGetSimpleValue(std::string& value) const {
        value = IsKind(EAnyValueType::SIMPLE) ? _simpleValue : std::string();
        return IsKind(EAnyValueType::SIMPLE);
    }
    /// The field `fieldKey` of an OBJECT node; false (and null) when missing or another kind.
    bool TryGetObjectField(const std::string& fieldKey, Ptr& fieldValueOut) const {
        fieldValueOut = nullptr;
        if (!IsKind(EAnyValueType::OBJECT)) return false;
        auto found = _objectFields->find(fieldKey);
        if (found == _objectFields->end()) return false;
        fieldValueOut = found->second;
        return true;
    }
    /// The element count of an ARRAY node; false (and 0) for other kinds.
    bool TryGetArrayLength(int& length) const {
        length = IsKind(EAnyValueType::ARRAY) ? static_cast<int>(_arrayElements->size()) : 0;
        return IsKind(EAnyValueType::ARRAY);
    }
    /// The element at `index` of an ARRAY node; false (and null) at or beyond the count or
    /// for other kinds. A negative index throws std::out_of_range.
    bool TryGetArrayElement(int index, Ptr& arrayElemOut) const {
        arrayElemOut = nullptr;
        if (!IsKind(EAnyValueType::ARRAY)) return false;
        if (index < 0) throw std::out_of_range("array element index is negative");
        if (index >= static_cast<int>(_arrayElements->size())) return false;
        arrayElemOut = (*_arrayElements)[index];
        return true;
    }

    [[nodiscard]] EAnyValueType _pType() const { return _type; }
    /// The simple text; readable and writable on any kind (writing keeps the kind).
    [[nodiscard]] const std::string& _pSimpleValue() const { return _simpleValue; }
    void _pSimpleValue(std::string value) { _simpleValue = std::move(value); }

    /// Fields of an OBJECT node, elements of an ARRAY node.
    [[nodiscard]] int Count() const {
        if (IsKind(EAnyValueType::OBJECT)) return static_cast<int>(_objectFields->size());
        if (IsKind(EAnyValueType::ARRAY)) return static_cast<int>(_arrayElements->size());
        throw NotImplementedError("Count of a node that is neither array nor object");
    }
    [[nodiscard]] bool IsReadOnly() const { return false; }

    // ---- List contract (ARRAY nodes) ----
    Ptr& operator[](int index) { return Elements().at(static_cast<std::size_t>(index)); }
    const Ptr& operator[](int index) const { return Elements().at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int IndexOf(const Ptr& item) const {
        const ElementList& elements = Elements();
        auto found = std::find(elements.begin(), elements.end(), item);
        return found == elements.end() ? -1 : static_cast<int>(found - elements.begin());
    }
    void Insert(int index, Ptr item) {
        ElementList& elements = Elements();
        if (index < 0 || index > static_cast<int>(elements.size())) throw std::out_of_range("insert index");
        elements.insert(elements.begin() + index, std::move(item));
    }
    void RemoveAt(int index) {
        ElementList& elements = Elements();
        if (index < 0 || index >= static_cast<int>(elements.size())) throw std::out_of_range("remove index");
        elements.erase(elements.begin() + index);
    }
    void Add(Ptr item) { Elements().push_back(std::move(item)); }
    [[nodiscard]] bool Contains(const Ptr& item) const { return IndexOf(item) != -1; }
    void CopyTo(std::span<Ptr> array, int arrayIndex) const {
        const ElementList& elements = Elements();
        CheckRoom(array.size(), arrayIndex, elements.size());
        std::copy(elements.begin(), elements.end(), array.begin() + arrayIndex);
    }
    bool Remove(const Ptr& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void Clear() { Elements().clear(); }
    /// The elements, in order.
    [[nodiscard]] auto begin() const { return Elements().begin(); }
    [[nodiscard]] auto end() const { return Elements().end(); }

    // ---- Dictionary contract (OBJECT nodes) ----
    /// The field `key`, made empty when missing (as std::map does).
    Ptr& operator[](const std::string& key) { return Fields()[key]; }
    /// The field `key`; std::out_of_range when missing.
    const Ptr& operator[](const std::string& key) const { return Fields().at(key); }
    [[nodiscard]] std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : Fields()) keys.push_back(key);
        return keys;
    }
    [[nodiscard]] std::vector<Ptr> Values() const {
        std::vector<Ptr> values;
        for (const auto& [key, value] : Fields()) values.push_back(value);
        return values;
    }
    /// Adds a new field; std::invalid_argument when `key` is already there.
    void Add(const std::string& key, Ptr value) {
        if (!Fields().emplace(key, std::move(value)).second) {
            throw std::invalid_argument("a field with this key already exists: " + key);
        }
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }
    [[nodiscard]] bool ContainsKey(const std::string& key) const { return Fields().count(key) != 0; }
    bool Remove(const std::string& key) { return Fields().erase(key) != 0; }
    bool TryGetValue(const std::string& key, Ptr& value) const {
        auto found = Fields().find(key);
        value = found == Fields().end() ? nullptr : found->second;
        return found != Fields().end();
    }
    /// Whether the field `pair.first` holds exactly the node `pair.second`.
    [[nodiscard]] bool Contains(const Pair& pair) const {
        auto found = Fields().find(pair.first);
        return found != Fields().end() && found->second == pair.second;
    }
    void CopyTo(std::span<std::pair<std::string, Ptr>> array, int arrayIndex) const {
        CheckRoom(array.size(), arrayIndex, Fields().size());
        std::copy(Fields().begin(), Fields().end(), array.begin() + arrayIndex);
    }
    bool Remove(const Pair& pair) {
        if (!Contains(pair)) return false;
        return Remove(pair.first);
    }
    /// The fields as (name, node) pairs, in name order.
    [[nodiscard]] const FieldMap& Pairs() const { return Fields(); }

    /// Untyped enumeration: the (name, node) pairs of an OBJECT node, or the elements of an
    /// ARRAY node with a null name.
    void ForEachEntry(const std::function<void(const std::string* key, const Ptr& value)>& action) const {
        if (IsKind(EAnyValueType::OBJECT)) {
            for (const auto& [key, value] : *_objectFields) action(&key, value);
        } else if (IsKind(EAnyValueType::ARRAY)) {
            for (const Ptr& value : *_arrayElements) action(nullptr, value);
        } else {
            throw NotImplementedError("enumerating a node that is neither array nor object");
        }
    }

protected:
    EAnyValueType _type = EAnyValueType::NULL_;
    std::string _simpleValue;
    std::unique_ptr<ElementList> _arrayElements;  // ARRAY nodes only
    std::unique_ptr<FieldMap> _objectFields;      // OBJECT nodes only

private:
    static Ptr Make(EAnyValueType type) {
        Ptr node = std::make_shared<AnyValueT>();
        static_cast<AnyValueBase&>(*node)._type = type;
        return node;
    }
    [[nodiscard]] bool IsKind(EAnyValueType type) const { return _type == type; }
    ElementList& Elements() {
        if (!_arrayElements) throw std::logic_error(std::string(LOG_TAG) + "node is not an array");
        return *_arrayElements;
    }
    const ElementList& Elements() const { return const_cast<AnyValueBase*>(this)->Elements(); }
    FieldMap& Fields() {
        if (!_objectFields) throw std::logic_error(std::string(LOG_TAG) + "node is not an object");
        return *_objectFields;
    }
    const FieldMap& Fields() const { return const_cast<AnyValueBase*>(this)->Fields(); }
    static void CheckRoom(std::size_t capacity, int arrayIndex, std::size_t needed) {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + needed > capacity) {
            throw std::out_of_range("destination array is too small");
        }
    }
};

/// The plain node type.
class AnyValue : public AnyValueBase<AnyValue> {};

}  // namespace TavikEngine

// DataPathExtensions: following a data path through registered members and lists.

#include <stdexcept>

#include "framework/DataPath.h"
#include "framework/Extensions.h"

using engine::TypeInfo;
using engine::Variant;
using engine::VariantType;

namespace TavikEngine {

namespace {

// One step from `value`; None when it cannot be followed.
Variant Step(const Variant& value, const std::string& element, const std::optional<int>& index) {
    if (index.has_value()) return Extensions::IsArrayOrList(value) ? Extensions::GetArrayOrListElement(value, *index) : Variant();
    // Tested first, so that an unknown name gives None without reaching the getter.
    if (!Extensions::HasFieldOrProperty(value, element)) return {};
    return Extensions::GetFieldOrProperty(value, element);
}

// Writes from element `i` on under `current`. Returns true when `current` itself (a list, a
// value) changed and must be written back to where it came from; targets that are objects
// or pointers are changed in place.
bool SetFrom(Variant& current, const IDataPathReadOnly& path, std::size_t i, const Variant& newValue) {
    const std::string& element = path._pElements()[i];
    const std::optional<int>& index = path._pIndices()[i];
    const bool last = i + 1 == path._pElements().size();
    if (index.has_value()) {
        if (!Extensions::IsArrayOrList(current)) return false;
        if (last) {
            Extensions::SetArrayOrListElement(current, *index, newValue);
            return true;
        }
        // A change made in the child counts only once it is stored back at this index. For
        // "grid[1][0]" the row takes the new value, goes back into grid at 1, and grid then goes
        // back into its member.
        Variant child = Extensions::GetArrayOrListElement(current, *index);
        // False covers both a step that failed and a change already made in place; either way
        // nothing is stored here.
        if (child.IsNone() || !SetFrom(child, path, i + 1, newValue)) return false;
        Extensions::SetArrayOrListElement(current, *index, child);
        return true;
    }
    if (!Extensions::HasFieldOrProperty(current, element)) return false;
    if (last) {
        Extensions::SetFieldOrProperty(current, element, newValue);
        return false;
    }
    Variant child = Extensions::GetFieldOrProperty(current, element);
    if (child.IsNone()) return false;
    // The write-back ends at a member: this level returns false, so containers further out are not
    // stored again.
    if (SetFrom(child, path, i + 1, newValue)) Extensions::SetFieldOrProperty(current, element, child);
    return false;
}

}  // namespace

std::optional<std::type_index> DataPathExtensions::GetType(const IDataPathReadOnly& dataPath, const TypeInfo* rootType) {
    if (rootType == nullptr) return std::nullopt;
    std::optional<std::type_index> result = rootType->cppType();
    const TypeInfo* registered = rootType;
    // No list type is known at the root, so a path that begins with an index, such as "[0].a",
    // gives no type.
    const VariantType* declared = nullptr;
    for (std::size_t i = 0; i < dataPath._pElements().size(); ++i) {
        if (dataPath._pIndices()[i].has_value()) {
            declared = declared != nullptr ? Extensions::GetArrayOrListElementType(*declared) : nullptr;
        } else {
            declared = Extensions::GetFieldOrPropertyType(registered, dataPath._pElements()[i]);
        }
        if (declared == nullptr) return std::nullopt;
        result = declared->kind == engine::VariantKind::Object && declared->objectType != typeid(void)
                     ? declared->objectType
                     : declared->cppType;
        // Both views of the step are kept: declared serves a following index, registered a
        // following name. In "items[0].hp" the list's declared type gives the element type, whose
        // registration is then searched for hp.
        registered = Extensions::GetRegisteredType(*declared);
    }
    return result;
}

Variant DataPathExtensions::GetValue(const IDataPathReadOnly& dataPath, const Variant& rootObject) {
    Variant value = rootObject;
    // Stops at the first None: when "b" in "a.b.c" gives None, "c" is not looked up.
    for (std::size_t i = 0; i < dataPath._pElements().size() && !value.IsNone(); ++i)
        value = Step(value, dataPath._pElements()[i], dataPath._pIndices()[i]);
    return value;
}

void DataPathExtensions::SetValue(const IDataPathReadOnly& dataPath, const Variant& rootObject, const Variant& newValue) {
    // Checked before the root, because SetFrom reads element 0 without a bounds test; an empty
    // path therefore throws even when the root is None.
    if (dataPath._pElements().empty()) throw std::out_of_range("DataPathExtensions::SetValue: the path is empty");
    Variant root = rootObject;
    if (root.IsNone()) return;
    SetFrom(root, dataPath, 0, newValue);
}

}  // namespace TavikEngine

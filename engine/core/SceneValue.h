#pragma once
// Engine-internal: converts the JSON value of a field to the field's declared type, and sets
// fields with a check that every object named was accepted.
//
// Value forms, by declared type:
//   bool                     true / false
//   int, int64, uint64, enum integers (an enum takes its enumerator's integer value)
//   float, double            any number
//   string                   "text", or {"text": "CSV/xpLevels"} for a text resource's content
//   Vector2/3/4              [x, y], [x, y, z], [x, y, z, w]
//   Quaternion               [x, y, z] Euler degrees or [x, y, z, w]
//   Color                    [r, g, b] or [r, g, b, a]
//   Ref<...>                 null, {"ref": "World/Enemy", "component": "Rigidbody"} (an object
//                            of the same file by path), {"asset": "Data/GameData"},
//                            {"template": "Coin"}; for a kind with a loader registered with
//                            Resources, {"asset": path} asks the loader ({"asset": "Press"})
//   std::vector<...>         [element, ...]
//   plain struct             {"field": value, ...} (PlainStructTraits in Reflection.h)

#include <functional>
#include <optional>
#include <string>

#include "engine/core/SceneFile.h"

namespace engine {

class Object;

/// Finds the object a {"ref": ...} value names once the objects exist. `component` is the
/// type the value asked for (null when it asked for none); `type` is the field's object type.
using RefResolver = std::function<Object*(const std::string& path, const TypeInfo* component,
                                          const VariantType& type, const std::string& place)>;

struct ValueContext {
    ContentErrors& errors;
    /// Null while parsing: {"ref": ...} values are then checked for shape only.
    const RefResolver* resolveRefs = nullptr;
    /// False in data assets, which have no objects to point at.
    bool allowRefs = true;
    /// Set when a {"ref": ...} value was seen.
    bool sawRefs = false;
};

class SceneValue {
public:
    /// `json` as a Variant of `type`; nullopt (error added at `place`) when it doesn't fit.
    [[nodiscard]] static std::optional<Variant> Convert(const ContentJson& json, const VariantType& type,
                                                        const std::string& place, ValueContext& context);
    /// Sets `field` of `target` to `value`; false (error added) when an object it names is not
    /// of the field's type.
    static bool Assign(Object& target, const FieldInfo& field, const Variant& value, const std::string& place,
                       ContentErrors& errors);
    /// A short name of a JSON value's kind for messages ("a string", "an array").
    [[nodiscard]] static std::string KindOf(const ContentJson& json);
};

}  // namespace engine

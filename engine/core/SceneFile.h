#pragma once
// Engine-internal: the parsed form of scene, template and data-asset files, and the parser
// that checks them. The formats are described where they are used: SceneManager.h (scenes),
// Template.h (templates), Resources.h (data assets). Game code uses those classes instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentErrors.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct FieldInfo;
class Template;
class TypeInfo;

/// One field value from a file, converted as far as it can be before the objects exist.
struct FieldDesc {
    const FieldInfo* field = nullptr;
    std::string place;            ///< "objects[2].components[0].fields._speed"
    Variant value;                ///< The converted value, final unless `namesObjects`.
    ContentJson json;             ///< The file's value, converted again once the objects exist.
    bool namesObjects = false;    ///< True when it holds {"ref": ...} values.
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::string place;
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

/// Local pose; a missing part keeps the object's current value.
struct TransformDesc {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
};

/// A field override of a template instance: the component of `type` on the object at
/// `objectPath` below the instance root (empty: the root itself).
struct OverrideDesc {
    std::string objectPath;
    const TypeInfo* type = nullptr;
    FieldDesc value;
};

/// One object of a file, or an instance of a template when `instanceOf` is set.
struct ObjectDesc {
    std::string place;  ///< "objects[3]"; empty for a template's root.
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    TransformDesc transform;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    Ref<Template> instanceOf;
    std::vector<OverrideDesc> overrides;
};

struct SceneDesc {
    std::vector<ObjectDesc> objects;
};

class SceneFile {
public:
    /// Deepest bracket nesting any JSON text from outside may have; deeper texts are refused
    /// before anything walks them recursively.
    static constexpr int kMaxJsonDepth = 256;
    /// Deepest chain of children inside children a scene or template may have.
    static constexpr int kMaxObjectDepth = 64;

    /// The faults the JSON parser lets through in a text from outside: a NUL byte, nesting
    /// deeper than kMaxJsonDepth, a number beyond the double range. "line L, column C: problem"
    /// of the first one, or nothing.
    [[nodiscard]] static std::optional<std::string> CheckJsonText(std::string_view text);
    /// The whole content of a file; nullopt when it doesn't exist or can't be read.
    [[nodiscard]] static std::optional<std::string> ReadFile(const std::string& path);
    /// Parses JSON text; a syntax error is reported at "line L, column C".
    [[nodiscard]] static std::optional<ContentJson> ParseJson(std::string_view text, ContentErrors& errors);
    /// Parses and checks a scene file; nullopt when any error was found (each is logged).
    [[nodiscard]] static std::optional<SceneDesc> ParseScene(std::string_view text, ContentErrors& errors);
    /// Parses and checks a template file (one object at the top level).
    [[nodiscard]] static std::optional<ObjectDesc> ParseTemplate(std::string_view text, ContentErrors& errors);
    /// Checks a "fields" object against `type` and converts what it can. With `allowObjectRefs`
    /// off (data assets) {"ref": ...} values are errors. False when any error was found.
    static bool ParseFields(const ContentJson& fields, const TypeInfo& type, const std::string& place,
                            bool allowObjectRefs, ContentErrors& errors, std::vector<FieldDesc>& out);
};

}  // namespace engine

#pragma once
// Lets other engine modules make their properties animatable by clips: a clip property
// "<prefix>.<name>.<component>" asks the binder registered for `prefix` for `name` on the target.

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

class SceneObject;

class AnimationProperties {
public:
    /// Reads and writes one property as up to four floats (x y z w, or r g b a).
    struct Accessor {
        std::function<Vector4()> get;
        std::function<void(const Vector4&)> set;
        [[nodiscard]] explicit operator bool() const { return get && set; }
    };
    /// Finds property `name` on `object`; an empty accessor when it has none.
    using Binder = std::function<Accessor(SceneObject& object, std::string_view name)>;

    /// Registers `binder` for clip properties starting with `prefix` + "." (e.g. "material").
    /// Registrations last for the whole run.
    static void Register(std::string prefix, Binder binder);
    /// The accessor for "<prefix>.<name>" on `object`, or an empty one.
    [[nodiscard]] static Accessor Find(SceneObject& object, std::string_view prefix, std::string_view name);
};

}  // namespace engine

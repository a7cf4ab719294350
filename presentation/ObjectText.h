#pragma once
// The text form of an engine object in log lines: "Name (Full.TypeName)", "Name (SceneObject)"
// for scene objects (whose type is not registered), "" for none. Presentation-internal.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Variant.h"
#include "framework/Extensions.h"

namespace TavikEngine::detail {

/// "Name (Type)" of `object`, or "" when it is null or destroyed.
inline std::string ObjectText(const engine::Object* object) {
    if (!engine::IsAlive(object)) return {};
    if (dynamic_cast<const engine::SceneObject*>(object) != nullptr) return object->name() + " (SceneObject)";
    return Extensions::TargetText(engine::Variant(object));
}

}  // namespace TavikEngine::detail

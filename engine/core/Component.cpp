/*
 * Forwards a component's name and tag to its scene object, so renaming a component renames the
 * object; _owner must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"

namespace engine {

const std::string& Component::name() const { return _owner->name(); }
void Component::name(std::string_view value) { _owner->name(value); }
const std::string& Component::tag() const { return _owner->tag(); }
bool Component::CompareTag(std::string_view tag) const { return _owner->CompareTag(tag); }

}  // namespace engine

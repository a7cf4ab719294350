/*
 * Looks the template up and instantiates it on each call; no earlier result is kept or reused.
 */
#include "framework/SingletonTemplates.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"

engine::SceneObject* SingletonTemplates::Instantiate(std::string_view name) {
    const engine::Template* packaged = engine::Resources::LoadTemplate(name);
    return packaged != nullptr ? engine::Instantiate(*packaged) : nullptr;
}

#include "framework/SingletonTemplates.h"

#if __has_include("engine/core/Resources.h")
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#define ISLE_HAS_RESOURCES 1
#endif

engine::SceneObject* SingletonTemplates::Instantiate(std::string_view name) {
#ifdef ISLE_HAS_RESOURCES
    const engine::Template* packaged = engine::Resources::LoadTemplate(name);
    return packaged != nullptr ? engine::Instantiate(*packaged) : nullptr;
#else
    (void)name;
    return nullptr;
#endif
}

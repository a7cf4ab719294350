#include "engine/ui/FontLoader.h"

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"

namespace engine {

[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(Font), [](std::string_view path) -> Object* { return FontLoader::Load(path); });

Font* FontLoader::Load(std::string_view path) {
    std::string_view name = path;
    if (name.starts_with(kFolder)) name.remove_prefix(kFolder.size());
    // Font keeps its own cache, shared with the labels that load fonts by name.
    return (name.empty() ? Font::Default() : Font::Load(name)).get();
}

}  // namespace engine

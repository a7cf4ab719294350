/*
 * Resolves a resource path to a mesh. Paths under "Primitives/" are compared with the built-in
 * primitives' names, and other paths go through AssetCache, with ReadModel looking for a model
 * file.
 */
#include "engine/render/MeshLoader.h"

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/ContentErrors.h"
#include "engine/render/AssetCache.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(Mesh), [](std::string_view path) -> Object* { return MeshLoader::Load(path); });

namespace {
constexpr PrimitiveType kPrimitives[] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                         PrimitiveType::Cube,   PrimitiveType::Plane,   PrimitiveType::Quad};
// Tried in this order, so a .glb wins over a .gltf of the same name.
constexpr const char* kModelExtensions[] = {".glb", ".gltf"};

std::shared_ptr<Mesh> ReadModel(std::string_view path) {
    const std::string key(path);
    std::error_code error;
    for (const char* extension : kModelExtensions) {
        const std::string file = Resources::rootPath() + "/" + key + extension;
        // With the error_code overload, a failed check counts as no file instead of throwing.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        ContentErrors errors("resources/" + key + extension);
        const auto slash = key.rfind('/');
        // The first file found decides the result: if it can't be read, the other extension is not
        // tried. "Models/Hut" passes the name "Hut".
        return GltfReader::Read(file, slash == std::string::npos ? key : key.substr(slash + 1), errors);
    }
    return nullptr;
}
}  // namespace

Mesh* MeshLoader::Load(std::string_view path) {
    if (path.starts_with(kPrimitivesFolder)) {
        const std::string_view name = path.substr(std::string_view(kPrimitivesFolder).size());
        for (PrimitiveType type : kPrimitives) {
            if (name == Primitives::Name(type)) return Primitives::GetMesh(type).get();
        }
        // An unknown name under the primitives folder ends here, so a model file placed in that
        // folder is never looked for.
        return nullptr;
    }
    return AssetCache::FindOrLoad<Mesh>(path, ReadModel);
}

}  // namespace engine

/*
 * Turns a glTF file, text or binary, into a single Mesh with one submesh and one material per
 * primitive. GltfReader::Read loads the file through tinygltf with its own file callbacks, then
 * has Builder walk the scene's nodes, bake each node's world matrix into the vertices and append
 * them to shared arrays. Matrices stay in glTF's space; x is mirrored only as a vertex is written,
 * and the triangle winding is swapped to match. Problems are collected in ContentErrors with the
 * place they occurred, and a file with errors gives no mesh at all.
 */
#include "engine/render/GltfReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "engine/core/ContentErrors.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// The one place tinygltf's implementation is compiled. Images are not decoded here:
// textures come from PNG resources, a model only gives its base colours.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>


namespace engine {

namespace {
using Matrix = std::array<double, 16>;  // column-major, as glTF stores it

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// glTF's number for plain triangle lists, as opposed to strips, fans, lines and points.
constexpr int kModeTriangles = 4;

// Row r of column c is at c * 4 + r. The product applies b first and a second, which is why
// AddNode passes the parent as a and the node's own matrix as b.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    }
    return out;
}

// A node carries either a full matrix or separate translation, rotation and scale; a 16-element
// matrix wins. A part with the wrong number of elements, such as one left out, falls back to the
// value that does nothing. The rotation is a quaternion in x, y, z, w order and is expected to
// have unit length: (0, 0, 0.7071, 0.7071) gives the first column (0, 1, 0), a quarter turn about
// z.
Matrix LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    // Mixing a member with a temporary makes the conditional yield a new vector, and the const
    // reference keeps that vector alive to the end of the function.
    const std::vector<double>& t = node.translation.size() == 3 ? node.translation : std::vector<double>{0, 0, 0};
    const std::vector<double>& q = node.rotation.size() == 4 ? node.rotation : std::vector<double>{0, 0, 0, 1};
    const std::vector<double>& s = node.scale.size() == 3 ? node.scale : std::vector<double>{1, 1, 1};
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // Rotation columns scaled by s, then the translation column.
    return {(1 - 2 * (y * y + z * z)) * s[0], (2 * (x * y + z * w)) * s[0], (2 * (x * z - y * w)) * s[0], 0,
            (2 * (x * y - z * w)) * s[1], (1 - 2 * (x * x + z * z)) * s[1], (2 * (y * z + x * w)) * s[1], 0,
            (2 * (x * z + y * w)) * s[2], (2 * (y * z - x * w)) * s[2], (1 - 2 * (x * x + y * y)) * s[2], 0,
            t[0], t[1], t[2], 1};
}

// Pass w = 1 for a position and w = 0 for a direction, which leaves the translation out. Negating
// x at the very end changes handedness without touching the matrices: x = 2 under a translation of
// 3 comes out as -5.
Vector3 TransformPoint(const Matrix& m, const double p[3], double w) {
    const double x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12] * w;
    const double y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13] * w;
    const double z = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14] * w;
    return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)};  // mirrored x
}

// One accessor's elements as floats, `components` per element; integer data is normalised
// when the accessor says so (colours and texture coordinates in bytes or shorts).
bool ReadFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out, std::string& problem) {
    // The comma form sets the message and returns false in one statement; the same pattern is used
    // for the other failures. The caller adds the place to the message.
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) return problem = "accessor out of range", false;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    if (accessor.sparse.isSparse) return problem = "sparse accessors are not supported", false;
    // Checked first, because the reads below take `components` values per element and would
    // otherwise run into the neighbouring data.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components) {
        return problem = "accessor " + std::to_string(index) + " has " +
                         std::to_string(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type))) +
                         " components, expected " + std::to_string(components),
               false;
    }
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
        return problem = "accessor " + std::to_string(index) + " has no buffer view", false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) return problem = "buffer out of range", false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (componentSize <= 0) return problem = "accessor " + std::to_string(index) + " has an unknown component type", false;
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A stride of 0 means the elements are packed back to back. Interleaved attributes give a
    // larger one.
    const std::size_t stride = view.byteStride > 0 ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own size, not a full stride: 3 elements of 12 bytes with
    // stride 16 need 16 * 2 + 12 = 44 bytes, not 48. The range must fit both the buffer and the
    // view. Testing count first keeps count - 1 from wrapping around when the accessor is empty.
    if (accessor.count > 0 && (start + stride * (accessor.count - 1) + elementSize > data.size() ||
                               accessor.byteOffset + stride * (accessor.count - 1) + elementSize > view.byteLength)) {
        return problem = "accessor " + std::to_string(index) + " reads past its buffer", false;
    }
    out.resize(accessor.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = data.data() + start + stride * i;
        for (int c = 0; c < components; ++c) {
            const unsigned char* at = element + static_cast<std::size_t>(c * componentSize);
            float value = 0.0f;
            switch (accessor.componentType) {
                // Copied byte by byte because the data need not be aligned for a float. The 16-bit
                // cases do the same.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, at, 4); break;
                // With the normalised flag the integer range maps to 0 to 1, so byte 255 becomes
                // 1.0; without it the number is kept, so 255 stays 255.0. Signed types divide by
                // their largest positive value.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *at / (accessor.normalized ? 255.0f : 1.0f); break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    value = static_cast<float>(static_cast<std::int8_t>(*at)) / (accessor.normalized ? 127.0f : 1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    std::memcpy(&v, at, 2);
                    value = v / (accessor.normalized ? 65535.0f : 1.0f);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t v;
                    std::memcpy(&v, at, 2);
                    value = v / (accessor.normalized ? 32767.0f : 1.0f);
                    break;
                }
                // Reached by component types with a known size but no case here, such as 32-bit
                // integers. `out` has already been resized, so its contents mean nothing after a
                // false return.
                default: return problem = "accessor " + std::to_string(index) + " holds unsupported components", false;
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = value;
        }
    }
    return true;
}

// Takes one of two routes: 32-bit indices are copied directly, while 8-bit and 16-bit ones go
// through ReadFloats and are converted back. Whether an index points at an existing vertex is left
// to AddPrimitive, which knows the vertex count.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out, std::string& problem) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) return problem = "index accessor out of range", false;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    const int type = accessor.componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        return problem = "indices must be unsigned integers", false;
    }
    // A float is exact for whole numbers only up to 16777216; index 16777217 would come back as
    // 16777216 and pull in the wrong vertex.
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        // Floats would round large indices: read them as they are.
        if (accessor.sparse.isSparse || accessor.bufferView < 0 ||
            static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
            return problem = "index accessor has no buffer view", false;
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) return problem = "buffer out of range", false;
        const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const std::size_t start = view.byteOffset + accessor.byteOffset;
        // glTF stores indices without gaps, so the size is simply four bytes each and no stride is
        // involved.
        if (start + accessor.count * 4 > data.size() || accessor.byteOffset + accessor.count * 4 > view.byteLength) {
            return problem = "indices read past their buffer", false;
        }
        out.resize(accessor.count);
        std::memcpy(out.data(), data.data() + start, accessor.count * 4);
        return true;
    }
    std::vector<float> values;  // bytes and shorts fit a float exactly
    if (!ReadFloats(model, index, 1, values, problem)) return false;
    out.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<std::uint32_t>(values[i]);
    return true;
}

// Gathers the primitives of the whole model into one set of arrays. The four vertex arrays grow
// together, one entry per vertex, and submeshes and materials grow together, one entry per
// primitive; code that adds to one must add to its partners. The model and the error sink are held
// by reference and must outlive the builder.
struct Builder {
    Builder(const tinygltf::Model& source, ContentErrors& sink) : model(source), errors(sink) {}
    const tinygltf::Model& model;
    ContentErrors& errors;
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> submeshes;
    std::vector<int> materials;  // glTF material index per submesh, -1 for none
    // Tell Read whether at least one primitive had the data. If none did, the filler values in
    // that array are not handed to the mesh.
    bool anyUvs = false, anyColors = false;

    // A primitive without normals gets smooth ones from its own triangles.
    void SmoothNormals(std::uint32_t base, const std::vector<std::uint32_t>& indices) {
        // Takes the vertices from `base` to the end of the array, so it only works while this
        // primitive's vertices are the last ones added, and with indices that still count from 0.
        Mesh part;
        part.vertices(std::vector<Vector3>(positions.begin() + base, positions.end()));
        part.triangles(indices);
        part.RecalculateNormals();
        std::copy(part.normals().begin(), part.normals().end(), normals.begin() + base);
    }

    // Reads and checks the whole primitive before touching the shared arrays, so a refused one
    // leaves them as they were. `place` is the path that prefixes its errors, and the walk goes on
    // afterwards, so one pass can report problems in several primitives.
    void AddPrimitive(const tinygltf::Primitive& primitive, const Matrix& world, const std::string& place) {
        // A mode left unset shows up as -1 and counts as triangles, which is glTF's default.
        if (primitive.mode != kModeTriangles && primitive.mode != -1) {
            errors.Add(place + ".mode", "only triangle primitives are supported, got mode " + std::to_string(primitive.mode));
            return;
        }
        // Gives the accessor index, or -1 when the primitive lacks the attribute. Only POSITION is
        // required.
        auto attribute = [&](const char* name) {
            auto it = primitive.attributes.find(name);
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        std::string problem;
        std::vector<float> p, n, t, c;
        if (attribute("POSITION") < 0) return errors.Add(place + ".attributes", "no POSITION attribute");
        if (!ReadFloats(model, attribute("POSITION"), 3, p, problem)) return errors.Add(place + ".attributes.POSITION", problem);
        const std::size_t count = p.size() / 3;
        if (attribute("NORMAL") >= 0 && !ReadFloats(model, attribute("NORMAL"), 3, n, problem)) {
            return errors.Add(place + ".attributes.NORMAL", problem);
        }
        if (attribute("TEXCOORD_0") >= 0 && !ReadFloats(model, attribute("TEXCOORD_0"), 2, t, problem)) {
            return errors.Add(place + ".attributes.TEXCOORD_0", problem);
        }
        int colorComponents = 0;
        if (const int colorIndex = attribute("COLOR_0"); colorIndex >= 0 && static_cast<std::size_t>(colorIndex) < model.accessors.size()) {
            // Colours may have three or four components. Any type other than VEC3 is read as four,
            // so a VEC2 is turned down by ReadFloats with a component count message.
            colorComponents = model.accessors[static_cast<std::size_t>(colorIndex)].type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
            if (!ReadFloats(model, colorIndex, colorComponents, c, problem)) return errors.Add(place + ".attributes.COLOR_0", problem);
        }
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            if (!ReadIndices(model, primitive.indices, indices, problem)) return errors.Add(place + ".indices", problem);
        } else {
            // Without an index list the vertices are used in order, three to a triangle.
            for (std::uint32_t i = 0; i < count; ++i) indices.push_back(i);
        }
        // Checked while the indices still count from 0. An index past this primitive's own
        // vertices could otherwise land on another primitive's once `base` is added.
        for (std::uint32_t index : indices) {
            if (index >= count) return errors.Add(place + ".indices", "index " + std::to_string(index) + " past the vertex count");
        }
        if (indices.size() % 3 != 0) return errors.Add(place + ".indices", "the index count is not a multiple of 3");

        // Number of vertices already stored by earlier primitives, and so the position of this
        // one's first vertex in the shared arrays.
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double pos[3] = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
            positions.push_back(TransformPoint(world, pos, 1.0));
            // Data counts only if it has one entry per position. With 100 positions and 90
            // normals, the normals are treated as absent and worked out from the triangles; UVs
            // and colours that don't match become zero and white.
            if (n.size() == count * 3) {
                const double nor[3] = {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
                // The node's scale changes the length, so the normal is brought back to 1.
                normals.push_back(TransformPoint(world, nor, 0.0).normalized());
            } else {
                normals.push_back(Vector3());  // worked out below from the triangles
            }
            // glTF puts v = 0 at the image's top; the engine's textures start at the bottom.
            uvs.push_back(t.size() == count * 2 ? Vector2(t[i * 2], 1.0f - t[i * 2 + 1]) : Vector2());
            anyUvs = anyUvs || t.size() == count * 2;
            if (colorComponents > 0 && c.size() == count * static_cast<std::size_t>(colorComponents)) {
                const float* v = &c[i * static_cast<std::size_t>(colorComponents)];
                colors.emplace_back(v[0], v[1], v[2], colorComponents == 4 ? v[3] : 1.0f);
                anyColors = true;
            } else {
                colors.push_back(Color::white());
            }
        }
        // The picture stays the same through the mirror, so glTF's counter-clockwise front
        // faces still turn counter-clockwise on screen: swap two corners to make them clockwise.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
        // The order of these steps matters. The corners are swapped first so that the normals
        // follow the final winding, SmoothNormals needs indices from 0, and only then is `base`
        // added. With base 100, triangle 0, 1, 2 becomes 0, 2, 1 and is stored as 100, 102, 101.
        if (n.size() != count * 3) SmoothNormals(base, indices);
        for (std::uint32_t& index : indices) index += base;
        submeshes.push_back(std::move(indices));
        materials.push_back(primitive.material);
    }

    // Walks the tree depth first, handing each child the product of all matrices above it. Indices
    // out of range are passed over without an error. The depth limit ends the recursion if nodes
    // refer back to each other. A mesh used by two nodes is added twice, each time with its own
    // baked vertices and submeshes.
    void AddNode(int index, const Matrix& parent, int depth) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size() || depth > 64) return;
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        const Matrix world = Multiply(parent, LocalMatrix(node));
        if (node.mesh >= 0 && static_cast<std::size_t>(node.mesh) < model.meshes.size()) AddMesh(node.mesh, world);
        for (int child : node.children) AddNode(child, world, depth + 1);
    }

    // Doesn't check the index itself: AddNode tests it beforehand, and Read's own loop stays
    // within the mesh count. Errors get a place such as meshes[2].primitives[0].
    void AddMesh(int index, const Matrix& world) {
        const tinygltf::Mesh& mesh = model.meshes[static_cast<std::size_t>(index)];
        for (std::size_t i = 0; i < mesh.primitives.size(); ++i) {
            AddPrimitive(mesh.primitives[i], world, "meshes[" + std::to_string(index) + "].primitives[" + std::to_string(i) + "]");
        }
    }
};

// A model's buffers come from files it names: keep them inside the folder the model is in.
bool Inside(const std::string& path, void* folder) {
    // Normalising resolves ".." in the text of the path before the comparison: with folder
    // "models", "models/../a.bin" becomes "a.bin" and is refused. The added slash keeps
    // "models2/a.bin" from matching as well.
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    return normal.starts_with(*static_cast<const std::string*>(folder) + "/");
}

// A file outside is let through to ReadInside, so the error says it was refused.
bool FileExistsInside(const std::string& path, void* folder) { return !Inside(path, folder) || tinygltf::FileExists(path, nullptr); }

// Makes the same test as FileExistsInside, but here a path outside the folder fails with a
// message. The text is appended, so anything already in the error string is kept.
bool ReadInside(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* folder) {
    if (!Inside(path, folder)) {
        if (error) *error += "refused to read '" + path + "' from outside the model's folder";
        return false;
    }
    return tinygltf::ReadWholeFile(out, error, path, nullptr);
}

// Fills the write slot of the callback set. Loading writes no files, and false reports failure
// should a write be asked for.
bool WriteNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Embedded images are skipped rather than refused: a model only gives its base colours.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Gives the default material when the primitive names none (-1) or the index is out of range.
// Otherwise it creates a Standard material that carries over the name and base colour factor; an
// unnamed one at index 3 is called "Material 3". Read calls it once per submesh, and nothing is
// cached here between calls.
std::shared_ptr<Material> BaseColorMaterial(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.materials.size()) return Material::Default();
    const tinygltf::Material& source = model.materials[static_cast<std::size_t>(index)];
    auto material = Material::Create(Shader::Find("Standard"), source.name.empty() ? "Material " + std::to_string(index) : source.name);
    const std::vector<double>& c = source.pbrMetallicRoughness.baseColorFactor;
    if (c.size() == 4) material->color(Color(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])));
    return material;
}
}  // namespace

std::shared_ptr<Mesh> GltfReader::Read(const std::string& file, const std::string& name, ContentErrors& errors) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    // The callbacks receive this string's address as their user data, so it must stay alive and
    // unchanged until loading is done. It is normalised the same way as the paths in Inside, or
    // the prefix test would not match.
    std::string folder = std::filesystem::path(file).parent_path().lexically_normal().generic_string();
    loader.SetFsCallbacks({FileExistsInside, tinygltf::ExpandFilePath, ReadInside, WriteNothing, &folder});
    tinygltf::Model model;
    std::string error, warning;
    // Only a lower-case ".glb" ending selects the binary loader; any other name is parsed as JSON
    // text.
    const bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    const bool read = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file)
                             : loader.LoadASCIIFromFile(&model, &error, &warning, file);
    if (!read) {
        errors.Add("", "not a readable glTF file: " + (error.empty() ? std::string("unknown error") : error));
        return nullptr;
    }
    if (model.meshes.empty()) {
        errors.Add("meshes", "the file has no meshes");
        return nullptr;
    }
    Builder builder{model, errors};
    // A file that names no default scene gives a negative number here, and its first scene is
    // used.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
        for (int node : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) builder.AddNode(node, kIdentity, 0);
    } else {
        // No scene to place them: every mesh as it is.
        for (std::size_t i = 0; i < model.meshes.size(); ++i) builder.AddMesh(static_cast<int>(i), kIdentity);
    }
    // Stops on errors from any primitive, so a half-read model is never returned. It also stops if
    // the caller's sink already held errors before this call.
    if (errors.any()) return nullptr;
    // Reached without an error when the scene's nodes carry no mesh, or only meshes that have no
    // primitives.
    if (builder.submeshes.empty()) {
        errors.Add("scenes", "no node of the scene shows a mesh");
        return nullptr;
    }
    auto mesh = Mesh::Create(name);
    // The arrays are moved out of the builder from here on, so its vertex data must not be read
    // afterwards.
    mesh->vertices(std::move(builder.positions));
    if (builder.anyUvs) mesh->uv(std::move(builder.uvs));
    if (builder.anyColors) mesh->colors(std::move(builder.colors));
    std::vector<std::shared_ptr<Material>> materials;
    for (std::size_t i = 0; i < builder.submeshes.size(); ++i) {
        // Submesh i and entry i of the materials list describe the same primitive, so both are
        // filled in the same loop.
        mesh->SetIndices(std::move(builder.submeshes[i]), MeshTopology::Triangles, static_cast<int>(i));
        materials.push_back(BaseColorMaterial(model, builder.materials[i]));
    }
    mesh->normals(std::move(builder.normals));
    mesh->RecalculateBounds();
    mesh->defaultMaterials(std::move(materials));
    return mesh;
}

}  // namespace engine

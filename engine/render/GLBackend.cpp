/*
 * Carries out the engine's drawing with OpenGL: clears, instanced mesh draws, full-screen blits
 * and pixel reads. GPU copies of meshes and textures are kept in maps by instance id and refreshed
 * on use, when the version of the source differs from the one last uploaded. A frame starts with
 * BeginFrame, then SetTarget and SetViewport choose where Draw puts its output. Draw sets program,
 * uniforms and fixed state before it uploads and draws. OpenGL state persists between calls, so
 * methods set what they depend on, and a current context is needed from construction to
 * destruction.
 */
#include "engine/render/GLBackend.h"

#include "engine/render/QualitySettings.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/GLPrograms.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// [SECTION] GPU copies -----------------------------------------------------------------

struct GLBackend::GpuMesh {
    GLuint vao = 0;
    GLuint buffers[4] = {};  // positions, normals, uvs, colours
    // One index buffer serves all submeshes; each Range marks its own part.
    GLuint ebo = 0;
    struct Range {
        // Counted in bytes, not indices, because glDrawElementsInstanced takes a byte offset.
        std::size_t offset = 0;
        GLsizei count = 0;
        GLenum mode = GL_TRIANGLES;
    };
    std::vector<Range> submeshes;
    // True when the list held one entry per vertex at the last upload; Draw supplies a constant
    // for the others.
    bool hasNormals = false, hasUV = false, hasColors = false;
    std::uint64_t version = 0;

    // Erasing a map entry frees its GL objects through this destructor, so it must run with the
    // context current.
    ~GpuMesh() {
        glDeleteBuffers(4, buffers);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GLBackend::GpuTexture {
    // Serves plain textures and render textures alike; for plain ones the framebuffer, depth
    // buffer and size stay 0.
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    int width = 0, height = 0;
    std::uint64_t version = 0;

    // OpenGL ignores the name 0 in these deletes, so parts that were never made need no test.
    ~GpuTexture() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &texture);
    }
};

namespace {

GLenum ModeOf(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Lines: return GL_LINES;
        case MeshTopology::LineStrip: return GL_LINE_STRIP;
        case MeshTopology::Points: return GL_POINTS;
        default: return GL_TRIANGLES;
    }
}

// Replaces the buffer's whole storage, so the new data may be longer or shorter than the old. The
// buffer stays bound to GL_ARRAY_BUFFER.
template <typename T>
void Fill(GLuint buffer, const std::vector<T>& data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), usage);
}

// Writes into the vertex array object bound at the time. A disabled attribute reads the context's
// constant value, which Draw sets for missing normals, uvs and colours.
void Attribute(GLuint index, GLuint buffer, int components, bool present) {
    if (!present) {
        glDisableVertexAttribArray(index);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(index);
    // The pointer call records the buffer bound just above. Stride 0 means tightly packed, so T
    // must be plain floats without padding.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Acts on the texture bound to GL_TEXTURE_2D, so the caller binds it first. The minifying filter
// must be one without mipmaps: only level 0 is uploaded, and OpenGL's default filter would treat
// such a texture as incomplete.
void SetFilter(const Texture& texture) {
    const GLint filter = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// The value a program reads for `u`: the material's own, else its shader's default, else neutral.
Vector4 ValueOf(const Material& material, const GLBackend::Program::Uniform& u) {
    const int id = Shader::PropertyToID(u.name);
    for (const Material::Value& v : material.values()) {
        if (v.id == id) return v.vector;
    }
    if (const ShaderProperty* p = material.shader()->FindProperty(u.name)) return p->defaultValue;
    return u.neutral;
}

// Returns null when the material has no entry for the name or the entry holds no texture.
// `fallback` then names the solid texture to use, the shader's own default taking precedence over
// the program's.
const Texture* TextureOf(const Material& material, const GLBackend::Program::Uniform& u, std::string& fallback) {
    fallback = u.fallbackTexture;
    if (const ShaderProperty* p = material.shader()->FindProperty(u.name)) fallback = p->defaultTexture;
    const int id = Shader::PropertyToID(u.name);
    for (const Material::Value& v : material.values()) {
        if (v.id == id) return v.texture.get();
    }
    return nullptr;
}

}  // namespace

// [SECTION] Life -----------------------------------------------------------------------

GLBackend::GLBackend() {
    // All meshes share this buffer for instance matrices: Upload points every vertex array at it
    // and Draw refills it for each call.
    glGenBuffers(1, &_instanceBuffer);
    // A core profile draws nothing without a bound vertex array, even when no attributes are read;
    // Blit uses this empty one.
    glGenVertexArrays(1, &_emptyVao);
    glFrontFace(GL_CW);  // front faces wind clockwise on screen
    // Passing on equal depth lets the same geometry be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    // What the developer tools' device page reports.
    auto text = [](GLenum name) {
        // glGetString can return null on an error, and building a std::string from null is
        // undefined.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "");
    };
    GraphicsDeviceFacts facts;
    facts.name = text(GL_RENDERER);
    facts.vendor = text(GL_VENDOR);
    facts.version = "OpenGL " + text(GL_VERSION);
    facts.type = "OpenGLCore";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &facts.renderTargetCount);
    // epoxy gives the version as ten times the major number plus the minor: OpenGL 4.5 reads as
    // 45.
    facts.shaderLevel = epoxy_gl_version();
    facts.supportsRenderTextures = true;
    SystemInfo::SetGraphicsDevice(std::move(facts));
}

GLBackend::~GLBackend() {
    // Each slot holds a program compiled for it alone, even when it fell back to Unlit, so no
    // program is deleted twice.
    for (auto& [id, p] : _programs) {
        if (p) glDeleteProgram(p->id);
    }
    _meshes.clear();
    _textures.clear();
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVao);
}

// Erasing an unknown id does nothing. A mesh used again after its release is simply uploaded anew
// by Upload.
void GLBackend::ReleaseMesh(int instanceId) { _meshes.erase(instanceId); }
void GLBackend::ReleaseTexture(int instanceId) { _textures.erase(instanceId); }

// Programs are compiled on first use. The fallback is stored in the slot of the refused program,
// so the failing compile isn't repeated on each draw.
GLBackend::Program& GLBackend::ProgramFor(ShaderProgram program) {
    auto& slot = _programs[static_cast<int>(program)];
    if (!slot) slot = CompileProgram(program);
    if (!slot) slot = CompileProgram(ShaderProgram::Unlit);  // a driver that refuses one still draws
    return *slot;
}

// Returns the mesh's GPU copy, refilling it only when the version has changed. Leaves no vertex
// array bound, so the caller binds the returned one afterwards.
GLBackend::GpuMesh& GLBackend::Upload(const Mesh& mesh) {
    auto& slot = _meshes[mesh.GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(4, slot->buffers);
        glGenBuffers(1, &slot->ebo);
    }
    GpuMesh& g = *slot;
    if (g.version == mesh.version()) return g;
    g.version = mesh.version();
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::size_t n = mesh.vertices().size();
    // A list counts only with exactly one entry per vertex; a shorter one would let the GPU read
    // past its buffer. Four vertices with three colours are drawn as if they had no colours.
    g.hasNormals = mesh.normals().size() == n;
    g.hasUV = mesh.uv().size() == n;
    g.hasColors = mesh.colors().size() == n;
    glBindVertexArray(g.vao);
    Fill(g.buffers[0], mesh.vertices(), usage);
    if (g.hasNormals) Fill(g.buffers[1], mesh.normals(), usage);
    if (g.hasUV) Fill(g.buffers[2], mesh.uv(), usage);
    if (g.hasColors) Fill(g.buffers[3], mesh.colors(), usage);
    Attribute(0, g.buffers[0], 3, true);
    Attribute(1, g.buffers[1], 3, g.hasNormals);
    Attribute(2, g.buffers[2], 2, g.hasUV);
    Attribute(3, g.buffers[3], 4, g.hasColors);
    // The instance matrix takes four attributes, locations 4 to 7, one per column of four floats;
    // column 2 starts at byte 32. The divisor of 1 moves them on once per instance instead of once
    // per vertex.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(column * 4 * sizeof(float))));
        glVertexAttribDivisor(4 + column, 1);
    }
    std::vector<std::uint32_t> all;
    g.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& indices = mesh.GetIndices(s);
        // The offset is taken before this submesh's indices are appended: submeshes of 6 and 3
        // indices start at bytes 0 and 24.
        g.submeshes.push_back({all.size() * sizeof(std::uint32_t), static_cast<GLsizei>(indices.size()), ModeOf(mesh.GetTopology(s))});
        all.insert(all.end(), indices.begin(), indices.end());
    }
    // The index buffer binding belongs to the vertex array, so it must be made while `vao` is
    // still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(), usage);
    glBindVertexArray(0);
    return g;
}

// Returns the GL name to sample for a texture, uploading first when needed. Null becomes a solid
// texture: black when `fallback` says so, white for any other name. Uploading binds on the active
// texture unit, so callers select the unit before calling.
unsigned GLBackend::TextureFor(const Texture* texture, const std::string& fallback) {
    if (texture == nullptr) {
        const auto& solid = fallback == "black" ? Texture2D::blackTexture() : Texture2D::whiteTexture();
        return TextureFor(solid.get(), {});
    }
    // Framebuffer creates or resizes the storage first, so a render texture can be sampled before
    // anything was drawn to it.
    if (auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        Framebuffer(const_cast<RenderTexture*>(target));
        return _textures[target->GetInstanceID()]->texture;
    }
    auto& slot = _textures[texture->GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->texture);
    }
    GpuTexture& g = *slot;
    glBindTexture(GL_TEXTURE_2D, g.texture);
    if (g.version != texture->version()) {
        // Pixels come only from a Texture2D; another kind gets just its filter and wrap settings.
        const auto* t2d = dynamic_cast<const Texture2D*>(texture);
        if (t2d != nullptr) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width(), t2d->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2d->GetPixels32().data());
        }
        SetFilter(*texture);
        g.version = texture->version();
    }
    return g.texture;
}

// Returns the framebuffer of a render texture, building it on first use. A change of size throws
// the old objects away and makes new ones, so the former picture is lost.
unsigned GLBackend::Framebuffer(RenderTexture* target) {
    auto& slot = _textures[target->GetInstanceID()];
    if (!slot) slot = std::make_unique<GpuTexture>();
    GpuTexture& g = *slot;
    if (g.framebuffer != 0 && g.width == target->width() && g.height == target->height()) return g.framebuffer;
    glDeleteFramebuffers(1, &g.framebuffer);
    glDeleteRenderbuffers(1, &g.depth);
    glDeleteTextures(1, &g.texture);
    g.width = target->width();
    g.height = target->height();
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const bool half = target->format() == RenderTextureFormat::ARGBHalf;
    // Null data only reserves the storage; its contents are undefined until a clear or a draw.
    glTexImage2D(GL_TEXTURE_2D, 0, half ? GL_RGBA16F : GL_RGBA8, g.width, g.height, 0, GL_RGBA, half ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    SetFilter(*target);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    // Any depth above 0 gets the same packed buffer of 24 depth bits and 8 stencil bits; with 0
    // the target has no depth buffer.
    if (target->depth() > 0) {
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    // An incomplete framebuffer is logged and still returned, and OpenGL refuses draws into it.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("[GLBackend] Framebuffer: render texture '" + target->name() + "' is incomplete");
    }
    target->Create();
    glBindFramebuffer(GL_FRAMEBUFFER, _target == target ? g.framebuffer : 0);
    return g.framebuffer;
}

// [SECTION] Frame and targets ----------------------------------------------------------

void GLBackend::BeginFrame(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
    _target = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Draw can leave the scissor on from the last clipped call.
    glDisable(GL_SCISSOR_TEST);
    // Only the window's own buffer is multisampled; without samples this changes nothing.
    if (QualitySettings::antiAliasing() > 0) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
}

void GLBackend::EndFrame() {
    // Unbinding keeps GL calls made between frames from changing the last mesh's vertex array.
    glBindVertexArray(0);
    glUseProgram(0);
}

// The viewport isn't touched here, so it must be set to suit the new target; Blit does that
// itself.
void GLBackend::SetTarget(RenderTexture* target) {
    _target = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? Framebuffer(target) : 0);
    if (target != nullptr) glBindFramebuffer(GL_FRAMEBUFFER, _textures[target->GetInstanceID()]->framebuffer);
}

// OpenGL counts from the bottom-left corner, and the rectangle is passed on without a flip.
void GLBackend::SetViewport(const PixelRect& r) { glViewport(r.x, r.y, r.width, r.height); }

void GLBackend::Clear(bool color, bool depth, const Color& value) {
    GLbitfield bits = 0;
    if (color) {
        // glClear obeys the write masks, so they are opened first. ApplyState and Blit can leave
        // depth writing off, and the depth clear would then do nothing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r, value.g, value.b, value.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        // Depth and stencil share one buffer in render textures, so they are cleared together.
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // The scissor would limit the clear. Without it the whole target is cleared, since glClear
    // doesn't heed the viewport.
    glDisable(GL_SCISSOR_TEST);
    if (bits != 0) glClear(bits);
    if (color && _target != nullptr) _target->lastClearColor(value);
}

// [SECTION] Drawing --------------------------------------------------------------------

void GLBackend::ApplyState(const Material& material, bool depthTest) {
    const Shader& shader = *material.shader();
    // Blend, depth and cull state stay from the previous draw, so each case sets everything it
    // relies on.
    switch (material.effectiveBlend()) {
        case BlendMode::Off: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has a source factor of one so that coverage adds up in the target: alpha 0.5
            // over 0 leaves 0.5, where the colour factors would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already carries its alpha, so multiplying by it again would darken the
            // edges.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    // Depth is written only if the material wants it and the call tests depth; the condition
    // covers both parts of the `&&`.
    glDepthMask(material.effectiveZWrite() && depthTest ? GL_TRUE : GL_FALSE);
    if (shader.zTest() && depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Back and front follow the clockwise rule set in the constructor.
    switch (shader.cull()) {
        case CullMode::Off: glDisable(GL_CULL_FACE); break;
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
    }
}

// glUniform calls act on the program in use, so glUseProgram must come first.
void GLBackend::SetMaterialUniforms(Program& program, const Material& material) {
    for (const Program::Uniform& u : program.materialUniforms) {
        if (u.location < 0) continue;
        if (u.type == ShaderPropertyType::Texture) {
            std::string fallback;
            const Texture* texture = TextureOf(material, u, fallback);
            // The unit is selected before TextureFor, whose uploads bind textures themselves and
            // would otherwise disturb another unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, TextureFor(texture, fallback));
            continue;
        }
        const Vector4 v = ValueOf(material, u);
        if (u.type == ShaderPropertyType::Float) glUniform1f(u.location, v.x);
        else glUniform4f(u.location, v.x, v.y, v.z, v.w);
    }
    glActiveTexture(GL_TEXTURE0);
    // OpenGL ignores location -1, so a program without a cutoff needs no test here.
    glUniform1f(program.Location("u_Cutoff"), material.effectiveCutoff());
}

// A program without `u_Ambient` is taken as unlit and skipped. Null lights send a default
// LightSetup instead of nothing, because uniforms keep their values and the last draw's lights
// would remain.
void GLBackend::SetLights(Program& program, const LightSetup* lights) {
    if (program.Location("u_Ambient") < 0) return;
    const LightSetup none;
    const LightSetup& l = lights != nullptr ? *lights : none;
    glUniform3f(program.Location("u_Ambient"), l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform1i(program.Location("u_HasDirectional"), l.hasDirectional ? 1 : 0);
    glUniform3f(program.Location("u_LightDirection"), l.directionToLight.x, l.directionToLight.y, l.directionToLight.z);
    glUniform3f(program.Location("u_LightColor"), l.directionalColor.r, l.directionalColor.g, l.directionalColor.b);
    glUniform1i(program.Location("u_LocalCount"), l.localCount);
    // Room for four lights of four floats each, so `localCount` must not exceed 4. Light 1 fills
    // elements 4 to 7, and unused entries stay zero.
    float positions[16] = {}, colors[16] = {}, spots[16] = {};
    for (int i = 0; i < l.localCount; ++i) {
        const LightSetup::Local& local = l.locals[i];
        // The fourth component carries extra data: the range here, held above zero, and the cosine
        // of the outer spot angle in `s`.
        const float p[4] = {local.position.x, local.position.y, local.position.z, std::max(local.range, 0.0001f)};
        const float c[4] = {local.color.r, local.color.g, local.color.b, 1.0f};
        const float s[4] = {local.spotDirection.x, local.spotDirection.y, local.spotDirection.z, local.spotCosOuter};
        std::copy(p, p + 4, positions + i * 4);
        std::copy(c, c + 4, colors + i * 4);
        std::copy(s, s + 4, spots + i * 4);
    }
    glUniform4fv(program.Location("u_LocalPosition"), 4, positions);
    glUniform4fv(program.Location("u_LocalColor"), 4, colors);
    glUniform4fv(program.Location("u_LocalSpot"), 4, spots);
}

// Draws one submesh once per matrix in `instances`. A submesh index out of range or a mesh without
// vertices draws nothing; the mesh, the material and its shader must not be null.
void GLBackend::Draw(const DrawCall& call) {
    const Mesh& mesh = *call.mesh;
    if (call.submesh < 0 || call.submesh >= mesh.subMeshCount() || mesh.vertices().empty()) return;
    const Material& material = *call.material;
    ShaderProgram kind = material.shader()->program();
    if (kind == ShaderProgram::Blit || kind == ShaderProgram::Vibrance) kind = ShaderProgram::Unlit;  // full-screen programs draw no meshes
    Program& program = ProgramFor(kind);
    glUseProgram(program.id);
    // Without a view both matrices are identity, so the instance matrix alone must bring the
    // vertices to clip space.
    const Matrix4x4 view = call.view != nullptr ? call.view->view : Matrix4x4::identity();
    const Matrix4x4 projection = call.view != nullptr ? call.view->projection : Matrix4x4::identity();
    glUniformMatrix4fv(program.Location("u_View"), 1, GL_FALSE, &view.m00);
    glUniformMatrix4fv(program.Location("u_Projection"), 1, GL_FALSE, &projection.m00);
    SetMaterialUniforms(program, material);
    SetLights(program, call.lights);
    ApplyState(material, call.depthTest);
    if (call.scissor) {
        glEnable(GL_SCISSOR_TEST);
        // A negative size is an OpenGL error that would leave the old scissor in force; zero clips
        // everything away.
        glScissor(call.scissor->x, call.scissor->y, std::max(0, call.scissor->width), std::max(0, call.scissor->height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    GpuMesh& g = Upload(mesh);
    glBindVertexArray(g.vao);
    // These constants belong to the context and not to the vertex array, so they are set for each
    // draw: a normal along -z, uv (0, 0) and white.
    if (!g.hasNormals) glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    if (!g.hasUV) glVertexAttrib2f(2, 0.0f, 0.0f);
    if (!g.hasColors) glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The vertex array already points at this buffer, so new contents are enough. Giving it fresh
    // storage each time lets the driver avoid waiting for earlier draws that still read the old
    // matrices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.instances.size() * sizeof(Matrix4x4)), call.instances.data(), GL_STREAM_DRAW);
    const GpuMesh::Range& range = g.submeshes[static_cast<std::size_t>(call.submesh)];
    if (range.count > 0) {
        glDrawElementsInstanced(range.mode, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offset),
                                static_cast<GLsizei>(call.instances.size()));
    }
    glBindVertexArray(0);
}

// Draws `source` over the whole of `destination`, or over the screen when that is null, with the
// material's program if it is Vibrance and the plain Blit program otherwise. The target and
// viewport stay changed afterwards.
void GLBackend::Blit(Texture* source, RenderTexture* destination, Material& material) {
    const ShaderProgram kind = material.shader()->program() == ShaderProgram::Vibrance ? ShaderProgram::Vibrance : ShaderProgram::Blit;
    Program& program = ProgramFor(kind);
    SetTarget(destination);
    if (destination != nullptr) glViewport(0, 0, destination->width(), destination->height());
    else glViewport(0, 0, _screenWidth, _screenHeight);
    // Nothing is put back after the blit; the next Draw sets all of this again through ApplyState
    // and its scissor test.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(program.id);
    SetMaterialUniforms(program, material);
    // The source replaces whatever "_MainTex" the material holds.
    for (const Program::Uniform& u : program.materialUniforms) {
        if (u.name != "_MainTex" || u.location < 0) continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        glBindTexture(GL_TEXTURE_2D, TextureFor(source, "white"));
        glActiveTexture(GL_TEXTURE0);
    }
    // Sampling a texture while drawing into it is undefined, so a blit onto itself is skipped. The
    // null test comes first because a null source and a null destination would compare equal.
    if (destination == nullptr || source != destination) {
        glBindVertexArray(_emptyVao);
        // Three vertices without any attributes: the vertex shader has to place them from their
        // index.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    if (destination != nullptr) destination->lastClearColor(Color::clear());
}

// Reads a rectangle as 8-bit RGBA, bottom row first as OpenGL delivers it, from a render texture
// or from the window when `source` is null.
bool GLBackend::ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source != nullptr ? Framebuffer(source) : 0);
    // The window is read from its back buffer, so this must run before the buffers are swapped.
    if (source == nullptr) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Four bytes per pixel: 10 by 5 gives 200. The first factor is widened so that the product
    // isn't computed in int, and a negative side counts as 0.
    rgba.resize(static_cast<std::size_t>(std::max(0, rect.width)) * std::max(0, rect.height) * 4);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target != nullptr ? Framebuffer(_target) : 0);
    return true;
}

}  // namespace engine

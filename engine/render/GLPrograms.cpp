/*
 * Holds the GLSL sources and turns a ShaderProgram value into a linked GL program. CompileProgram
 * picks a vertex and a fragment source, compiles and links them, then takes the value list from
 * UniformsFor, looks up each location and ties samplers to texture units. Uniforms outside that
 * list are looked up later by Program::Location, which caches the answers. Names are the only link
 * between the lists, the two shader stages and the backend, so a rename has to be made everywhere
 * at once. All of it needs a current GL context.
 */
#include "engine/render/GLPrograms.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// [SECTION] Sources --------------------------------------------------------------------

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_Projection * u_View * world;
}
)";

// The outline hull: the mesh pushed out along its normals by _OutlineWidth world units and
// drawn with its front faces culled, so only a rim shows around the object.
const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform float _OutlineWidth;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec3 n = transpose(inverse(mat3(a_Model))) * a_Normal;
    float len = length(n);
    vec4 world = a_Model * vec4(a_Position, 1.0);
    if (len > 0.0) world.xyz += n / len * _OutlineWidth;
    v_WorldPos = world.xyz;
    v_Normal = n;
    v_UV = vec2(0.5);
    v_Color = vec4(1.0);
    gl_Position = u_Projection * u_View * world;
}
)";

// A negative u_Cutoff turns the alpha test off. Back faces flip their normal, so both sides of a
// surface are lit. Local lights fade with the square of 1 - d / range, the range being
// u_LocalPosition.w: at distance 5 of 10 a light keeps 0.25. A u_LocalSpot.w of -1 or less means
// no cone; otherwise it is the cosine at the outer edge, and 0.8 fades in up to 0.85. The arrays
// hold four lights, so u_LocalCount must not exceed 4. A full _Slider mixes in only half of
// _SliderColor.
const char* kLitFragment = R"(#version 330 core
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Slider;
uniform vec4 _SliderColor;
uniform float u_Cutoff;
uniform vec3 u_Ambient;
uniform int u_HasDirectional;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform int u_LocalCount;
uniform vec4 u_LocalPosition[4];
uniform vec4 u_LocalColor[4];
uniform vec4 u_LocalSpot[4];
out vec4 o_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    if (u_Cutoff >= 0.0 && albedo.a < u_Cutoff) discard;
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_Ambient;
    if (u_HasDirectional == 1) light += u_LightColor * max(dot(n, u_LightDirection), 0.0);
    for (int i = 0; i < u_LocalCount; ++i) {
        vec3 toLight = u_LocalPosition[i].xyz - v_WorldPos;
        float d = max(length(toLight), 0.0001);
        vec3 l = toLight / d;
        float fall = clamp(1.0 - d / u_LocalPosition[i].w, 0.0, 1.0);
        float attenuation = fall * fall;
        if (u_LocalSpot[i].w > -1.0) {
            float c = dot(-l, u_LocalSpot[i].xyz);
            attenuation *= smoothstep(u_LocalSpot[i].w, mix(u_LocalSpot[i].w, 1.0, 0.25), c);
        }
        light += u_LocalColor[i].rgb * max(dot(n, l), 0.0) * attenuation;
    }
    vec3 rgb = albedo.rgb * light + _EmissionColor.rgb;
    rgb = mix(rgb, _SliderColor.rgb, clamp(_Slider, 0.0, 1.0) * 0.5);
    o_Color = vec4(rgb, albedo.a);
}
)";

// Serves the outline pass as well as unlit meshes, so its inputs must match the outputs of both
// mesh vertex shaders. For an outline the UV is fixed at the texture's centre and the vertex
// colour is white, which leaves that one texel times _Color.
const char* kUnlitFragment = R"(#version 330 core
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float u_Cutoff;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
    if (u_Cutoff >= 0.0 && c.a < u_Cutoff) discard;
    o_Color = c;
}
)";

// A triangle covering the screen, from the vertex id alone.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV); }
)";

// Vibrance lifts dull colours more than saturated ones; where a pixel differs from its
// neighbours `spread` texels away by more than `threshold`, it darkens a little, up to
// `cutoff`, which reads like contact shadows; then the tint.
const char* kVibranceFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 tintColor;
uniform float intensity;
uniform float spread;
uniform float cutoff;
uniform float threshold;
uniform vec4 offset;
out vec4 o_Color;
void main() {
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 uv = v_UV + offset.xy * texel;
    vec3 c = texture(_MainTex, uv).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    float saturation = max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
    vec3 vivid = mix(vec3(luma), c, 1.0 + intensity * (1.0 - saturation) * 0.5);
    vec2 s = texel * max(spread, 0.0);
    vec3 around = (texture(_MainTex, uv + vec2(s.x, 0.0)).rgb + texture(_MainTex, uv - vec2(s.x, 0.0)).rgb +
                   texture(_MainTex, uv + vec2(0.0, s.y)).rgb + texture(_MainTex, uv - vec2(0.0, s.y)).rgb) * 0.25;
    float difference = max(length(c - around) - threshold * 0.25, 0.0);
    float occlusion = 1.0 - min(difference * intensity, clamp(cutoff, 0.0, 1.0));
    o_Color = vec4(vivid * occlusion * tintColor.rgb, 1.0);
}
)";

// [SECTION] Material values per program ----------------------------------------------

using Uniform = GLBackend::Program::Uniform;

// Lists the material values a program reads, each with the value to use when the material has
// none. Names must match the GLSL uniforms letter for letter. Float entries keep their number in
// the first component of the vector. The order matters for textures, since CompileProgram hands
// out units in list order.
std::vector<Uniform> UniformsFor(ShaderProgram program) {
    const Vector4 white(1, 1, 1, 1), black(0, 0, 0, 0);
    switch (program) {
        case ShaderProgram::Lit:
            // White for _Color and {1, 1, 0, 0} for _MainTex_ST are the values that change
            // nothing: the texture colour is multiplied by one, and the UV is scaled by one and
            // shifted by zero.
            return {{"_MainTex", ShaderPropertyType::Texture, {}, "white", 0},
                    {"_Color", ShaderPropertyType::Color, white, {}, 0},
                    {"_MainTex_ST", ShaderPropertyType::Vector, {1, 1, 0, 0}, {}, 0},
                    {"_EmissionColor", ShaderPropertyType::Color, black, {}, 0},
                    {"_Slider", ShaderPropertyType::Float, black, {}, 0},
                    {"_SliderColor", ShaderPropertyType::Color, white, {}, 0}};
        case ShaderProgram::Blit: return {{"_MainTex", ShaderPropertyType::Texture, {}, "white", 0}};
        // No _MainTex_ST here, because the outline vertex shader ignores the mesh's UVs. Width 0
        // leaves the hull exactly the size of the mesh.
        case ShaderProgram::Outline:
            return {{"_MainTex", ShaderPropertyType::Texture, {}, "white", 0},
                    {"_Color", ShaderPropertyType::Color, white, {}, 0},
                    {"_OutlineWidth", ShaderPropertyType::Float, black, {}, 0}};
        // With these values a pixel whose colour lies 0.325 from its neighbours' average loses
        // threshold * 0.25 = 0.125. The remaining 0.2 times intensity 1 is under the cutoff of
        // 0.5, so the pixel is multiplied by 0.8.
        case ShaderProgram::Vibrance:
            return {{"_MainTex", ShaderPropertyType::Texture, {}, "white", 0},
                    {"tintColor", ShaderPropertyType::Color, white, {}, 0},
                    {"intensity", ShaderPropertyType::Float, {1, 0, 0, 0}, {}, 0},
                    {"spread", ShaderPropertyType::Float, {1, 0, 0, 0}, {}, 0},
                    {"cutoff", ShaderPropertyType::Float, {0.5f, 0, 0, 0}, {}, 0},
                    {"threshold", ShaderPropertyType::Float, {0.5f, 0, 0, 0}, {}, 0},
                    {"offset", ShaderPropertyType::Vector, black, {}, 0}};
        // Goes with the unlit fallback in CompileProgram: a ShaderProgram value that neither place
        // names gets the mesh vertex shader, the unlit fragment shader and this list. Change the
        // two together.
        default:
            return {{"_MainTex", ShaderPropertyType::Texture, {}, "white", 0},
                    {"_Color", ShaderPropertyType::Color, white, {}, 0},
                    {"_MainTex_ST", ShaderPropertyType::Vector, {1, 1, 0, 0}, {}, 0}};
    }
}

// [SECTION] Compiling ------------------------------------------------------------------

unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log buffer starts zeroed and GL cuts longer messages to fit. The return value 0 can
    // stand for failure because GL never gives that name to a real shader.
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error(std::string("[GLBackend] Compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Asks the driver once per name and remembers the result. A -1 is remembered too, so a uniform
// this program lacks costs no further driver calls, and GL ignores writes to location -1.
int GLBackend::Program::Location(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const int location = glGetUniformLocation(id, name);
    locations.emplace(name, location);
    return location;
}

std::unique_ptr<GLBackend::Program> CompileProgram(ShaderProgram program) {
    // These two passes read no vertex attributes. Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and
    // (0,2), which land at (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole view,
    // with UVs running 0 to 1 across the visible part.
    const bool fullScreen = program == ShaderProgram::Blit || program == ShaderProgram::Vibrance;
    const char* fragment = program == ShaderProgram::Lit        ? kLitFragment
                           : program == ShaderProgram::Blit     ? kBlitFragment
                           : program == ShaderProgram::Vibrance ? kVibranceFragment
                                                                : kUnlitFragment;
    const char* vertex = fullScreen ? kFullScreenVertex : program == ShaderProgram::Outline ? kOutlineVertex : kMeshVertex;
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) return nullptr;
    auto p = std::make_unique<GLBackend::Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // Once attached, a shader is only marked for deletion and lives until its program is deleted,
    // so dropping both handles here is enough whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    // Program has no destructor that frees the GL object, so the id has to be deleted by hand
    // before the unique_ptr goes.
    if (ok == GL_FALSE) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof(log), nullptr, log);
        Log::Error(std::string("[GLBackend] Link: ") + log);
        glDeleteProgram(p->id);
        return nullptr;
    }
    p->materialUniforms = UniformsFor(program);
    // glUniform1i writes to the program in use, so this must come before the loop. The new program
    // is still the current one when the function returns.
    glUseProgram(p->id);
    int unit = 0;
    for (Uniform& u : p->materialUniforms) {
        // Stays -1 when the linker dropped the uniform as unused; later writes to it then do
        // nothing.
        u.location = glGetUniformLocation(p->id, u.name.c_str());
        if (u.type == ShaderPropertyType::Texture) {
            // Units count up from 0 over texture entries only. A sampler keeps its unit for the
            // life of the program, so it is set just once, here.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
    }
    return p;
}

}  // namespace engine

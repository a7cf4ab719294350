/*
 * Builds the table of built-in shader definitions on first use and answers lookups by name from
 * it. Small helpers make the properties and the common starting states, and BuildAll then changes
 * what differs for each shader. Whatever a definition doesn't set keeps the defaults of
 * Shader::Definition: geometry queue, no blending, depth write and test on, back faces culled. The
 * table doesn't change once built, so pointers into it stay valid.
 */
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

ShaderProperty ColorProp(const char* name, Vector4 value) { return {name, ShaderPropertyType::Color, value, {}}; }
// The number goes into x and the rest is zero, so 0.5 is stored as (0.5, 0, 0, 0).
ShaderProperty FloatProp(const char* name, float value) { return {name, ShaderPropertyType::Float, {value, 0, 0, 0}, {}}; }
ShaderProperty VectorProp(const char* name, Vector4 value) { return {name, ShaderPropertyType::Vector, value, {}}; }
// White leaves a colour unchanged when the two are multiplied, so it suits a missing main texture;
// only "_MaskTexture" below asks for black.
ShaderProperty TextureProp(const char* name, const char* fallback = "white") {
    return {name, ShaderPropertyType::Texture, {}, fallback};
}

const Vector4 kWhite(1, 1, 1, 1);

// The lit greybox surface: colour times texture, alpha test, fade modes and the flash
// slider the tiles use; "_Mode" 0 opaque, 1 cutout, 2 fade, 3 transparent.
std::vector<ShaderProperty> LitProperties() {
    return {ColorProp("_Color", kWhite),          TextureProp("_MainTex"),
            FloatProp("_Cutoff", 0.5f),           FloatProp("_Glossiness", 0.5f),
            FloatProp("_Metallic", 0.0f),         ColorProp("_EmissionColor", {0, 0, 0, 1}),
            FloatProp("_Mode", 0.0f)};
}

Shader::Definition Lit(const char* name, std::vector<ShaderProperty> extra = {}) {
    Shader::Definition d;
    d.name = name;
    d.program = ShaderProgram::Lit;
    d.properties = LitProperties();
    // Extras follow the seven shared properties, so "Isle/TileReveal" ends up with nine.
    // Shader::FindProperty returns the first match, so an extra that repeats a shared name would
    // never be found.
    d.properties.insert(d.properties.end(), extra.begin(), extra.end());
    return d;
}

// Works on its own copy of the definition and returns it. Depth writes go off so that a blended
// surface doesn't hide others drawn after it, while the depth test stays as it was, so nearer
// opaque objects still cover it. Culling is left alone too: shaders that need both sides set it
// after this call.
Shader::Definition Transparent(Shader::Definition d, BlendMode blend = BlendMode::Alpha) {
    d.renderQueue = RenderQueue::Transparent;
    d.blend = blend;
    d.zWrite = false;
    return d;
}

std::vector<Shader::Definition> BuildAll() {
    std::vector<Shader::Definition> all;
    all.push_back(Lit("Standard"));
    all.push_back(Lit("Isle/TileReveal", {FloatProp("_Slider", 0.0f), ColorProp("_SliderColor", kWhite)}));
    all.push_back(Lit("Isle/Printer", {FloatProp("_ManualControl", 0.0f)}));
    all.push_back(Lit("Isle/Paintable", {TextureProp("_MaskTexture", "black")}));

    // The short initialisers follow the member order of Shader::Definition: name, program,
    // properties. Putting a new member between those would break these lines.
    all.push_back({"Unlit/Color", ShaderProgram::Unlit, {ColorProp("_Color", kWhite)}});
    all.push_back({"Unlit/Texture", ShaderProgram::Unlit, {TextureProp("_MainTex")}});
    all.push_back(Transparent({"Unlit/Transparent", ShaderProgram::Unlit, {TextureProp("_MainTex")}}));
    all.push_back(Transparent(
        {"Sprites/Default", ShaderProgram::Unlit, {TextureProp("_MainTex"), ColorProp("_Color", kWhite)}}));
    {
        Shader::Definition ui{"UI/Default", ShaderProgram::UI, {TextureProp("_MainTex"), ColorProp("_Color", kWhite)}};
        ui = Transparent(ui);
        // Without culling, a quad still draws when seen from behind or mirrored by a negative
        // scale.
        ui.cull = CullMode::Off;
        all.push_back(ui);
    }
    for (const char* name : {"Particles/Standard", "Particles/Standard Unlit"}) {
        Shader::Definition p{name, ShaderProgram::Particle, {TextureProp("_MainTex"), ColorProp("_Color", kWhite)}};
        p = Transparent(p);
        p.cull = CullMode::Off;
        all.push_back(p);
    }
    {
        Shader::Definition p{"Particles/Additive", ShaderProgram::Particle, {TextureProp("_MainTex"), ColorProp("_Color", kWhite)}};
        // Additive colours are summed, so the result doesn't depend on the order of overlapping
        // particles.
        p = Transparent(p, BlendMode::Additive);
        p.cull = CullMode::Off;
        all.push_back(p);
    }
    // Debug geometry draws in its material colour, blended, on top of the scene's depth.
    for (const char* name : {"Debug/FlatColor", "DebugDrawShader"}) {
        Shader::Definition flat{name, ShaderProgram::Flat, {ColorProp("_Color", kWhite)}};
        flat = Transparent(flat);
        flat.cull = CullMode::Off;
        all.push_back(flat);
    }
    {
        // Drawn right after the opaque objects so their depth already hides the inner side.
        Shader::Definition outline{"Hidden/Outline", ShaderProgram::Outline,
                                   {ColorProp("_Color", kWhite), FloatProp("_OutlineWidth", 0.03f)}};
        // Gives 2010, after the opaque queue at 2000 and before the alpha-tested one at 2450.
        outline.renderQueue = RenderQueue::Geometry + 10;
        // Leaves only the faces turned away from the camera. The object's own nearer depth covers
        // them except past its edge, which is where the outline shows.
        outline.cull = CullMode::Front;
        all.push_back(outline);
    }
    {
        Shader::Definition blit{"Hidden/BlitCopy", ShaderProgram::Blit, {TextureProp("_MainTex")}};
        blit.zWrite = false;
        // With the test on, depth already in the target could reject pixels of the copy.
        blit.zTest = false;
        blit.cull = CullMode::Off;
        all.push_back(blit);
    }
    {
        // The game camera's full-screen look: a vibrance lift of saturated areas, a soft
        // darkening where neighbouring pixels differ (a cheap ambient-occlusion look) and a tint.
        Shader::Definition v{"Hidden/SSAO_GI_VIBRANCE",
                             ShaderProgram::Vibrance,
                             {TextureProp("_MainTex"), ColorProp("tintColor", kWhite), FloatProp("intensity", 1.0f),
                              FloatProp("spread", 1.0f), FloatProp("cutoff", 0.5f), FloatProp("threshold", 0.5f),
                              VectorProp("offset", {0, 0, 0, 0})}};
        v.zWrite = false;
        v.zTest = false;
        v.cull = CullMode::Off;
        all.push_back(v);
    }
    return all;
}

const std::vector<Shader::Definition>& All() {
    // Never freed, so the pointers that Find returns stay usable during exit as well.
    static const auto* all = new std::vector<Shader::Definition>(BuildAll());
    return *all;
}

}  // namespace

const Shader::Definition* ShaderLibrary::Find(std::string_view name) {
    // A linear search with an exact, case-sensitive match. Shader::Find keeps the shaders it has
    // made, so a name that exists is searched for here only once through it.
    for (const Shader::Definition& d : All()) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

std::vector<std::string> ShaderLibrary::Names() {
    std::vector<std::string> names;
    for (const Shader::Definition& d : All()) names.push_back(d.name);
    return names;
}

}  // namespace engine

/*
 * Sets up four 512 by 512 render textures for a renderer and hands one of them, the extend-islands
 * texture, to the material's mask slot. Initialize builds them once, or again when forced. Reset
 * wipes their contents but keeps the textures and the binding, and OnDestroy unbinds the slot
 * before releasing them.
 */
#include "game/world/Paintable.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

ISLE_REGISTER_TYPE(Paintable, "Paintable") {
    type.Base<engine::Behaviour>()
        .Field("rend", &Paintable::rend)
        .Field("isInitialised", &Paintable::isInitialised)
        .Field("maxPaintablePixelArea", &Paintable::maxPaintablePixelArea)
        .Field("maskTextureID", &Paintable::maskTextureID);
}

namespace {

std::shared_ptr<engine::RenderTexture> MakeTexture() {
    auto texture = engine::RenderTexture::Create(Paintable::TEXTURE_SIZE, Paintable::TEXTURE_SIZE, 0);
    texture->filterMode(engine::FilterMode::Bilinear);
    return texture;
}

}  // namespace

Paintable::Paintable() : maskTextureID(engine::Shader::PropertyToID("_MaskTexture")) {}

// Start calls this unforced, so after an earlier explicit call Start changes nothing. A forced
// call also looks the renderer up again.
void Paintable::Initialize(bool forceInit) {
    if (isInitialised && !forceInit) return;
    // A forced set-up replaces the old surfaces rather than leaking them.
    ReleaseTextures();
    maskRenderTexture = MakeTexture();
    extendIslandsRenderTexture = MakeTexture();
    uvIslandsRenderTexture = MakeTexture();
    supportTexture = MakeTexture();
    rend = sceneObject().GetComponent<engine::Renderer>();
    if (engine::Renderer* renderer = rend.get()) {
        if (auto material = renderer->material()) material->SetTexture(maskTextureID, extendIslandsRenderTexture);
    } else {
        engine::Log::Error("Paintable on \"" + sceneObject().name() + "\" has no renderer to take its mask texture");
    }
    // Set even when no renderer was found: the textures exist, but only a forced call will then
    // try the binding again.
    isInitialised = true;
}

void Paintable::Reset() {
    ClearRenderTexture(maskRenderTexture.get());
    ClearRenderTexture(extendIslandsRenderTexture.get());
    ClearRenderTexture(uvIslandsRenderTexture.get());
    ClearRenderTexture(supportTexture.get());
}

// Clears to fully transparent black. The previously active target is put back afterwards, or later
// drawing would land in this texture.
void Paintable::ClearRenderTexture(engine::RenderTexture* myRenderTextureToClear) {
    if (myRenderTextureToClear == nullptr) return;
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::active(myRenderTextureToClear);
    engine::GL::Clear(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::RenderTexture::active(previous);
}

void Paintable::ReleaseTextures() {
    for (auto* texture : {&maskRenderTexture, &extendIslandsRenderTexture, &uvIslandsRenderTexture, &supportTexture}) {
        if (*texture) (*texture)->Release();
        texture->reset();
    }
}

void Paintable::OnDestroy() {
    // The material keeps a share of the extend texture; unbind it so the surface really goes.
    if (engine::Renderer* renderer = rend.get()) {
        if (auto material = renderer->sharedMaterial()) {
            // A component that has no extend texture leaves the slot alone. This has to run before
            // ReleaseTextures, which empties the pointer tested here.
            if (extendIslandsRenderTexture) material->SetTexture(maskTextureID, nullptr);
        }
    }
    ReleaseTextures();
}

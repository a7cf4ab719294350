/*
 * Registers the image effect base with reflection, adding no fields.
 */
#include "engine/render/ImageEffect.h"

#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(ImageEffect, "engine.ImageEffect") { type.Base<Behaviour>(); }

}  // namespace engine

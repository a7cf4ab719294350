#pragma once
// Base of full-screen effects: an enabled image effect on a camera's object receives the
// camera's finished image and writes the processed image, usually with Graphics::Blit.
// Several effects on one camera run in the order they were added.

#include "engine/core/Behaviour.h"

namespace engine {

class RenderTexture;

class ImageEffect : public Behaviour {
public:
    /// `source` holds the camera's image; write the result to `destination` (null: the
    /// camera's own target). An effect that writes nothing leaves the destination as it was.
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;

protected:
    ImageEffect() = default;
};

}  // namespace engine

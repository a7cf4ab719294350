#pragma once
// A world-space text label for one frame: Draw places a pooled label at a point, coloured
// and turned square to a camera; the pool takes every label back at the end of the frame, so
// a text shows while it is drawn every frame.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

class DebugFloatingText : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[DebugFloatingText] ";

    /// Shows `text` at `position` (moved by `camSpaceOffset` along the camera's own axes when
    /// a camera is given) for the rest of this frame. Nothing without the template.
    static void Draw(const engine::Vector3& position, const engine::Vector3& camSpaceOffset, const std::string& text,
                     const engine::Color& colour, engine::Transform* cameraTrans);

    void SetText(const std::string& newText);
    void SetColour(const engine::Color& newColour);
    /// Faces `newCameraTrans` from now on, turning at once; nothing for the camera already set.
    void SetCamera(engine::Transform* newCameraTrans);

    /// The label that shows the text. Set on the template.
    engine::Ref<engine::TextLabel> _uiText;

protected:
    void LateUpdate() override;

private:
    void FaceCamera();

    engine::Ref<engine::Transform> _cameraTrans;
};

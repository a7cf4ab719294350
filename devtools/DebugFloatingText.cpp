/*
 * Shows pooled text labels in the world, turned to match a camera. Draw takes an instance from the
 * pool, then sets its place, text, colour and camera; LateUpdate repeats the turn so that the
 * label follows a moving camera.
 */
#include "devtools/DebugFloatingText.h"

#include "devtools/DebugFloatingTextPool.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/TextLabel.h"

ISLE_REGISTER_TYPE(DebugFloatingText, "DebugFloatingText") {
    type.Base<engine::Behaviour>().Field("_uiText", &DebugFloatingText::_uiText);
}

void DebugFloatingText::Draw(const engine::Vector3& position, const engine::Vector3& camSpaceOffset,
                             const std::string& text, const engine::Color& colour, engine::Transform* cameraTrans) {
    DebugFloatingText* instance = DebugFloatingTextPool::_pInstance()->InstantiateTyped();
    if (instance == nullptr) return;
    // Without a camera there are no axes to measure the offset along, so it is left out and the
    // text sits at the plain position.
    engine::Vector3 at = position;
    // The camera's axes and scale, without its position.
    if (cameraTrans != nullptr) at = at + cameraTrans->TransformVector(camSpaceOffset);
    instance->transform().position(at);
    instance->SetText(text);
    instance->SetColour(colour);
    instance->SetCamera(cameraTrans);
}

void DebugFloatingText::SetText(const std::string& newText) {
    if (engine::TextLabel* label = _uiText.get()) label->text(newText);
}

void DebugFloatingText::SetColour(const engine::Color& newColour) {
    if (engine::TextLabel* label = _uiText.get()) label->color(newColour);
}

void DebugFloatingText::SetCamera(engine::Transform* newCameraTrans) {
    if (_cameraTrans.get() == newCameraTrans) return;
    _cameraTrans = newCameraTrans;
    FaceCamera();
}

void DebugFloatingText::LateUpdate() { FaceCamera(); }

void DebugFloatingText::FaceCamera() {
    const engine::Transform* camera = _cameraTrans.get();
    if (camera == nullptr) return;
    // Copies the camera's own axes instead of aiming at its position, so labels lie parallel to
    // the view plane, even at the screen's edge.
    transform().rotation(engine::Quaternion::LookRotation(camera->forward(), camera->up()));
}

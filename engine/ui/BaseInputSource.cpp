/*
 * Forwards each pointer query to the static Input functions and keeps no state, so a derived class
 * can override one query and leave the rest on live input.
 */
#include "engine/ui/BaseInputSource.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace engine {

ISLE_REGISTER_TYPE(BaseInputSource, "engine.BaseInputSource") { type.Base<Behaviour>(); }

int BaseInputSource::touchCount() const { return Input::touchCount(); }
Touch BaseInputSource::GetTouch(int index) const { return Input::GetTouch(index); }

Vector2 BaseInputSource::mousePosition() const {
    // Input gives three components; z is dropped, as pointer positions here are two-dimensional.
    const Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}

Vector2 BaseInputSource::mouseScrollDelta() const { return Input::mouseScrollDelta(); }
bool BaseInputSource::GetMouseButton(int button) const { return Input::GetMouseButton(button); }
bool BaseInputSource::GetMouseButtonDown(int button) const { return Input::GetMouseButtonDown(button); }
bool BaseInputSource::GetMouseButtonUp(int button) const { return Input::GetMouseButtonUp(button); }

}  // namespace engine

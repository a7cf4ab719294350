#pragma once
// Where the UI's input module reads pointers from. The default reads engine::Input (touches,
// with the held mouse as one touch, and the mouse); a derived source can feed anything
// else (scripted taps, a remote), and a module takes it as its input override.

#include "engine/core/Behaviour.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class BaseInputSource : public Behaviour {
public:
    [[nodiscard]] virtual int touchCount() const;
    /// Touch `index` in [0, touchCount()).
    [[nodiscard]] virtual Touch GetTouch(int index) const;
    [[nodiscard]] virtual bool touchSupported() const { return true; }
    [[nodiscard]] virtual bool mousePresent() const { return true; }
    /// Mouse position in pixels, origin bottom-left.
    [[nodiscard]] virtual Vector2 mousePosition() const;
    [[nodiscard]] virtual Vector2 mouseScrollDelta() const;
    [[nodiscard]] virtual bool GetMouseButton(int button) const;
    [[nodiscard]] virtual bool GetMouseButtonDown(int button) const;
    [[nodiscard]] virtual bool GetMouseButtonUp(int button) const;
};

}  // namespace engine

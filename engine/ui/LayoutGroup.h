#pragma once
// Lines up the UI children of its object: the k-th child that takes part sits at the first
// child's place plus k steps, in hierarchy order, wrapping to a new line after a number of
// children when asked. Inactive children are skipped and close up the line unless they are
// kept. Runs after every frame's updates, before the canvases draw.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class LayoutGroup final : public Behaviour {
public:
    /// Anchored position of the first child, canvas units. [Usual: (0, 0)]
    Vector2 _start;
    /// Offset from one child to the next, canvas units; (0, -120) makes a column going down.
    Vector2 _step{0.0f, -100.0f};
    /// Children per line before wrapping; 0 keeps them all on one line.
    int _perLine = 0;
    /// Offset from one line to the next, canvas units.
    Vector2 _lineStep{0.0f, -100.0f};
    /// Inactive children keep their place in the line.
    bool _includeInactive = false;

    /// Places the children now.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine

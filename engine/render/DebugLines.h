#pragma once
// Lines for looking into the running game: debug lines that stay for a given time and gizmo
// lines that last one frame, both drawn in the window over the scene by every camera that
// sees the default layer. They are gathered into one line mesh per frame. Reset by
// engine::Statics.

#include <cstddef>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class DebugLines {
public:
    /// A line from `start` to `end` in world space, drawn for `duration` seconds of game time,
    /// or in the next frame only when `duration` is 0 or less.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white(), float duration = 0.0f);
    /// Lines that the next frame draws.
    [[nodiscard]] static std::size_t pendingCount();

    /// Used by the render pass: queues this frame's lines and lets the expired ones go.
    static void SubmitFrame();
};

/// Gizmo lines: drawn in the next frame only, in the current gizmo colour.
class Gizmos {
public:
    /// The colour of the next gizmo lines (white at start).
    [[nodiscard]] static Color color();
    static void color(const Color& value);
    static void DrawLine(const Vector3& from, const Vector3& to);
};

}  // namespace engine

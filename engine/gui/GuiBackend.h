#pragma once
// Where the immediate-mode GUI's drawing goes. The GUI collects one frame of draw commands
// during the Repaint event and hands them over, back to front, when the pass ends.

#include <string>
#include <vector>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

/// One thing drawn: a style with its content, or a texture.
struct GuiDrawCommand {
    enum class Kind { Style, Texture };
    Kind kind = Kind::Style;
    /// Screen rectangle in pixels, origin top-left, after groups, scrolling and GUI::matrix.
    Rect rect;
    /// The rectangle as the caller gave it, in its group's space.
    Rect localRect;
    /// Drawing is cut to this screen rectangle (the enclosing groups and scroll views).
    Rect clip;
    /// GUI::matrix's vertical scale, applied to font sizes when text is drawn.
    float scale = 1.0f;
    GUIContent content;
    /// A copy of the style as it was when drawn (Kind::Style).
    GUIStyle style;
    bool isHover = false, isActive = false, on = false, hasKeyboardFocus = false;
    /// GUI::color, GUI::backgroundColor and GUI::contentColor at the time of drawing (alpha
    /// halved while GUI::enabled is false).
    Color color = Color::white(), backgroundColor = Color::white(), contentColor = Color::white();
    /// The texture of Kind::Texture; not owned.
    const Texture* texture = nullptr;
    /// Texture coordinates of Kind::Texture (0..1, y up).
    Rect uv{0, 0, 1, 1};
    /// Cursor byte index of a focused text field, -1 for none.
    int cursorIndex = -1;
    int controlId = 0;
    /// GUI::depth: higher is further back.
    int depth = 0;
};

class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    /// Receives one frame's commands, back to front, and the screen size in pixels.
    virtual void Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine

#pragma once
// Engine-internal: the state of the immediate-mode GUI during a frame: the current event,
// control ids, mouse capture and focus, the group stack, the drawing settings, the frame's
// draw commands and the layout. GUI, GUILayout and the styles share it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/GUIEvent.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiLayoutTree.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class GUISkin;
}

namespace engine::gui_internal {

/// One group or scroll view: where local (0, 0) is and what is visible, in GUI space
/// (before GUI::matrix).
struct Clip {
    Vector2 origin;
    Rect visible;
};

/// The clip of the whole GUI space: shows everything; drawing is cut to the screen at the end.
inline Clip RootClip() {
    constexpr float kUnbounded = 1.0e7f;
    return {{0, 0}, {-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded}};
}

struct ScrollView {
    Rect position;
    Rect viewRect;
    Vector2 scroll;
    int id = 0;
    Rect inner;  // the view without its bars, in the parent's space
    int firstChild = 0;
};

/// Ids of the controls inside a scroll view (its bars excluded) in the previous pass.
struct ScrollChildren {
    int view = 0, first = 0, last = 0;
};

/// Cursor of the text field with keyboard focus.
struct TextEdit {
    int controlId = 0;
    std::size_t cursor = 0;
};

struct GuiContext {
    bool installed = false;
    bool inPass = false;
    GUIEvent event;
    /// Mouse position in screen pixels, origin top-left.
    Vector2 screenMouse;
    int controlCounter = 0;
    int hotControl = 0;
    int keyboardControl = 0;
    /// Never empty: calls outside a pass find the root.
    std::vector<Clip> clips{RootClip()};
    std::vector<ScrollView> scrolls;
    Color color = Color::white(), backgroundColor = Color::white(), contentColor = Color::white();
    bool enabled = true;
    bool changed = false;
    Matrix4x4 matrix = Matrix4x4::identity();
    int depth = 0;
    std::shared_ptr<GUISkin> skin;
    std::shared_ptr<GuiBackend> backend;
    std::vector<GuiDrawCommand> commands;
    std::string nextControlName;
    std::vector<std::pair<std::string, int>> namedControls;
    std::string focusRequest;
    std::string focusedName;
    TextEdit edit;
    LayoutTree layout;
    // Pointer bookkeeping for event generation.
    int primaryFinger = -1;
    bool mouseHeld[3] = {false, false, false};
    double lastClickTime = -10.0;
    Vector2 lastClickPosition;
    int lastClickCount = 0;
    bool reportedClips = false;
    // Dragging: where the press began (screen) and where a bar's thumb was grabbed.
    Vector2 pressScreen;
    float grabOffset = 0.0f;
    /// Scroll positions a view changed after its BeginScrollView (wheel), applied at the next one.
    std::vector<std::pair<int, Vector2>> pendingScroll;
    /// Last control id inside each scroll view in the previous pass, so a drag that starts on a
    /// child can turn into scrolling.
    std::vector<ScrollChildren> scrollChildren;
};

GuiContext& Context();

/// Ids for the next control of the pass.
int NextControlId();
/// A control id that also takes the name given by GUI::SetNextControlName.
int NamedControlId();
/// The current skin (never null).
const GUISkin& Skin();

/// Screen size in GUI space (before GUI::matrix).
Rect ScreenInGuiSpace();
/// Recomputes the event's mouse position for the current groups and matrix.
void RefreshMouse();
void PushClip(const Rect& localRect, Vector2 scrollOffset = {});
void PopClip();
/// True when the local point is inside the visible part of the current groups.
bool IsVisible(Vector2 localPoint);
/// True when the event's mouse lies in `localRect` and in the visible part of the groups.
bool MouseIn(const Rect& localRect);
/// A local rectangle on the screen (pixels, top-left origin).
Rect ToScreen(const Rect& localRect);
/// The visible part of the groups on the screen.
Rect VisibleOnScreen();

bool IsRepaint();
/// True while the current event should reach controls (enabled and not yet used).
bool InputAllowed();
/// Adds a draw command for the Repaint event, filling in colours, clip, depth and scale.
void Emit(GuiDrawCommand command);

/// Starts and ends one pass of OnGUI calls for `event`.
void BeginPass(const GUIEvent& event);
void EndPass();

}  // namespace engine::gui_internal

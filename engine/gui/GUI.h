#pragma once
// The immediate-mode GUI for developer tools: call these from OnGUI. Rectangles are GUI
// pixels with the origin at the top-left of the screen (or of the enclosing group or scroll
// view), mapped to the screen through GUI::matrix.
//
// Each frame OnGUI runs for Layout, for every input event (each preceded by another Layout)
// and for Repaint; controls react to input in the input passes and draw only in Repaint.
// Colour, enabled, matrix, depth and skin are back to their defaults at the start of each pass.

#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class GUISkin;
class GuiBackend;
class Texture;

/// How DrawTexture fits a texture into its rectangle.
enum class ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

class GUI {
public:
    static constexpr const char* LOG_TAG = "[GUI] ";

    // --- state ---
    /// Tint of everything drawn. [Usual: white]
    [[nodiscard]] static Color color();
    static void color(const Color& value);
    /// Tint of backgrounds, on top of color().
    [[nodiscard]] static Color backgroundColor();
    static void backgroundColor(const Color& value);
    /// Tint of texts and images, on top of color().
    [[nodiscard]] static Color contentColor();
    static void contentColor(const Color& value);
    /// False: controls are drawn dimmed and ignore input.
    [[nodiscard]] static bool enabled();
    static void enabled(bool value);
    /// True once a control changed its value during this pass.
    [[nodiscard]] static bool changed();
    static void changed(bool value);
    /// GUI space to screen space; translation and scale are honoured. [Usual: identity]
    [[nodiscard]] static Matrix4x4 matrix();
    static void matrix(const Matrix4x4& value);
    /// Drawing order between callers: higher depth is drawn further back.
    [[nodiscard]] static int depth();
    static void depth(int value);
    /// The active skin; setting null restores the built-in skin.
    [[nodiscard]] static std::shared_ptr<GUISkin> skin();
    static void skin(std::shared_ptr<GUISkin> value);

    // --- controls ---
    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& position, const GUIContent& content);
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// True in the pass where a press that began on the button is released over it.
    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// True in every Repaint while a press that began on the button is held over it.
    static bool RepeatButton(const Rect& position, const GUIContent& content);
    static bool RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// The new state: flipped by a click.
    static bool Toggle(const Rect& position, bool value, const GUIContent& content);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);
    /// One line of editable text; returns the edited text. `maxLength` < 0: no limit. [Units: bytes]
    static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
    /// Several lines of editable text (Return starts a line).
    static std::string TextArea(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
    /// The value in [leftValue, rightValue] the thumb was dragged to.
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue,
                                  const GUIStyle& slider, const GUIStyle& thumb);
    /// A scroll bar: `size` is the visible part of [topValue, bottomValue]; returns the new value.
    static float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue);
    static float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue,
                                   const GUIStyle& style);
    static float HorizontalScrollbar(const Rect& position, float value, float size, float leftValue, float rightValue);
    static float HorizontalScrollbar(const Rect& position, float value, float size, float leftValue, float rightValue,
                                     const GUIStyle& style);
    /// Draws `texture` (not owned; null draws nothing) tinted by color(). `imageAspect` > 0
    /// (width / height) lets ScaleToFit and ScaleAndCrop keep the picture's proportions.
    static void DrawTexture(const Rect& position, const Texture* texture, ScaleMode scaleMode = ScaleMode::StretchToFill,
                            bool alphaBlend = true, float imageAspect = 0.0f);

    // --- groups and scrolling ---
    /// Starts a group: later rectangles are relative to its corner and cut to it.
    static void BeginGroup(const Rect& position);
    static void BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void EndGroup();
    /// Starts a view of `viewRect` through `position` scrolled by `scrollPosition`; bars appear
    /// where the content is larger (or always, when asked). Returns the new scroll position
    /// (bar drags, content drags with the mouse or a finger, the wheel in EndScrollView).
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar,
                                   const GUIStyle& background);
    /// Ends the view; `handleScrollWheel` lets the wheel over it scroll.
    static void EndScrollView(bool handleScrollWheel = true);

    // --- focus ---
    /// Names the next control, for FocusControl and GetNameOfFocusedControl.
    static void SetNextControlName(std::string_view name);
    /// Gives keyboard focus to the control named `name` (at the end of the pass).
    static void FocusControl(std::string_view name);
    /// Name of the control with keyboard focus, empty when none or unnamed.
    [[nodiscard]] static std::string GetNameOfFocusedControl();

    // --- backend and frame ---
    /// Adds the GUI passes to the frame; the first GUI call adds them too.
    static void Install();
    /// Where the frame's drawing goes; null discards it (the default, as in headless runs).
    static void SetBackend(std::shared_ptr<GuiBackend> backend);
    [[nodiscard]] static std::shared_ptr<GuiBackend> backend();
};

}  // namespace engine

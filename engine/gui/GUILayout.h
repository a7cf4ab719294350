#pragma once
// Automatic layout on top of GUI: controls are stacked in vertical and horizontal groups
// inside areas (or the screen) and sized from their content and the options given. The
// Layout event measures; the other events get the same rectangles back, so OnGUI must make
// the same layout calls in every pass of a frame. How space is shared is described in
// engine/gui/GuiLayoutTree.h.

#include <initializer_list>
#include <string>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

namespace engine {

/// A size constraint for one layout call.
struct GUILayoutOption {
    enum class Type { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };
    Type type;
    float value;
};

using GUILayoutOptions = std::initializer_list<GUILayoutOption>;

class GUILayout {
public:
    /// A fixed width or height. [Units: px]
    static GUILayoutOption Width(float width) { return {GUILayoutOption::Type::Width, width}; }
    static GUILayoutOption Height(float height) { return {GUILayoutOption::Type::Height, height}; }
    static GUILayoutOption MinWidth(float width) { return {GUILayoutOption::Type::MinWidth, width}; }
    static GUILayoutOption MaxWidth(float width) { return {GUILayoutOption::Type::MaxWidth, width}; }
    static GUILayoutOption MinHeight(float height) { return {GUILayoutOption::Type::MinHeight, height}; }
    static GUILayoutOption MaxHeight(float height) { return {GUILayoutOption::Type::MaxHeight, height}; }
    /// Whether the control takes the spare space along x (or y).
    static GUILayoutOption ExpandWidth(bool expand) { return {GUILayoutOption::Type::ExpandWidth, expand ? 1.0f : 0.0f}; }
    static GUILayoutOption ExpandHeight(bool expand) { return {GUILayoutOption::Type::ExpandHeight, expand ? 1.0f : 0.0f}; }

    /// A layout root over `screenRect` (in the current group's space), also a GUI group.
    static void BeginArea(const Rect& screenRect);
    static void BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style);
    static void EndArea();

    static void BeginHorizontal(GUILayoutOptions options = {});
    static void BeginHorizontal(const GUIStyle& style, GUILayoutOptions options = {});
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions options = {});
    static void BeginVertical(const GUIStyle& style, GUILayoutOptions options = {});
    static void EndVertical();

    /// A scroll view taking the space it is given; its content stacks vertically and is as
    /// wide as the view unless it needs more. Returns the new scroll position.
    static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options = {});
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUILayoutOptions options = {});
    static void EndScrollView(bool handleScrollWheel = true);

    static void Label(const GUIContent& content, GUILayoutOptions options = {});
    static void Label(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options = {});
    static void Box(const GUIContent& content, GUILayoutOptions options = {});
    static void Box(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options = {});
    static bool Button(const GUIContent& content, GUILayoutOptions options = {});
    static bool Button(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options = {});
    static bool RepeatButton(const GUIContent& content, GUILayoutOptions options = {});
    static bool Toggle(bool value, const GUIContent& content, GUILayoutOptions options = {});
    static std::string TextField(const std::string& text, GUILayoutOptions options = {});
    static std::string TextField(const std::string& text, int maxLength, GUILayoutOptions options = {});
    static std::string TextField(const std::string& text, const GUIStyle& style, GUILayoutOptions options = {});
    static std::string TextArea(const std::string& text, GUILayoutOptions options = {});
    static float HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions options = {});

    /// A gap of `pixels` along the open group.
    static void Space(float pixels);
    /// A gap that takes the spare space along the open group.
    static void FlexibleSpace();

    /// Reserves room for `content` in `style`; the rectangle it got (a placeholder during Layout).
    static Rect GetRect(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options = {});
};

}  // namespace engine

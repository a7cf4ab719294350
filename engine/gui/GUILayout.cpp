/*
 * Turns layout calls into rectangles and hands them to the matching GUI control. While the layout
 * tree records, a call describes its size limits, stretch weights and spacing in a node; in the
 * other passes it sends a node holding only its kind and gets the rectangle back. Controls reserve
 * their place through GetRect, groups and scroll views through the tree's BeginGroup, and gaps
 * through Leaf directly. The tree lives in the shared GUI context, so begin and end calls must
 * pair up and nest.
 */
#include "engine/gui/GUILayout.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiContext.h"

namespace engine {

namespace {
using gui_internal::LayoutNode;
using Kind = LayoutNode::Kind;

// Flexible space outweighs controls that merely stretch, so it pushes them aside.
constexpr float kFlexibleWeight = 10000.0f;

gui_internal::LayoutTree& Tree() {
    GUI::Install();
    return gui_internal::Context().layout;
}

// Writes the caller's options over the limits already in the node. They apply in list order and
// the later one wins: {MinWidth(100), MaxWidth(80)} first lifts the minimum to 100, then pulls
// both limits to 80. Each case keeps the minimum at or below the maximum.
void Apply(LayoutNode& node, GUILayoutOptions options) {
    using T = GUILayoutOption::Type;
    for (const GUILayoutOption& o : options) {
        switch (o.type) {
            case T::Width:
                node.minWidth = node.maxWidth = o.value;
                node.fixedWidth = true;
                // A forced size takes no share of the spare space, unless an ExpandWidth later in
                // the list sets the weight again.
                node.stretchWidth = 0;
                break;
            case T::Height:
                node.minHeight = node.maxHeight = o.value;
                node.fixedHeight = true;
                node.stretchHeight = 0;
                break;
            case T::MinWidth:
                node.minWidth = o.value;
                // The maximum follows the minimum up: MinWidth(80) on a range of 50 to 60 gives 80
                // to 80.
                node.maxWidth = std::max(node.maxWidth, o.value);
                break;
            case T::MaxWidth:
                node.maxWidth = o.value;
                // The minimum follows the maximum down: MaxWidth(40) on a range of 50 to 60 gives
                // 40 to 40.
                node.minWidth = std::min(node.minWidth, o.value);
                break;
            case T::MinHeight:
                node.minHeight = o.value;
                node.maxHeight = std::max(node.maxHeight, o.value);
                break;
            case T::MaxHeight:
                node.maxHeight = o.value;
                node.minHeight = std::min(node.minHeight, o.value);
                break;
            case T::ExpandWidth: node.stretchWidth = o.value; break;
            case T::ExpandHeight: node.stretchHeight = o.value; break;
        }
    }
}

// Derives a control's node from its style and content. A size fixed by the style gets stretch
// weight 0 even when the style asks to stretch; otherwise a stretching axis weighs 1.
LayoutNode ControlSpec(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options) {
    LayoutNode node;
    node.kind = Kind::Control;
    style.CalcMinMaxWidth(content, node.minWidth, node.maxWidth);
    // This height is measured without wrapping, since the final width is not known yet.
    node.minHeight = node.maxHeight = style.CalcSize(content).y;
    node.fixedWidth = style.fixedWidth > 0;
    node.fixedHeight = style.fixedHeight > 0;
    node.stretchWidth = style.stretchWidth && !node.fixedWidth ? 1.0f : 0.0f;
    node.stretchHeight = style.stretchHeight && !node.fixedHeight ? 1.0f : 0.0f;
    node.margin = style.margin;
    // Wrapped text grows taller as it narrows, so the height is worked out again from the width.
    // The lambda holds its own copies of style and content, because callers often pass temporaries
    // that are gone by the time it runs.
    if (style.wordWrap && !node.fixedHeight)
        node.heightForWidth = [style, content](float width) { return style.CalcHeight(content, width); };
    // Last, so that the caller's options override what the style asked for.
    Apply(node, options);
    return node;
}

// Opens a horizontal or vertical group. Only padding and margin are read from the style; size
// limits come from the options.
void BeginLayoutGroup(Kind kind, const GUIStyle& style, GUILayoutOptions options) {
    auto& tree = Tree();
    LayoutNode node;
    node.kind = kind;
    if (tree.recording()) {
        node.padding = style.padding;
        node.margin = style.margin;
        Apply(node, options);
    }
    const Rect rect = tree.BeginGroup(node);
    // Drawn before the children, so the background lies beneath them. The test compares addresses:
    // only the shared none() style skips the draw, not a copy of it.
    if (&style != &GUIStyle::none()) style.Draw(rect, GUIContent::none(), false, false, false, false);
}

// Room a scrollbar takes across its length: the width of a vertical bar or the height of a
// horizontal one. A style without a fixed size counts as 12 pixels.
float Thickness(const GUIStyle& style, bool vertical) {
    const float fixed = vertical ? style.fixedWidth : style.fixedHeight;
    return fixed > 0 ? fixed : 12.0f;
}
}  // namespace

Rect GUILayout::GetRect(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options) {
    auto& tree = Tree();
    // Outside recording the sizes are already settled, so the costly text measuring in ControlSpec
    // is skipped.
    if (!tree.recording()) {
        LayoutNode node;
        node.kind = Kind::Control;
        return tree.Leaf(node);
    }
    return tree.Leaf(ControlSpec(content, style, options));
}

void GUILayout::BeginArea(const Rect& screenRect) { BeginArea(screenRect, GUIContent::none(), GUIStyle::none()); }

void GUILayout::BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style) {
    auto& tree = Tree();
    // The GUI group comes first and moves the origin to the corner of screenRect. The layout area
    // therefore starts at 0,0: an area at (50, 20) sized 200 by 100 is laid out as (0, 0, 200,
    // 100).
    GUI::BeginGroup(screenRect, content, style);
    tree.BeginArea({0, 0, screenRect.width, screenRect.height});
}

void GUILayout::EndArea() {
    Tree().EndArea();
    GUI::EndGroup();
}

void GUILayout::BeginHorizontal(GUILayoutOptions options) { BeginLayoutGroup(Kind::Horizontal, GUIStyle::none(), options); }
void GUILayout::BeginHorizontal(const GUIStyle& style, GUILayoutOptions options) { BeginLayoutGroup(Kind::Horizontal, style, options); }
void GUILayout::EndHorizontal() { Tree().EndGroup(); }
void GUILayout::BeginVertical(GUILayoutOptions options) { BeginLayoutGroup(Kind::Vertical, GUIStyle::none(), options); }
void GUILayout::BeginVertical(const GUIStyle& style, GUILayoutOptions options) { BeginLayoutGroup(Kind::Vertical, style, options); }
void GUILayout::EndVertical() { Tree().EndGroup(); }

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options) {
    return BeginScrollView(scrollPosition, false, false, options);
}

// Reserves the view in the layout tree, then lets GUI scroll it. The bar sizes go into the node so
// that the tree can account for the room the bars take.
Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUILayoutOptions options) {
    auto& tree = Tree();
    const GUISkin& skin = gui_internal::Skin();
    LayoutNode node;
    node.kind = Kind::ScrollView;
    if (tree.recording()) {
        // Takes spare space on both axes by default; Apply runs afterwards, so Width or
        // ExpandHeight(false) can still undo it.
        node.stretchWidth = node.stretchHeight = 1;
        node.barWidth = Thickness(skin.verticalScrollbar, true);
        node.barHeight = Thickness(skin.horizontalScrollbar, false);
        node.alwaysHorizontal = alwaysShowHorizontal;
        node.alwaysVertical = alwaysShowVertical;
        Apply(node, options);
    }
    // The tree reports two rectangles: the visible view as the return value and the scrolled
    // content through this one.
    Rect content;
    const Rect rect = tree.BeginGroup(node, &content);
    return GUI::BeginScrollView(rect, scrollPosition, content, alwaysShowHorizontal, alwaysShowVertical);
}

void GUILayout::EndScrollView(bool handleScrollWheel) {
    Tree().EndGroup();
    GUI::EndScrollView(handleScrollWheel);
}

void GUILayout::Label(const GUIContent& content, GUILayoutOptions options) { Label(content, gui_internal::Skin().label, options); }

// GetRect runs in the Layout pass too, so the GUI control is then called with a placeholder
// rectangle. The other controls below work the same way.
void GUILayout::Label(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options) {
    GUI::Label(GetRect(content, style, options), content, style);
}

void GUILayout::Box(const GUIContent& content, GUILayoutOptions options) { Box(content, gui_internal::Skin().box, options); }

void GUILayout::Box(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options) {
    GUI::Box(GetRect(content, style, options), content, style);
}

bool GUILayout::Button(const GUIContent& content, GUILayoutOptions options) { return Button(content, gui_internal::Skin().button, options); }

bool GUILayout::Button(const GUIContent& content, const GUIStyle& style, GUILayoutOptions options) {
    return GUI::Button(GetRect(content, style, options), content, style);
}

bool GUILayout::RepeatButton(const GUIContent& content, GUILayoutOptions options) {
    const GUIStyle& style = gui_internal::Skin().button;
    return GUI::RepeatButton(GetRect(content, style, options), content, style);
}

bool GUILayout::Toggle(bool value, const GUIContent& content, GUILayoutOptions options) {
    const GUIStyle& style = gui_internal::Skin().toggle;
    return GUI::Toggle(GetRect(content, style, options), value, content, style);
}

std::string GUILayout::TextField(const std::string& text, GUILayoutOptions options) { return TextField(text, -1, options); }

// Room is measured from the text passed in, so an edit made during this call affects the size only
// once the caller passes the new text back.
std::string GUILayout::TextField(const std::string& text, int maxLength, GUILayoutOptions options) {
    const GUIStyle& style = gui_internal::Skin().textField;
    return GUI::TextField(GetRect(GUIContent(text), style, options), text, maxLength, style);
}

std::string GUILayout::TextField(const std::string& text, const GUIStyle& style, GUILayoutOptions options) {
    return GUI::TextField(GetRect(GUIContent(text), style, options), text, -1, style);
}

std::string GUILayout::TextArea(const std::string& text, GUILayoutOptions options) {
    const GUIStyle& style = gui_internal::Skin().textArea;
    return GUI::TextArea(GetRect(GUIContent(text), style, options), text, -1, style);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions options) {
    const GUISkin& skin = gui_internal::Skin();
    // Measured with empty content, so the size rests on the slider style and the options; the
    // built-in skin fixes the height at 12.
    return GUI::HorizontalSlider(GetRect(GUIContent::none(), skin.horizontalSlider, options), value, leftValue, rightValue,
                                 skin.horizontalSlider, skin.horizontalSliderThumb);
}

// The gap runs along the open group's axis: Space(10) in a horizontal group sets minimum and
// maximum width to 10 and leaves the height limits alone.
void GUILayout::Space(float pixels) {
    auto& tree = Tree();
    LayoutNode node;
    node.kind = Kind::Space;
    if (tree.recording()) {
        const bool horizontal = tree.openIsHorizontal();
        (horizontal ? node.minWidth : node.minHeight) = pixels;
        (horizontal ? node.maxWidth : node.maxHeight) = pixels;
    }
    tree.Leaf(node);
}

void GUILayout::FlexibleSpace() {
    auto& tree = Tree();
    LayoutNode node;
    node.kind = Kind::Flexible;
    // Weight goes only on the group's own axis; 10000 stands against the 1 of a stretching
    // control.
    if (tree.recording()) (tree.openIsHorizontal() ? node.stretchWidth : node.stretchHeight) = kFlexibleWeight;
    tree.Leaf(node);
}

}  // namespace engine

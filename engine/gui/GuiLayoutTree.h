#pragma once
// Engine-internal: the automatic layout behind GUILayout. The Layout event records every
// layout call as a node; each root (an area, or the screen for calls outside any area) is
// then measured and placed. The events that follow replay the same calls in the same order
// and get the placed rectangles back.
//
// Placement: children of a group are inset by their margins, and where two margins meet the
// larger counts. Along a group's axis each child gets its minimum, the space left is shared
// towards the children's maximum sizes, and what is left after that goes to the children
// that stretch (flexible space outweighs other stretching children). Across the axis a
// stretching child fills the group; others keep their size within [min, max].

#include <functional>
#include <vector>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

namespace engine::gui_internal {

struct LayoutNode {
    enum class Kind { Control, Space, Flexible, Horizontal, Vertical, ScrollView, Area };
    Kind kind = Kind::Control;
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    /// Stretch weights; 0 does not stretch.
    float stretchWidth = 0, stretchHeight = 0;
    /// Set by Width()/Height(): the size is fixed.
    bool fixedWidth = false, fixedHeight = false;
    RectOffset margin, padding;
    /// Height at a given width, for wrapped text; empty: minHeight.
    std::function<float(float)> heightForWidth;
    /// Placed rectangle, in the space of the nearest area or scroll content.
    Rect rect;
    std::vector<int> children;
    /// Scroll views: content size and which bars show. Bar thickness in pixels.
    Vector2 contentSize;
    float barWidth = 0, barHeight = 0;
    bool alwaysHorizontal = false, alwaysVertical = false;
};

class LayoutTree {
public:
    static constexpr const char* LOG_TAG = "[GUILayout] ";

    /// Starts a pass; `recording` is true for the Layout event. `screen` is the implicit root.
    void BeginPass(bool recording, const Rect& screen);
    /// Closes what is open; in the Layout event, places every root.
    void EndPass();
    [[nodiscard]] bool recording() const { return _recording; }

    /// A leaf (control, space, flexible space) in the open group; its rectangle.
    Rect Leaf(const LayoutNode& spec);
    /// A horizontal, vertical or scroll group in the open group; its rectangle. For scroll
    /// groups `content` receives the content rectangle.
    Rect BeginGroup(const LayoutNode& spec, Rect* content = nullptr);
    void EndGroup();
    /// A root placed at `rect` (already the local space of its GUI group).
    void BeginArea(const Rect& rect);
    void EndArea();
    /// True when the open group is horizontal (leaves stretch along x).
    [[nodiscard]] bool openIsHorizontal() const;

private:
    struct Open {
        int node;
        std::size_t cursor;
        bool implicit;
    };

    int Append(const LayoutNode& spec);
    int NextChild(LayoutNode::Kind kind);
    void EnsureRoot();
    void Place(int root);
    void Mismatch();

    void CalcWidth(int index);
    void SetHorizontal(int index, float x, float width);
    void CalcHeight(int index);
    void SetVertical(int index, float y, float height);
    void LayOutScrollContent(LayoutNode& view);

    bool _recording = false;
    Rect _screen;
    std::vector<LayoutNode> _nodes;
    std::vector<int> _roots;
    std::size_t _rootCursor = 0;
    std::vector<Open> _open;
    bool _reported = false;
    bool _broken = false;
};

}  // namespace engine::gui_internal

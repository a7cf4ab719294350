/*
 * Records a tree of layout nodes in one pass, then hands the placed rectangles back when later
 * passes repeat the same calls in the same order. BeginPass sets the mode; leaves, groups and
 * areas then either append to _nodes or step the cursors on the _open stack, and EndPass closes
 * what is still open and, after recording, places the roots. Widths are settled before heights,
 * because wrapped text gets its height from its width. Nodes refer to each other by index, so the
 * links survive when the vector grows. A scroll view is measured like a leaf and lays out its own
 * children once its rectangle is known.
 */
#include "engine/gui/GuiLayoutTree.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::gui_internal {

namespace {
using Kind = LayoutNode::Kind;

// Axis 0 is x (widths), 1 is y (heights).
float& Min(LayoutNode& n, int axis) { return axis == 0 ? n.minWidth : n.minHeight; }
float& Max(LayoutNode& n, int axis) { return axis == 0 ? n.maxWidth : n.maxHeight; }
float Stretch(const LayoutNode& n, int axis) { return axis == 0 ? n.stretchWidth : n.stretchHeight; }
bool Fixed(const LayoutNode& n, int axis) { return axis == 0 ? n.fixedWidth : n.fixedHeight; }
float MarginStart(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.margin.left : n.margin.top); }
float MarginEnd(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.margin.right : n.margin.bottom); }
float PadStart(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.padding.left : n.padding.top); }
float PadEnd(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.padding.right : n.padding.bottom); }

// ScrollView is not a group here: its children do not add to its size, and LayOutScrollContent
// places them in their own space.
bool IsGroup(Kind kind) { return kind == Kind::Horizontal || kind == Kind::Vertical || kind == Kind::Area; }
// Only Horizontal runs along x; areas and vertical groups both stack along y. For an Area and axis
// 1 the test is false == false, so true.
bool AlongAxis(const LayoutNode& group, int axis) { return (group.kind == Kind::Horizontal) == (axis == 0); }

void SetSpan(Rect& rect, int axis, float pos, float size) {
    if (axis == 0) {
        rect.x = pos;
        rect.width = size;
    } else {
        rect.y = pos;
        rect.height = size;
    }
}

// Margins between and around children along the axis; where two meet the larger counts.
float Gaps(const std::vector<LayoutNode>& nodes, const std::vector<int>& children, int axis) {
    // front() and back() below need at least one child.
    if (children.empty()) return 0.0f;
    // With start/end margins of 4/4 and then 10/2 the sum is 4 + 2 for the outer ends plus max(4,
    // 10) between them, 16 in all.
    float total = MarginStart(nodes[static_cast<std::size_t>(children.front())], axis) +
                  MarginEnd(nodes[static_cast<std::size_t>(children.back())], axis);
    for (std::size_t i = 1; i < children.size(); ++i)
        total += std::max(MarginEnd(nodes[static_cast<std::size_t>(children[i - 1])], axis),
                          MarginStart(nodes[static_cast<std::size_t>(children[i])], axis));
    return total;
}

// Sizes along the axis for children that share `avail`.
std::vector<float> Distribute(std::vector<LayoutNode>& nodes, const std::vector<int>& children, int axis, float avail) {
    float sumMin = 0, sumMax = 0, sumStretch = 0;
    for (int c : children) {
        LayoutNode& n = nodes[static_cast<std::size_t>(c)];
        sumMin += Min(n, axis);
        sumMax += Max(n, axis);
        sumStretch += Stretch(n, axis);
    }
    std::vector<float> sizes;
    // t is how far each child moves from its minimum to its maximum. Minimums 50 and 50, maximums
    // 100 and 150 and 175 available give t = 75 / 150 = 0.5, so sizes 75 and 100. Below the
    // minimum sum t stays 0 and the children overflow; equal sums skip the division by zero.
    const float t = sumMax > sumMin ? std::clamp((avail - sumMin) / (sumMax - sumMin), 0.0f, 1.0f) : 1.0f;
    // Only what is left beyond all the maximums goes to stretching children, by weight: 50 left
    // with weights 1 and 4 becomes 10 and 40.
    const float extra = std::max(0.0f, avail - sumMax);
    for (int c : children) {
        LayoutNode& n = nodes[static_cast<std::size_t>(c)];
        float size = Min(n, axis) + (Max(n, axis) - Min(n, axis)) * t;
        if (avail > sumMin && sumStretch > 0) size += extra * Stretch(n, axis) / sumStretch;
        sizes.push_back(size);
    }
    return sizes;
}
}  // namespace

void LayoutTree::BeginPass(bool recording, const Rect& screen) {
    _recording = recording;
    _screen = screen;
    _open.clear();
    _rootCursor = 0;
    _broken = false;
    // Replay passes keep the nodes and roots, as these hold the placed rectangles. _reported is
    // also kept, so one recording and its replays log at most one mismatch, while _broken starts
    // afresh in each pass.
    if (recording) {
        _nodes.clear();
        _roots.clear();
        _reported = false;
    }
}

void LayoutTree::EndPass() {
    while (!_open.empty()) {
        const bool implicit = _open.back().implicit;
        _open.pop_back();
        // An implicit root has no closing call, so finding it open here is normal; anything else
        // is a missing end call.
        if (!implicit) {
            if (!_reported) Log::Error(std::string(LOG_TAG) + "EndPass: A layout group or area was not ended");
            _reported = true;
        }
    }
    if (!_recording) return;
    for (int root : _roots) Place(root);
}

int LayoutTree::Append(const LayoutNode& spec) {
    // Must come first: it may push a root node, and both the new index and the parent lookup below
    // depend on that having happened.
    EnsureRoot();
    _nodes.push_back(spec);
    const int index = static_cast<int>(_nodes.size()) - 1;
    // The parent is looked up after push_back, which may have moved the storage.
    _nodes[static_cast<std::size_t>(_open.back().node)].children.push_back(index);
    return index;
}

void LayoutTree::Mismatch() {
    // Stays set for the rest of the pass, so NextChild refuses all further calls instead of
    // handing out rectangles that belong to other controls.
    _broken = true;
    if (_reported) return;
    _reported = true;
    Log::Error(std::string(LOG_TAG) + "GetRect: The controls differ between the Layout event and this event");
}

// The next child of the open group, checked against the call; -1 when the passes differ.
int LayoutTree::NextChild(Kind kind) {
    EnsureRoot();
    if (_broken) return -1;
    Open& open = _open.back();
    const auto& children = _nodes[static_cast<std::size_t>(open.node)].children;
    // Only the kind is compared. A different control of the same kind passes and gets the
    // rectangle recorded at this position. The cursor moves on only after a match.
    if (open.cursor >= children.size() || _nodes[static_cast<std::size_t>(children[open.cursor])].kind != kind) {
        Mismatch();
        return -1;
    }
    return children[open.cursor++];
}

void LayoutTree::EnsureRoot() {
    // Once opened, the implicit root stays at the bottom of the stack until EndPass, so calls made
    // before and after an area in the same pass share it.
    if (!_open.empty()) return;
    if (_recording) {
        LayoutNode root;
        root.kind = Kind::Area;
        root.rect = _screen;
        _nodes.push_back(root);
        _roots.push_back(static_cast<int>(_nodes.size()) - 1);
        _open.push_back({_roots.back(), 0, true});
        return;
    }
    // Replay: the implicit root is the next root the Layout event made.
    const int root = _rootCursor < _roots.size() ? _roots[_rootCursor++] : -1;
    if (root < 0) {
        Mismatch();
        _nodes.push_back(LayoutNode{});  // a blank root keeps the calls harmless
        _nodes.back().kind = Kind::Area;
        _roots.push_back(static_cast<int>(_nodes.size()) - 1);
        _open.push_back({_roots.back(), 0, true});
        return;
    }
    _open.push_back({root, 0, true});
}

Rect LayoutTree::Leaf(const LayoutNode& spec) {
    if (_recording) {
        Append(spec);
        // Nothing is placed while recording, so callers get a 1 by 1 placeholder; the real
        // rectangle comes with the replay. After a mismatch the replay returns an empty one.
        return {0, 0, 1, 1};
    }
    const int index = NextChild(spec.kind);
    return index < 0 ? Rect{} : _nodes[static_cast<std::size_t>(index)].rect;
}

Rect LayoutTree::BeginGroup(const LayoutNode& spec, Rect* content) {
    if (_recording) {
        const int index = Append(spec);
        _open.push_back({index, 0, false});
        if (content) *content = {0, 0, 1, 1};
        return {0, 0, 1, 1};
    }
    const int index = NextChild(spec.kind);
    if (index < 0) {
        // The node is linked to no parent, but it gives the _open entry a valid index for
        // openIsHorizontal and EndArea to read.
        _nodes.push_back(spec);  // a stand-in so EndGroup stays balanced
        _open.push_back({static_cast<int>(_nodes.size()) - 1, 0, false});
        if (content) *content = {};
        return {};
    }
    _open.push_back({index, 0, false});
    const LayoutNode& node = _nodes[static_cast<std::size_t>(index)];
    // Starts at the origin because scroll content is placed in its own space. Only scroll views
    // get a contentSize from placement.
    if (content) *content = {0, 0, node.contentSize.x, node.contentSize.y};
    return node.rect;
}

void LayoutTree::EndGroup() {
    // The implicit root is not the caller's to close; popping it would make the next call open
    // another root.
    if (_open.empty() || _open.back().implicit) {
        Log::Error(std::string(LOG_TAG) + "EndGroup: No layout group is open");
        return;
    }
    _open.pop_back();
}

void LayoutTree::BeginArea(const Rect& rect) {
    if (_recording) {
        // An area becomes a root of its own and is not added to the open group's children, so it
        // takes no room there.
        LayoutNode root;
        root.kind = Kind::Area;
        root.rect = rect;
        _nodes.push_back(root);
        _roots.push_back(static_cast<int>(_nodes.size()) - 1);
        _open.push_back({_roots.back(), 0, false});
        return;
    }
    int root = _rootCursor < _roots.size() ? _roots[_rootCursor++] : -1;
    if (root < 0 || _nodes[static_cast<std::size_t>(root)].kind != Kind::Area) {
        Mismatch();
        _nodes.push_back(LayoutNode{});
        _nodes.back().kind = Kind::Area;
        root = static_cast<int>(_nodes.size()) - 1;
    }
    // The replayed rect replaces the stored one, but the children keep the places worked out from
    // the recorded one, since only a recording pass places roots.
    _nodes[static_cast<std::size_t>(root)].rect = rect;
    _open.push_back({root, 0, false});
}

void LayoutTree::EndArea() {
    // A group still open inside the area is on top of the stack, so this reports an error and the
    // area stays open until EndPass.
    if (_open.empty() || _nodes[static_cast<std::size_t>(_open.back().node)].kind != Kind::Area || _open.back().implicit) {
        Log::Error(std::string(LOG_TAG) + "EndArea: No area is open");
        return;
    }
    _open.pop_back();
}

bool LayoutTree::openIsHorizontal() const {
    return !_open.empty() && _nodes[static_cast<std::size_t>(_open.back().node)].kind == Kind::Horizontal;
}

// The root keeps the rectangle it was given. Its measured size is not used to grow it, so content
// with larger minimums runs past its edge.
void LayoutTree::Place(int root) {
    const Rect area = _nodes[static_cast<std::size_t>(root)].rect;
    CalcWidth(root);
    SetHorizontal(root, area.x, area.width);
    CalcHeight(root);
    SetVertical(root, area.y, area.height);
}

// Works from the leaves up; leaves and scroll views keep the sizes of their spec. Two children
// with minimums 40 and 60, margins of 4 all round and group padding 5 + 5 give a horizontal group
// 10 + 100 + 12 = 122, and a vertical one 10 + 68 = 78.
void LayoutTree::CalcWidth(int index) {
    LayoutNode& node = _nodes[static_cast<std::size_t>(index)];
    if (!IsGroup(node.kind)) return;
    const std::vector<int> children = node.children;
    for (int c : children) CalcWidth(c);
    LayoutNode& group = _nodes[static_cast<std::size_t>(index)];
    float minSum = 0, maxSum = 0, minTop = 0, maxTop = 0;
    for (int c : children) {
        LayoutNode& child = _nodes[static_cast<std::size_t>(c)];
        minSum += child.minWidth;
        maxSum += child.maxWidth;
        const float margins = static_cast<float>(child.margin.horizontal());
        minTop = std::max(minTop, child.minWidth + margins);
        maxTop = std::max(maxTop, child.maxWidth + margins);
        // A group with a stretching child stretches too, with weight 1 whatever the child's weight
        // is, unless it already has a weight of its own.
        if (child.stretchWidth > 0 && group.stretchWidth == 0) group.stretchWidth = 1;
    }
    if (group.fixedWidth) return;
    const float pad = static_cast<float>(group.padding.horizontal());
    const bool along = AlongAxis(group, 0);
    const float gaps = along ? Gaps(_nodes, children, 0) : 0.0f;
    // Assigned and not added to, so measuring the same group again, as the scroll view rounds do,
    // gives the same result.
    group.minWidth = pad + (along ? minSum + gaps : minTop);
    group.maxWidth = pad + (along ? maxSum + gaps : maxTop);
}

void LayoutTree::CalcHeight(int index) {
    LayoutNode& node = _nodes[static_cast<std::size_t>(index)];
    // Reads rect.width, so SetHorizontal must have run for this node. Setting minimum and maximum
    // alike holds the control to the height its text needs.
    if (node.kind == Kind::Control && node.heightForWidth && !node.fixedHeight) {
        node.minHeight = node.maxHeight = node.heightForWidth(node.rect.width);
        return;
    }
    if (!IsGroup(node.kind)) return;
    const std::vector<int> children = node.children;
    for (int c : children) CalcHeight(c);
    LayoutNode& group = _nodes[static_cast<std::size_t>(index)];
    float minSum = 0, maxSum = 0, minTop = 0, maxTop = 0;
    for (int c : children) {
        LayoutNode& child = _nodes[static_cast<std::size_t>(c)];
        minSum += child.minHeight;
        maxSum += child.maxHeight;
        const float margins = static_cast<float>(child.margin.vertical());
        minTop = std::max(minTop, child.minHeight + margins);
        maxTop = std::max(maxTop, child.maxHeight + margins);
        if (child.stretchHeight > 0 && group.stretchHeight == 0) group.stretchHeight = 1;
    }
    if (group.fixedHeight) return;
    const float pad = static_cast<float>(group.padding.vertical());
    const bool along = AlongAxis(group, 1);
    const float gaps = along ? Gaps(_nodes, children, 1) : 0.0f;
    group.minHeight = pad + (along ? minSum + gaps : minTop);
    group.maxHeight = pad + (along ? maxSum + gaps : maxTop);
}

// Places the children of `index` (a group, or a scroll view's content) inside [pos, pos+size).
static void PlaceChildren(std::vector<LayoutNode>& nodes, int index, int axis, float pos, float size, bool along,
                          const std::function<void(int, float, float)>& set) {
    const LayoutNode& group = nodes[static_cast<std::size_t>(index)];
    const std::vector<int> children = group.children;
    const float start = pos + PadStart(group, axis);
    // Can be negative when the padding is larger than the group; the minimum sizes still hold for
    // children that do not stretch.
    const float inner = size - PadStart(group, axis) - PadEnd(group, axis);
    if (!along) {
        for (int c : children) {
            LayoutNode& child = nodes[static_cast<std::size_t>(c)];
            const float avail = inner - MarginStart(child, axis) - MarginEnd(child, axis);
            // With 200 available, a child of 50 to 120 gets 120; with 30 available it gets 50 and
            // overflows. The inner max keeps the upper bound from falling below the lower one,
            // which std::clamp requires.
            const float s = Stretch(child, axis) > 0 && !Fixed(child, axis) ? avail : std::clamp(avail, Min(child, axis), std::max(Min(child, axis), Max(child, axis)));
            set(c, start + MarginStart(child, axis), s);
        }
        return;
    }
    // The gaps are taken off before sharing, and the cursor below puts them back one at a time;
    // the last child's end margin stays as empty space.
    const std::vector<float> sizes = Distribute(nodes, children, axis, inner - Gaps(nodes, children, axis));
    float cursor = start;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const LayoutNode& child = nodes[static_cast<std::size_t>(children[i])];
        cursor += i == 0 ? MarginStart(child, axis)
                         : std::max(MarginEnd(nodes[static_cast<std::size_t>(children[i - 1])], axis), MarginStart(child, axis));
        set(children[i], cursor, sizes[i]);
        cursor += sizes[i];
    }
}

void LayoutTree::SetHorizontal(int index, float x, float width) {
    LayoutNode& node = _nodes[static_cast<std::size_t>(index)];
    SetSpan(node.rect, 0, x, width);
    // A scroll view stops here, as its content also needs the height, which is known only in
    // SetVertical.
    if (!IsGroup(node.kind)) return;
    PlaceChildren(_nodes, index, 0, x, width, AlongAxis(node, 0), [this](int c, float p, float s) { SetHorizontal(c, p, s); });
}

void LayoutTree::SetVertical(int index, float y, float height) {
    LayoutNode& node = _nodes[static_cast<std::size_t>(index)];
    SetSpan(node.rect, 1, y, height);
    if (node.kind == Kind::ScrollView) {
        LayOutScrollContent(node);
        return;
    }
    if (!IsGroup(node.kind)) return;
    PlaceChildren(_nodes, index, 1, y, height, AlongAxis(node, 1), [this](int c, float p, float s) { SetVertical(c, p, s); });
}

// A scroll view's children stack vertically in content space from (0, 0). Bars take room
// from the view, which can make the other bar necessary, hence the second round.
void LayoutTree::LayOutScrollContent(LayoutNode& viewRef) {
    // The index is found by pointer distance, so viewRef must be an element of _nodes and not a
    // copy.
    const int index = static_cast<int>(&viewRef - _nodes.data());
    const std::vector<int> children = viewRef.children;
    bool needH = viewRef.alwaysHorizontal, needV = viewRef.alwaysVertical;
    float contentW = 0, contentH = 0;
    // Take a 100 by 100 view, bars of 12 and content 95 wide and 150 high. Round one adds the
    // vertical bar, round two finds 95 wider than 88 and adds the horizontal one, and round three
    // confirms both. The limit ends the loop even if the answers keep changing.
    for (int round = 0; round < 3; ++round) {
        const LayoutNode& view = _nodes[static_cast<std::size_t>(index)];
        const float innerW = view.rect.width - (needV ? view.barWidth : 0.0f);
        const float innerH = view.rect.height - (needH ? view.barHeight : 0.0f);
        float minW = 0;
        for (int c : children) {
            CalcWidth(c);
            const LayoutNode& child = _nodes[static_cast<std::size_t>(c)];
            minW = std::max(minW, child.minWidth + static_cast<float>(child.margin.horizontal()));
        }
        // Never narrower than the view, so stretching children fill it.
        contentW = std::max(innerW, minW);
        PlaceChildren(_nodes, index, 0, 0, contentW, false, [this](int c, float p, float s) { SetHorizontal(c, p, s); });
        // Runs after the widths of this round are set; a new bar narrows the text and can make it
        // taller.
        for (int c : children) CalcHeight(c);
        contentH = Gaps(_nodes, children, 1);
        for (int c : children) contentH += _nodes[static_cast<std::size_t>(c)].minHeight;
        // Half a pixel of tolerance keeps rounding errors from bringing up a bar.
        const bool nextH = view.alwaysHorizontal || contentW > innerW + 0.5f;
        const bool nextV = view.alwaysVertical || contentH > innerH + 0.5f;
        if (nextH == needH && nextV == needV) break;
        needH = nextH;
        needV = nextV;
    }
    // The height passed is just the minimums plus gaps, so children that stretch vertically find
    // no extra space here.
    PlaceChildren(_nodes, index, 1, 0, contentH, true, [this](int c, float p, float s) { SetVertical(c, p, s); });
    _nodes[static_cast<std::size_t>(index)].contentSize = {contentW, contentH};
}

}  // namespace engine::gui_internal

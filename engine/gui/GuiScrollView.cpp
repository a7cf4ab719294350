// Sliders, scroll bars and scroll views. A press on a bar's track jumps the thumb there and
// drags it; a press on the thumb drags it from where it was grabbed. A scroll view also
// scrolls with the wheel and with a drag on its content, including a drag that starts on a
// control inside it once it has moved a few pixels (the control then gets no click).

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiContext.h"

namespace engine {

namespace {
using gui_internal::Context;
using gui_internal::GuiContext;

constexpr float kMinThumb = 10.0f;
// A wheel notch arrives as 3 lines, so it scrolls 30 pixels.
constexpr float kWheelPixels = 10.0f;  // per wheel line
constexpr float kDragStartPixels = 8.0f;
constexpr float kDefaultBar = 12.0f;

float Along(Vector2 v, bool vertical) { return vertical ? v.y : v.x; }

// Drags a thumb of `thumbLength` along a track; returns the new track fraction in [0, 1].
float DragThumb(GuiContext& c, int id, const Rect& track, bool vertical, float thumbLength, float fraction, bool& moved) {
    GUIEvent& e = c.event;
    const float start = vertical ? track.y : track.x;
    const float length = (vertical ? track.height : track.width) - thumbLength;
    const float thumbStart = start + fraction * std::max(0.0f, length);
    const float mouse = Along(e.mousePosition, vertical);
    // On a track starting at 100, 200 long with a thumb of 40, the thumb can travel 160. A press
    // at 250 off the thumb has a grab offset of 20, so the fraction is (250 - 20 - 100) / 160 =
    // 0.8125. A thumb that fills the track cannot travel, so `moved` stays false and the caller
    // keeps its value.
    auto follow = [&] {
        if (length <= 0) return fraction;
        moved = true;
        return std::clamp((mouse - c.grabOffset - start) / length, 0.0f, 1.0f);
    };
    switch (e.type) {
        case EventType::MouseDown:
            if (e.button != 0 || !gui_internal::InputAllowed() || !gui_internal::MouseIn(track)) break;
            c.hotControl = id;
            // On the thumb it is held where grabbed; on the track the thumb centres on the press.
            c.grabOffset = mouse >= thumbStart && mouse <= thumbStart + thumbLength ? mouse - thumbStart : thumbLength * 0.5f;
            e.Use();
            return follow();
        case EventType::MouseDrag:
            // Ownership is tested and not the mouse position, so a drag goes on when the pointer
            // leaves the track.
            if (c.hotControl != id) break;
            e.Use();
            return follow();
        case EventType::MouseUp:
            if (c.hotControl != id) break;
            c.hotControl = 0;
            e.Use();
            break;
        default: break;
    }
    return fraction;
}

// Uses the same travel as DragThumb, so the thumb is drawn where presses find it.
Rect ThumbRect(const Rect& track, bool vertical, float thumbLength, float fraction) {
    const float length = (vertical ? track.height : track.width) - thumbLength;
    const float offset = fraction * std::max(0.0f, length);
    return vertical ? Rect{track.x, track.y + offset, track.width, thumbLength} : Rect{track.x + offset, track.y, thumbLength, track.height};
}

float Scrollbar(const Rect& position, float value, float size, float top, float bottom, const GUIStyle& style,
                const GUIStyle& thumbStyle, bool vertical) {
    GUI::Install();
    GuiContext& c = Context();
    // Taken in every pass, whatever the event, so that ids stay the same between passes.
    const int id = gui_internal::NextControlId();
    const float range = bottom - top;
    // With a range of 0 to 1000, a size of 200 and a track of 100, the thumb is 20 long and the
    // value travels 800; a value of 400 sits at fraction 0.5.
    const float travel = std::max(0.0f, range - size);
    const float trackLength = vertical ? position.height : position.width;
    // The lower bound is cut to the track length, as std::clamp needs ordered bounds on tracks
    // shorter than kMinThumb.
    const float thumb = range > 0 ? std::clamp(trackLength * size / range, std::min(kMinThumb, trackLength), trackLength) : trackLength;
    const float fraction = travel > 0 ? std::clamp((value - top) / travel, 0.0f, 1.0f) : 0.0f;
    bool moved = false;
    const float next = DragThumb(c, id, position, vertical, thumb, fraction, moved);
    if (gui_internal::IsRepaint()) {
        style.Draw(position, GUIContent::none(), id);
        thumbStyle.Draw(ThumbRect(position, vertical, thumb, fraction), GUIContent::none(), id);
    }
    // Without a drag the value goes back exactly as it came, even if it lies outside the range.
    if (!moved) return value;
    c.changed = true;
    return top + next * travel;
}

float BarThickness(const GUIStyle& style, bool vertical) {
    const float fixed = vertical ? style.fixedWidth : style.fixedHeight;
    return fixed > 0 ? fixed : kDefaultBar;
}

// EndScrollView works out wheel scrolling after BeginScrollView has already returned, so the new
// position waits here for the next call with the same id. It is erased once read, so it applies
// once.
Vector2 TakePending(GuiContext& c, int id, Vector2 scroll) {
    auto it = std::find_if(c.pendingScroll.begin(), c.pendingScroll.end(), [id](const auto& p) { return p.first == id; });
    if (it == c.pendingScroll.end()) return scroll;
    scroll = it->second;
    c.pendingScroll.erase(it);
    return scroll;
}

// The id range of controls inside view `id` as the previous pass saw them.
bool IsChildOf(const GuiContext& c, int id, int control) {
    // Both ends count. A view without controls stores a last id one below its first, so nothing
    // matches.
    for (const auto& entry : c.scrollChildren)
        if (entry.view == id) return control >= entry.first && control <= entry.last;
    return false;
}

void RememberChildren(GuiContext& c, int id, int first, int last) {
    for (auto& entry : c.scrollChildren)
        if (entry.view == id) {
            entry.first = first;
            entry.last = last;
            return;
        }
    c.scrollChildren.push_back({id, first, last});
}

// With content 500 high in a view of 200, y stays within 0 to 300. Content smaller than the view
// is held at 0.
Vector2 Clamp(Vector2 scroll, const Rect& viewRect, const Rect& inner) {
    return {std::clamp(scroll.x, 0.0f, std::max(0.0f, viewRect.width - inner.width)),
            std::clamp(scroll.y, 0.0f, std::max(0.0f, viewRect.height - inner.height))};
}

// Content drags: the view takes the mouse when a press inside it was left to it, or when a
// press on a child has moved far enough to be a drag.
Vector2 DragContent(GuiContext& c, int id, const Rect& inner, const Rect& viewRect, Vector2 scroll) {
    GUIEvent& e = c.event;
    // Kept in screen coordinates, so the distance test does not depend on clips or on the GUI
    // matrix.
    if (e.type == EventType::MouseDown) c.pressScreen = c.screenMouse;
    if (e.type == EventType::MouseDrag && IsChildOf(c, id, c.hotControl) &&
        Vector2::Distance(c.screenMouse, c.pressScreen) > kDragStartPixels && gui_internal::MouseIn(inner)) {
        // Taking hotControl from the child ends its press: it no longer owns the release that
        // would have made a click.
        c.hotControl = id;
    }
    if (e.type == EventType::MouseDrag && c.hotControl == id) {
        // The delta is in screen pixels and the scroll in GUI units: at scale 2, a drag of 10
        // pixels scrolls by 5. A zero scale is replaced by 1 to avoid dividing by it.
        const float scaleX = c.matrix(0, 0) != 0 ? c.matrix(0, 0) : 1.0f, scaleY = c.matrix(1, 1) != 0 ? c.matrix(1, 1) : 1.0f;
        // Subtracted so that the content follows the pointer: dragging up raises the offset.
        scroll = Clamp(scroll - Vector2(e.delta.x / scaleX, e.delta.y / scaleY), viewRect, inner);
        c.changed = true;
        e.Use();
    } else if (e.type == EventType::MouseUp && c.hotControl == id) {
        c.hotControl = 0;
        e.Use();
    }
    return scroll;
}
}  // namespace

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
    const GUISkin& skin = gui_internal::Skin();
    return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue, const GUIStyle& slider,
                            const GUIStyle& thumb) {
    Install();
    GuiContext& c = Context();
    const int id = gui_internal::NamedControlId();
    // Passing true picks the thumb style's fixedWidth, since here the length along the track is
    // wanted.
    const float thumbWidth = std::min(position.width, BarThickness(thumb, true));
    const float span = rightValue - leftValue;
    // The span keeps its sign, so a slider may run downwards: from 10 to 0, a value of 4 is at -6
    // / -10 = 0.6. Equal ends give 0.
    const float fraction = span != 0 ? std::clamp((value - leftValue) / span, 0.0f, 1.0f) : 0.0f;
    bool moved = false;
    const float next = DragThumb(c, id, position, false, thumbWidth, fraction, moved);
    if (gui_internal::IsRepaint()) {
        slider.Draw(position, GUIContent::none(), id);
        thumb.Draw(ThumbRect(position, false, thumbWidth, fraction), GUIContent::none(), id);
    }
    if (!moved) return value;
    c.changed = true;
    return leftValue + next * span;
}

float GUI::VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) {
    return VerticalScrollbar(position, value, size, topValue, bottomValue, gui_internal::Skin().verticalScrollbar);
}

float GUI::VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue,
                             const GUIStyle& style) {
    return Scrollbar(position, value, size, topValue, bottomValue, style, gui_internal::Skin().verticalScrollbarThumb, true);
}

float GUI::HorizontalScrollbar(const Rect& position, float value, float size, float leftValue, float rightValue) {
    return HorizontalScrollbar(position, value, size, leftValue, rightValue, gui_internal::Skin().horizontalScrollbar);
}

float GUI::HorizontalScrollbar(const Rect& position, float value, float size, float leftValue, float rightValue,
                               const GUIStyle& style) {
    return Scrollbar(position, value, size, leftValue, rightValue, style, gui_internal::Skin().horizontalScrollbarThumb, false);
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical) {
    const GUISkin& skin = gui_internal::Skin();
    return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                           skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar,
                             const GUIStyle& background) {
    Install();
    GuiContext& c = Context();
    const int id = gui_internal::NextControlId();
    const float barW = BarThickness(verticalScrollbar, true), barH = BarThickness(horizontalScrollbar, false);
    // One bar can force the other: in a 100 by 100 view with bars of 12, content 150 wide and 95
    // high needs the horizontal bar, which leaves 88 and so brings the vertical one. needH needs
    // no second test, because needV can change on the last line only when needH is already true.
    bool needV = alwaysShowVertical || viewRect.height > position.height;
    const bool needH = alwaysShowHorizontal || viewRect.width > position.width - (needV ? barW : 0.0f);
    needV = needV || viewRect.height > position.height - (needH ? barH : 0.0f);
    const Rect inner{position.x, position.y, position.width - (needV ? barW : 0.0f), position.height - (needH ? barH : 0.0f)};

    // Layout placeholders have no real size yet, so the Layout event leaves the position alone.
    const bool measuring = c.event.type == EventType::Layout;
    Vector2 scroll = TakePending(c, id, scrollPosition);
    if (!measuring) scroll = Clamp(scroll, viewRect, inner);
    if (gui_internal::IsRepaint()) background.Draw(position, GUIContent::none(), false, false, false, false);
    // Runs before the bars and the children, so a drag can be taken over before the child that
    // holds it sees the event.
    scroll = DragContent(c, id, inner, viewRect, scroll);
    if (needV)
        scroll.y = Scrollbar({inner.xMax(), position.y, barW, inner.height}, scroll.y, inner.height, 0, viewRect.height,
                             verticalScrollbar, gui_internal::Skin().verticalScrollbarThumb, true);
    if (needH)
        scroll.x = Scrollbar({position.x, inner.yMax(), inner.width, barH}, scroll.x, inner.width, 0, viewRect.width,
                             horizontalScrollbar, gui_internal::Skin().horizontalScrollbarThumb, false);
    if (!measuring) scroll = Clamp(scroll, viewRect, inner);
    gui_internal::PushClip(inner, scroll + viewRect.position());
    // The first child id is counted after the bars took theirs, so dragging a bar is not mistaken
    // for a drag on a child.
    c.scrolls.push_back({position, viewRect, scroll, id, inner, c.controlCounter + 1});
    return scroll;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    Install();
    GuiContext& c = Context();
    if (c.scrolls.empty()) {
        gui_internal::PopClip();
        return;
    }
    const gui_internal::ScrollView view = c.scrolls.back();
    c.scrolls.pop_back();
    // Must come before the MouseIn test below, because view.inner is in the coordinates outside
    // the view's clip.
    gui_internal::PopClip();
    // Stored for DragContent, which runs in the next pass before that pass has created its
    // children.
    RememberChildren(c, view.id, view.firstChild, c.controlCounter);
    GUIEvent& e = c.event;
    const bool inside = gui_internal::MouseIn(view.inner);
    if (e.type == EventType::ScrollWheel && handleScrollWheel && inside) {
        const Vector2 next = Clamp(view.scroll + e.delta * kWheelPixels, view.viewRect, view.inner);
        // A view already at its limit leaves the wheel event unused, so a view around it, whose
        // end call comes later, can scroll instead.
        if (next != view.scroll) {
            c.pendingScroll.emplace_back(view.id, next);
            e.Use();
        }
    }
    // Tested after the children have run, so the view takes only a press that none of them used;
    // the drags that follow then scroll the content.
    if (e.type == EventType::MouseDown && e.button == 0 && inside && gui_internal::InputAllowed()) {
        c.hotControl = view.id;
        e.Use();
    }
}

}  // namespace engine

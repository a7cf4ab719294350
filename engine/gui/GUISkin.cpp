/*
 * Builds the default skin and finds styles by name. CreateDefault makes a skin and Build fills it
 * through small helpers that set fills, spacing and bar sizes. One built-in skin is shared through
 * a static pointer, which a registered callback replaces with a fresh skin when the statics reset.
 * Lookups search the built-in styles first and then the custom ones.
 */
#include "engine/gui/GUISkin.h"

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
// The built-in look: dark translucent panels and light text, drawn as flat colours.
constexpr Color kText{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.5f};
constexpr Color kButton{0.25f, 0.25f, 0.28f, 0.9f};
constexpr Color kButtonHover{0.35f, 0.35f, 0.4f, 0.95f};
constexpr Color kButtonActive{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Color kField{0.08f, 0.08f, 0.1f, 0.9f};
constexpr Color kFieldFocused{0.12f, 0.12f, 0.18f, 1.0f};
constexpr Color kOn{0.25f, 0.45f, 0.3f, 0.95f};
constexpr Color kTrack{0.1f, 0.1f, 0.1f, 0.6f};
constexpr Color kThumb{0.55f, 0.55f, 0.6f, 0.9f};
constexpr float kBarThickness = 12.0f;

// Leaves the background pointer alone; the fill shows only while that pointer is null.
void Fill(GUIStyleState& state, Color fill) {
    state.fill = fill;
    state.textColor = kText;
}

void AllStates(GUIStyle& style, Color fill) {
    for (GUIStyleState* s : {&style.normal, &style.hover, &style.active, &style.focused, &style.onNormal, &style.onHover,
                             &style.onActive, &style.onFocused})
        Fill(*s, fill);
}

// Sets every state to the resting colour first, then overrides those that differ, so AllStates
// must stay the first call.
void Pressable(GUIStyle& style, Color normal) {
    AllStates(style, normal);
    Fill(style.hover, kButtonHover);
    Fill(style.active, kButtonActive);
    Fill(style.onNormal, kOn);
    Fill(style.onHover, kOn);
    // A pressed control looks the same whether it is on or off.
    Fill(style.onActive, kButtonActive);
    style.padding = {6, 6, 3, 3};
    style.margin = {4, 4, 4, 4};
    style.alignment = TextAnchor::MiddleCenter;
}

// Fixes the thickness across the bar and stretches along it: a vertical bar is 12 wide and
// stretches in height.
void Bar(GUIStyle& style, Color fill, bool vertical) {
    AllStates(style, fill);
    (vertical ? style.fixedWidth : style.fixedHeight) = kBarThickness;
    style.stretchWidth = !vertical;
    style.stretchHeight = vertical;
}

void Build(GUISkin& skin) {
    AllStates(skin.box, kPanel);
    skin.box.padding = {4, 4, 4, 4};
    skin.box.margin = {4, 4, 4, 4};
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.box.wordWrap = true;

    Pressable(skin.button, kButton);
    Pressable(skin.toggle, kButton);
    skin.toggle.alignment = TextAnchor::MiddleLeft;

    AllStates(skin.label, Color::clear());
    skin.label.padding = {2, 2, 3, 3};
    skin.label.margin = {4, 4, 4, 4};
    skin.label.wordWrap = true;

    AllStates(skin.textField, kField);
    Fill(skin.textField.focused, kFieldFocused);
    Fill(skin.textField.onFocused, kFieldFocused);
    skin.textField.padding = {3, 3, 3, 3};
    skin.textField.margin = {4, 4, 4, 4};
    skin.textField.richText = false;
    // Copies the finished text field, so changes meant for both styles belong above this line. The
    // copy brings the name along, which must be set again or FindStyle would not find "textarea".
    skin.textArea = skin.textField;
    skin.textArea.name = "textarea";
    skin.textArea.wordWrap = true;

    // Takes over the box's spacing, alignment and wrapping as set above; it too needs its own name
    // back.
    skin.window = skin.box;
    skin.window.name = "window";

    Bar(skin.horizontalSlider, kTrack, false);
    Bar(skin.horizontalSliderThumb, kThumb, true);
    // Bar fixed only the width, so this makes the slider thumb a 12 by 12 square. Scrollbar thumbs
    // keep their length free.
    skin.horizontalSliderThumb.fixedHeight = kBarThickness;
    Bar(skin.verticalSlider, kTrack, true);
    Bar(skin.verticalSliderThumb, kThumb, false);
    skin.verticalSliderThumb.fixedWidth = kBarThickness;
    Bar(skin.horizontalScrollbar, kTrack, false);
    Bar(skin.horizontalScrollbarThumb, kThumb, false);
    Bar(skin.verticalScrollbar, kTrack, true);
    Bar(skin.verticalScrollbarThumb, kThumb, true);
    AllStates(skin.scrollView, Color::clear());
}

// Created on the first call, so code running during static initialisation can already use it.
std::shared_ptr<GUISkin>& Builtin() {
    static std::shared_ptr<GUISkin> skin = GUISkin::CreateDefault();
    return skin;
}

// Replaces the pointer rather than the skin's contents: whoever holds a copy of the old pointer
// keeps the old skin, while references from builtin() see the new one.
const bool s_registered = Statics::Register([] { Builtin() = GUISkin::CreateDefault(); });
}  // namespace

std::shared_ptr<GUISkin> GUISkin::CreateDefault() {
    auto skin = std::make_shared<GUISkin>();
    skin->name = "builtin";
    Build(*skin);
    return skin;
}

const std::shared_ptr<GUISkin>& GUISkin::builtin() { return Builtin(); }

// Compares the name field, not the member, so renaming a style changes how it is found. A custom
// style that shares a built-in name is hidden by it. The result points into this skin and, for a
// custom style, is invalidated when customStyles reallocates.
const GUIStyle* GUISkin::FindStyle(std::string_view styleName) const {
    const GUIStyle* builtins[] = {&box, &button, &toggle, &label, &textField, &textArea, &window, &horizontalSlider,
                                  &horizontalSliderThumb, &verticalSlider, &verticalSliderThumb, &horizontalScrollbar,
                                  &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &scrollView};
    for (const GUIStyle* style : builtins)
        if (style->name == styleName) return style;
    for (const GUIStyle& style : customStyles)
        if (style.name == styleName) return &style;
    return nullptr;
}

const GUIStyle& GUISkin::GetStyle(std::string_view styleName) const {
    if (const GUIStyle* style = FindStyle(styleName)) return *style;
    // Logged on each failed lookup, so a wrong name in OnGUI repeats the warning in every pass.
    Log::Warning(std::string(LOG_TAG) + "GetStyle: Unable to find style '" + std::string(styleName) + "' in skin '" + name + "'");
    return GUIStyle::none();
}

}  // namespace engine

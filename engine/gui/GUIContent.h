#pragma once
// What a control shows: a text, an optional image and a tooltip.

#include <string>
#include <string_view>

namespace engine {

class Texture;

struct GUIContent {
    std::string text;
    /// Drawn before the text; not owned. Null for none.
    const Texture* image = nullptr;
    std::string tooltip;

    GUIContent() = default;
    GUIContent(std::string text_) : text(std::move(text_)) {}
    GUIContent(const char* text_) : text(text_ ? text_ : "") {}
    GUIContent(std::string_view text_) : text(text_) {}
    GUIContent(std::string text_, const Texture* image_, std::string tooltip_ = {})
        : text(std::move(text_)), image(image_), tooltip(std::move(tooltip_)) {}
    explicit GUIContent(const Texture* image_) : image(image_) {}

    /// The shared empty content.
    static const GUIContent& none();
};

}  // namespace engine

#pragma once
// A set of styles for the immediate-mode controls. GUI::skin() is the active one; a fresh
// pass starts with the built-in skin, which draws flat colours and needs no textures.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GUIStyle.h"

namespace engine {

class GUISkin {
public:
    static constexpr const char* LOG_TAG = "[GUISkin] ";

    std::string name;
    /// Font of styles without their own; null for the default font.
    std::shared_ptr<GuiFont> font;
    GUIStyle box{"box"}, button{"button"}, toggle{"toggle"}, label{"label"}, textField{"textfield"},
        textArea{"textarea"}, window{"window"};
    GUIStyle horizontalSlider{"horizontalslider"}, horizontalSliderThumb{"horizontalsliderthumb"};
    GUIStyle verticalSlider{"verticalslider"}, verticalSliderThumb{"verticalsliderthumb"};
    GUIStyle horizontalScrollbar{"horizontalscrollbar"}, horizontalScrollbarThumb{"horizontalscrollbarthumb"};
    GUIStyle verticalScrollbar{"verticalscrollbar"}, verticalScrollbarThumb{"verticalscrollbarthumb"};
    GUIStyle scrollView{"scrollview"};
    std::vector<GUIStyle> customStyles;

    /// The style named `styleName` (built-in names or custom styles); null when none.
    [[nodiscard]] const GUIStyle* FindStyle(std::string_view styleName) const;
    /// As FindStyle; a missing name logs a warning and gives GUIStyle::none().
    [[nodiscard]] const GUIStyle& GetStyle(std::string_view styleName) const;

    /// A new skin with the built-in look.
    static std::shared_ptr<GUISkin> CreateDefault();
    /// The built-in skin shared by every pass (changes to it last until the statics reset).
    static const std::shared_ptr<GUISkin>& builtin();
};

}  // namespace engine

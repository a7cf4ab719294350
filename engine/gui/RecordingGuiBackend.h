#pragma once
// A GUI backend for tests: keeps the last frame's draw commands (and counts frames) so a test
// can ask what was drawn where.

#include <string_view>
#include <vector>

#include "engine/gui/GuiBackend.h"

namespace engine {

class RecordingGuiBackend : public GuiBackend {
public:
    void Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) override;

    /// The last frame's commands, back to front.
    [[nodiscard]] const std::vector<GuiDrawCommand>& commands() const { return _commands; }
    /// Frames submitted so far.
    [[nodiscard]] int frames() const { return _frames; }
    /// The first style command of the last frame whose content text is `text`; null if none.
    [[nodiscard]] const GuiDrawCommand* FindText(std::string_view text) const;
    /// Every style command of the last frame whose content text is `text`.
    [[nodiscard]] std::vector<const GuiDrawCommand*> FindAllText(std::string_view text) const;
    /// Commands of the last frame drawn in the style called `styleName`.
    [[nodiscard]] std::vector<const GuiDrawCommand*> FindStyle(std::string_view styleName) const;

private:
    std::vector<GuiDrawCommand> _commands;
    int _frames = 0;
};

}  // namespace engine

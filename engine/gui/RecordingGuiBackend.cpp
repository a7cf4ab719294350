/*
 * Copies each submitted command list over the previous one and answers searches by walking that
 * copy in order, looking at style commands only. The pointers handed out lead into the copy, so
 * they are good only until the next Submit.
 */
#include "engine/gui/RecordingGuiBackend.h"

namespace engine {

void RecordingGuiBackend::Submit(const std::vector<GuiDrawCommand>& commands, int, int) {
    _commands = commands;
    ++_frames;
}

const GuiDrawCommand* RecordingGuiBackend::FindText(std::string_view text) const {
    for (const auto& command : _commands)
        if (command.kind == GuiDrawCommand::Kind::Style && command.content.text == text) return &command;
    return nullptr;
}

std::vector<const GuiDrawCommand*> RecordingGuiBackend::FindAllText(std::string_view text) const {
    std::vector<const GuiDrawCommand*> found;
    for (const auto& command : _commands)
        if (command.kind == GuiDrawCommand::Kind::Style && command.content.text == text) found.push_back(&command);
    return found;
}

// The name must match exactly; without a match the list is empty.
std::vector<const GuiDrawCommand*> RecordingGuiBackend::FindStyle(std::string_view styleName) const {
    std::vector<const GuiDrawCommand*> found;
    for (const auto& command : _commands)
        if (command.kind == GuiDrawCommand::Kind::Style && command.style.name == styleName) found.push_back(&command);
    return found;
}

}  // namespace engine

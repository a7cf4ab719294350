#pragma once
// A GUI backend that turns each frame's commands into a GuiDrawList: backgrounds as solid or
// textured quads, text as glyph quads from its font atlas (laid out at the drawn scale so it
// stays sharp), and the cursor of a focused text field. The window's renderer draws the list.

#include <vector>

#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiFontAtlas.h"

namespace engine {

class DrawListGuiBackend : public GuiBackend {
public:
    void Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) override;

    /// The last frame's quads.
    [[nodiscard]] const GuiDrawList& drawList() const { return _list; }
    [[nodiscard]] const GuiAtlasImage& atlas() const { return _atlas.image(); }

private:
    void Build(const std::vector<GuiDrawCommand>& commands);
    void AddStyle(const GuiDrawCommand& command);
    void AddText(const GuiDrawCommand& command, const GUIStyleState& state);
    void AddQuad(GuiQuad quad, const Rect& clip);

    GuiDrawList _list;
    GuiFontAtlas _atlas;
};

}  // namespace engine

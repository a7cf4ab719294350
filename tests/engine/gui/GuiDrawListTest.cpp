/*
 * Checks the quads that immediate-mode GUI calls turn into: their rectangles, colours, clipping
 * and glyph sizes. A test registers a GUI callback, steps a frame or sends a click, and then reads
 * the backend's draw list split by source, where solid quads are backgrounds and cursors and atlas
 * quads are glyphs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/DrawListGuiBackend.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class GuiDrawListTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { GUI::SetBackend(backend); }

    // Returns copies in draw order, which the tests rely on when they take the first or second
    // quad.
    std::vector<GuiQuad> Quads(GuiQuad::Source source) const {
        std::vector<GuiQuad> out;
        for (const auto& q : backend->drawList().quads)
            if (q.source == source) out.push_back(q);
        return out;
    }

    std::shared_ptr<DrawListGuiBackend> backend = std::make_shared<DrawListGuiBackend>();
};
}  // namespace

TEST_F(GuiDrawListTest, BoxBecomesABackgroundQuadAndGlyphsInsideIt) {
    engine::testing::AddOnGui([] {
        GUI::backgroundColor({1, 1, 1, 0.5f});
        GUI::Box({10, 20, 200, 60}, "Hi");
    });
    runtime.StepFrames(1);
    const auto solid = Quads(GuiQuad::Source::Solid);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].rect, Rect(10, 20, 200, 60));
    const Color fill = GUISkin::builtin()->box.normal.fill;
    // The tint is multiplied in: white leaves the red, green and blue of the fill alone, and 0.5
    // halves its alpha.
    EXPECT_EQ(solid[0].color, Color(fill.r, fill.g, fill.b, fill.a * 0.5f)) << "background tint";
    const auto glyphs = Quads(GuiQuad::Source::Atlas);
    ASSERT_EQ(glyphs.size(), 2u);
    for (const auto& g : glyphs) {
        EXPECT_GE(g.rect.x, 10);
        EXPECT_LE(g.rect.xMax(), 210);
        EXPECT_GE(g.rect.y, 20);
        EXPECT_EQ(g.color, GUISkin::builtin()->box.normal.textColor) << "the text is not tinted by the background colour";
    }
    EXPECT_LT(glyphs[0].rect.x, glyphs[1].rect.x);
    const auto& atlas = backend->atlas();
    EXPECT_TRUE(std::any_of(atlas.pixels.begin(), atlas.pixels.end(), [](std::uint8_t p) { return p > 200; }))
        << "the glyphs were rasterised into the atlas";
}

TEST_F(GuiDrawListTest, RichTextColoursTheGlyphsAndGroupsClip) {
    engine::testing::AddOnGui([] {
        GUI::BeginGroup({0, 0, 30, 30});
        GUI::Label({0, 0, 300, 30}, "<color=#00FF00>A</color>B");
        GUI::EndGroup();
    });
    runtime.StepFrames(1);
    const auto glyphs = Quads(GuiQuad::Source::Atlas);
    // One glyph is enough here, so the test does not depend on whether the B still falls inside
    // the group, which is 30 wide.
    ASSERT_GE(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].color, Color::green());
    // The clip is the group's rectangle, not that of the much wider label.
    for (const auto& g : glyphs) EXPECT_EQ(g.clip, Rect(0, 0, 30, 30));
}

TEST_F(GuiDrawListTest, ScaledMatrixDrawsLargerGlyphs) {
    float plainHeight = 0;
    {
        engine::testing::AddOnGui([] { GUI::Label({0, 0, 300, 50}, "E"); });
        runtime.StepFrames(1);
        plainHeight = Quads(GuiQuad::Source::Atlas).at(0).rect.height;
    }
    engine::testing::TestRuntime fresh;
    // Installed again once the fresh runtime exists, so the scaled label draws into the list that
    // Quads reads.
    GUI::SetBackend(backend);
    engine::testing::AddOnGui([] {
        GUI::matrix(Matrix4x4::Scale({2, 2, 1}));
        GUI::Label({0, 0, 300, 50}, "E");
    });
    fresh.StepFrames(1);
    // The slack of 1.5 is small beside the doubling: a plain height of 10 would accept 18.5 to
    // 21.5.
    EXPECT_NEAR(Quads(GuiQuad::Source::Atlas).at(0).rect.height, 2 * plainHeight, 1.5f);
}

TEST_F(GuiDrawListTest, FocusedFieldShowsACursor) {
    std::string text = "ab";
    engine::testing::AddOnGui([&] { text = GUI::TextField({0, 0, 200, 30}, text); });
    // The click lands inside the field but far right of the two letters, so it gives focus and
    // puts the cursor behind them.
    engine::testing::ClickGui(runtime, {190, 15});
    const auto solid = Quads(GuiQuad::Source::Solid);
    ASSERT_EQ(solid.size(), 2u) << "the field and its cursor";
    EXPECT_FLOAT_EQ(solid[1].rect.width, 1.0f);
    EXPECT_GT(solid[1].rect.x, 3.0f) << "after the text";
}

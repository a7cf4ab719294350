/*
 * Checks text layout and drawing through a label on an overlay canvas: default font, wrapping,
 * alignment, truncation, rich-text tags, links and glyph resolution. The tests set a property and
 * then read lineCount, textBounds, Geometry or linkInfo directly, with no layout or frame step
 * between, so those getters must reflect the latest settings by themselves. Each test starts a
 * TestRuntime before it makes any object. Expected sizes are mostly measured from the label or
 * kept as loose bounds, so that exact font metrics matter little.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeUi;

namespace {
// Each call makes its own canvas. MakeUi anchors and pivots the label at the bottom-left, so
// position is the label's lower-left corner in canvas units and its local rectangle runs from (0,
// 0) to size.
TextLabel* MakeLabel(Vector2 position, Vector2 size) {
    Canvas* canvas = MakeCanvas();
    return MakeUi("Label", canvas->transform(), position, size)->AddComponent<TextLabel>();
}
}  // namespace

TEST(Text, DefaultFontComesFromTheDejaVuFolder) {
    engine::testing::TestRuntime runtime;
    auto font = Font::Default();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("DejaVuSans", font->name());
    // The bold variant is a separate Font object, so comparing the pointers is enough to tell the
    // two apart.
    EXPECT_NE(font, font->Variant(true, false));
    EXPECT_EQ("DejaVuSans-Bold", font->Variant(true, false)->name());
    const Font::Glyph& a = font->GetGlyph(U'A', 24);
    EXPECT_TRUE(a.hasBitmap);
    // The advance is only held above a loose lower bound, which leaves room for small metric
    // differences. An unknown font name then gives null instead of falling back to the default
    // font.
    EXPECT_GT(a.advance, 10.0f);
    EXPECT_EQ(nullptr, Font::Load("NoSuchFont"));
}

TEST(Text, WrapsAtSpacesToFitTheWidth) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({0, 0}, {1000, 200});
    label->text("alpha beta gamma delta");
    EXPECT_EQ(1, label->lineCount());
    const float oneLine = label->preferredWidth();
    // The new width is derived from the measured line. At 60 percent the text can't stay on one
    // line, but two lines hold it, whatever the font's metrics are.
    uitest::RectOf(&label->sceneObject()).sizeDelta({oneLine * 0.6f, 200});
    EXPECT_EQ(2, label->lineCount());
    EXPECT_LE(label->textBounds().width, oneLine * 0.6f + 0.01f);
    label->enableWordWrapping(false);
    EXPECT_EQ(1, label->lineCount());
    // Wrapping is still off here, yet explicit line breaks count. The empty line counts too:
    // "one", "two", "" and "four" make 4.
    label->text("one\ntwo\n\nfour");
    EXPECT_EQ(4, label->lineCount());
}

TEST(Text, AlignmentPlacesTheLinesInTheRectangle) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({0, 0}, {400, 100});
    label->text("Hi");
    // The rectangle and textBounds are both in the label's local space, so they compare directly.
    // Y grows upwards, which makes yMax the top edge and yMin the bottom edge.
    const Rect local = uitest::RectOf(&label->sceneObject()).rect();
    label->alignment(TextAlignment::TopLeft);
    EXPECT_NEAR(local.xMin(), label->textBounds().xMin(), 0.01f);
    EXPECT_NEAR(local.yMax(), label->textBounds().yMax(), 0.01f);
    label->alignment(TextAlignment::Center);
    EXPECT_NEAR(local.center().x, label->textBounds().center().x, 0.01f);
    EXPECT_NEAR(local.center().y, label->textBounds().center().y, 0.01f);
    label->alignment(TextAlignment::BottomRight);
    EXPECT_NEAR(local.xMax(), label->textBounds().xMax(), 0.01f);
    EXPECT_NEAR(local.yMin(), label->textBounds().yMin(), 0.01f);
}

TEST(Text, TruncateDropsLinesBelowTheRectangle) {
    engine::testing::TestRuntime runtime;
    // At font size 24, two lines need at least 48 of the 60 units and three need at least 72, so
    // two is the most that can fit.
    TextLabel* label = MakeLabel({0, 0}, {400, 60});
    label->fontSize(24);
    label->text("1\n2\n3\n4");
    // All four lines are kept although they overflow, because dropping lines is left to the
    // Truncate mode set next.
    EXPECT_EQ(4, label->lineCount());
    label->overflowMode(TextOverflow::Truncate);
    EXPECT_EQ(2, label->lineCount());
    EXPECT_GE(label->textBounds().yMin(), uitest::RectOf(&label->sceneObject()).rect().yMin() - 0.5f);
}

TEST(Text, ColourTagsColourTheirGlyphs) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({0, 0}, {400, 100});
    label->color(Color(1, 1, 1, 0.5f));
    label->text("A<color=#00ff00>B</color>");
    const auto& v = label->Geometry().vertices();
    // A glyph is a quad of four vertices and the tags draw nothing, so two letters give 8. Index 0
    // starts the A and index 4 starts the B; the assertion guards both reads.
    ASSERT_EQ(8u, v.size());
    EXPECT_EQ(Color(1, 1, 1, 0.5f), v[0].color);
    EXPECT_EQ(Color(0, 1, 0, 0.5f), v[4].color);  // the tag's colour, the label's alpha
    EXPECT_EQ("AB", label->GetParsedText());
}

TEST(Text, InlineSpritesDrawWithTheirOwnTexture) {
    engine::testing::TestRuntime runtime;
    auto icons = Texture2D::Create(32, 16, "Icons");
    auto asset = SpriteAsset::Create("Icons");
    asset->Add("coin", Sprite::Create(icons, {0, 0, 16, 16}, {0.5f, 0.5f}));
    asset->Add("gem", Sprite::Create(icons, {16, 0, 16, 16}, {0.5f, 0.5f}));
    // The label is given no sprite asset of its own, so its sprite tags are looked up in this
    // default one.
    SpriteAsset::defaultAsset(asset);
    TextLabel* label = MakeLabel({0, 0}, {400, 100});
    // Index 1 is the second sprite added, the gem. The coin comes after the digits and goes back
    // to the icon texture, yet only two sections are expected, so quads are grouped by texture and
    // not by run.
    label->text("<sprite index=1>12 <sprite name=\"coin\"> <sprite name=\"none\">");
    const VertexHelper& g = label->Geometry();
    ASSERT_EQ(2u, g.sections().size());
    EXPECT_EQ(icons, g.sections()[0].texture);  // sections come in order of first use
    EXPECT_EQ(label->font()->atlas(), g.sections()[1].texture);
    EXPECT_EQ(4u * 4u, g.vertices().size());  // "1", "2" and two sprites; the unknown one shows nothing
    // The gem's texture coordinates are the right half of the texture.
    bool foundGem = false;
    // The gem spans x 16 to 32 of a texture 32 wide, so its right edge is at u = 1.0. The coin
    // stops at 16 / 32 = 0.5 and can't satisfy this check.
    for (const UIVertex& v : g.vertices()) foundGem = foundGem || v.uv.x > 0.99f;
    EXPECT_TRUE(foundGem);
}

TEST(Text, LinkHitTestFindsTheLinkUnderTheScreenPoint) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({100, 100}, {600, 100});
    label->text("read <link=\"terms\">the terms</link> or <link=\"help\">get help</link>");
    const auto& links = label->linkInfo();
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ("the terms", links[0].text);
    // The label is wide enough for one line, so the link has a single rectangle. The assertion
    // also guards the index below.
    ASSERT_EQ(1u, links[0].rects.size());
    // Overlay canvas: local space is offset by the label's place, world units are pixels.
    const Rect terms = links[0].rects[0];
    const Vector3 inside = label->transform().TransformPoint({terms.center().x, terms.center().y, 0});
    EXPECT_EQ(0, label->FindIntersectingLink({inside.x, inside.y}, nullptr));
    EXPECT_EQ("terms", label->FindIntersectingLinkId({inside.x, inside.y}, nullptr));
    const Rect help = links[1].rects[0];
    const Vector3 onHelp = label->transform().TransformPoint({help.center().x, help.center().y, 0});
    EXPECT_EQ(1, label->FindIntersectingLink({onHelp.x, onHelp.y}, nullptr));
    // Thirty units left of the first link the point is over the plain word "read", still inside
    // the label, so no link index is returned.
    const Vector3 onRead = label->transform().TransformPoint({terms.xMin() - 30, terms.center().y, 0});
    EXPECT_EQ(-1, label->FindIntersectingLink({onRead.x, onRead.y}, nullptr));
    // The label starts at (100, 100), so this point lies outside it and the id comes back empty.
    EXPECT_EQ("", label->FindIntersectingLinkId({1, 1}, nullptr));
}

TEST(Text, AWrappedLinkCoversBothLines) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({0, 0}, {120, 200});
    label->text("<link=\"x\">one two three four</link>");
    ASSERT_EQ(1u, label->linkInfo().size());
    // A link gets one rectangle for each line it touches. The exact number of lines is left to the
    // font; the next check makes sure there was a wrap at all.
    EXPECT_EQ(label->lineCount(), static_cast<int>(label->linkInfo()[0].rects.size()));
    EXPECT_GT(label->lineCount(), 1);
}

TEST(Text, GlyphsAreDrawnAtTheSizeTheyShowOnScreen) {
    engine::testing::TestRuntime runtime;
    TextLabel* label = MakeLabel({0, 0}, {400, 100});
    label->text("H");
    // Vertices 0 and 1 are the lower and upper ends of one side of the quad. Both heights are
    // stored as plain floats before the scale changes, because the geometry is fetched again
    // afterwards.
    const float uvHeight = label->Geometry().vertices()[1].uv.y - label->Geometry().vertices()[0].uv.y;
    const float height = label->Geometry().vertices()[1].position.y - label->Geometry().vertices()[0].position.y;
    label->canvas()->scaleFactor(2.0f);
    const auto& v = label->Geometry().vertices();
    EXPECT_NEAR(2.0f * uvHeight, v[1].uv.y - v[0].uv.y, 2.0f / 1024.0f);   // twice the atlas pixels
    EXPECT_NEAR(height, v[1].position.y - v[0].position.y, 1.0f);          // the same size in canvas units
}

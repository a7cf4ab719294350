/*
 * Checks text measuring, tag parsing, wrapping and alignment, mostly against the advances and line
 * height that the default font itself reports, so that few expectations depend on exact glyph
 * sizes. GUIStyle answers with finished sizes, while GuiText::Layout gives the runs and line
 * widths behind them, which GuiText::Align then moves into place. No input or drawing takes part,
 * so no frames are stepped.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/GuiFont.h"
#include "engine/gui/GuiText.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class GuiStyleTest : public engine::testing::RuntimeTest {
protected:
    // The reference owns nothing: the default font has to outlive the test.
    const GuiFont& font = *GuiFont::Default();
    static constexpr int kSize = 20;

    // Adds up bare advances without rounding, so callers apply std::ceil themselves where CalcSize
    // rounds up.
    float Width(std::u32string_view text) const {
        float width = 0;
        for (char32_t c : text) width += font.Advance(c, kSize);
        return width;
    }
};
}  // namespace

TEST_F(GuiStyleTest, TheDefaultFontIsARealFont) {
    EXPECT_FALSE(font.isFallback()) << "DejaVu Sans comes with the system";
    EXPECT_GT(font.Advance(U'W', kSize), font.Advance(U'i', kSize)) << "proportional";
    EXPECT_NEAR(font.LineHeight(kSize), kSize * 1.164f, 0.5f);
}

TEST_F(GuiStyleTest, CalcSizeIsTextPlusPadding) {
    GUIStyle style;
    style.fontSize = kSize;
    // The first two values add up to the 8 in the width, the last two to the 6 in the height.
    style.padding = {3, 5, 2, 4};
    const Vector2 size = style.CalcSize(GUIContent("Hello"));
    EXPECT_FLOAT_EQ(size.x, std::ceil(Width(U"Hello")) + 8);
    EXPECT_FLOAT_EQ(size.y, std::ceil(font.LineHeight(kSize)) + 6);
    // Rounding happens once for the whole text: two lines of 23.3 would give 47, not 48.
    EXPECT_FLOAT_EQ(style.CalcSize(GUIContent("a\nb")).y, std::ceil(2 * font.LineHeight(kSize)) + 6);
    // A fixed width replaces the measured text and its padding together.
    style.fixedWidth = 50;
    EXPECT_FLOAT_EQ(style.CalcSize(GUIContent("Hello")).x, 50);
}

TEST_F(GuiStyleTest, RichTextTagsAreTakenOutUnlessTurnedOff) {
    GUIStyle style;
    style.fontSize = kSize;
    const float plain = style.CalcSize(GUIContent("ab")).x;
    EXPECT_FLOAT_EQ(style.CalcSize(GUIContent("<color=#FF0000>a</color><b>b</b>")).x, plain);
    EXPECT_GT(style.CalcSize(GUIContent("<color=#zz>ab")).x, plain) << "a tag that does not parse is text";
    style.richText = false;
    EXPECT_GT(style.CalcSize(GUIContent("<b>ab</b>")).x, plain);
}

TEST_F(GuiStyleTest, ColourTagsColourTheirRuns) {
    // Width 0 means no wrapping, and the last argument turns tags on. A new run starts at each
    // colour change, which gives a, b, c, d and e.
    const GuiTextLayout layout = GuiText::Layout(font, kSize, "a<color=#00FF0080>b<color=red>c</color>d</color>e", 0, true);
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_FALSE(layout.runs[0].hasColor);
    EXPECT_EQ(layout.runs[1].color, Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(layout.runs[2].color, Color::red());
    EXPECT_EQ(layout.runs[3].color, Color(0, 1, 0, 128.0f / 255.0f)) << "closing a tag returns to the outer colour";
    EXPECT_FALSE(layout.runs[4].hasColor);
    // Tags take up no width, so c starts right after a and b.
    EXPECT_FLOAT_EQ(layout.runs[2].position.x, Width(U"ab"));
}

TEST_F(GuiStyleTest, WrappingBreaksAtSpacesAndInsideLongWords) {
    // Widths are given in advances of W, so the cases do not depend on the font's real pixel
    // sizes.
    struct Case {
        const char* text;
        float widthInWs;
        std::vector<std::string> lines;
    };
    // At 3.5 the first text breaks at its space, which ends up in neither line. The word of six
    // has no space, so it is cut after the third W, the last one that fits.
    const Case cases[] = {
        {"WW WW", 3.5f, {"WW", "WW"}},
        {"WW WW", 6.0f, {"WW WW"}},
        {"WWWWWW", 3.5f, {"WWW", "WWW"}},
        {"W\n\nW", 10.0f, {"W", "", "W"}},
    };
    for (const Case& c : cases) {
        const GuiTextLayout layout = GuiText::Layout(font, kSize, c.text, c.widthInWs * font.Advance(U'W', kSize), false);
        // The line count comes from lineWidths, because an empty line still needs its entry even
        // if no run belongs to it.
        std::vector<std::string> lines(layout.lineWidths.size());
        for (const auto& run : layout.runs) lines[static_cast<std::size_t>(run.line)] += run.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(GuiStyleTest, CalcHeightWrapsOnlyWithWordWrap) {
    GUIStyle style;
    style.fontSize = kSize;
    const GUIContent text("one two three four");
    // Wide enough for the longest word but not for two words together, so wrapping gives four
    // lines.
    const float narrow = Width(U"three") + 2;
    EXPECT_FLOAT_EQ(style.CalcHeight(text, narrow), std::ceil(font.LineHeight(kSize)));
    style.wordWrap = true;
    EXPECT_FLOAT_EQ(style.CalcHeight(text, narrow), std::ceil(4 * font.LineHeight(kSize)));
}

TEST_F(GuiStyleTest, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        Rect rect;
        Vector2 expectTopLeft;  // in units of (text width, text height)
    };
    GuiTextLayout probe = GuiText::Layout(font, kSize, "Hi", 0, false);
    const float w = probe.lineWidths[0], h = probe.size.y;
    // The rectangle runs from 10 to 110 both ways, so its centre is 60 and its far corner 110.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {10, 10, 100, 100}, {10, 10}},
        {TextAnchor::MiddleCenter, {10, 10, 100, 100}, {60 - w / 2, 60 - h / 2}},
        {TextAnchor::LowerRight, {10, 10, 100, 100}, {110 - w, 110 - h}},
        {TextAnchor::UpperCenter, {50, 20, 0, 0}, {50 - w / 2, 20}},  // a zero-size rectangle: text hangs from the point
    };
    for (const Case& c : cases) {
        // Align moves the runs in place, so each case needs a fresh layout.
        GuiTextLayout layout = GuiText::Layout(font, kSize, "Hi", 0, false);
        GuiText::Align(layout, c.rect, c.anchor);
        EXPECT_NEAR(layout.runs[0].position.x, c.expectTopLeft.x, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.runs[0].position.y, c.expectTopLeft.y, 1e-3f) << static_cast<int>(c.anchor);
    }
}

TEST_F(GuiStyleTest, BrokenUtf8BecomesReplacementCharacters) {
    // 0xC3 opens a two-byte sequence that the end of the string cuts short.
    EXPECT_EQ(GuiText::Decode("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(GuiText::Decode("\xE2\x82\xAC"), U"\u20AC");
    // 0x80 can only continue a sequence; the z after it must survive.
    EXPECT_EQ(GuiText::Decode("\x80z"), U"\uFFFDz");
}

TEST_F(GuiStyleTest, MonospaceSystemFontStandsInForMissingOnes) {
    const auto mono = GuiFont::CreateDynamicFontFromOSFont("Droid Sans Mono", 18);
    EXPECT_EQ(mono->fontSize(), 18);
    // A narrow and a wide letter with equal advances show that the font is monospaced.
    EXPECT_FLOAT_EQ(mono->Advance(U'i', 18), mono->Advance(U'W', 18));
    EXPECT_EQ(GuiFont::Load("/no/such/font.ttf", 12), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[GuiFont] Load: Cannot read font /no/such/font.ttf"));
}
